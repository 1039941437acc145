#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/WebView.h"
#include "views/LanQiWapPayReturnState.h"

class Button;

// Alipay's mobile web payment for one order inside the shop: the payment page with browser
// buttons in a bottom toolbar, and "完成支付", which opens the payment status of the order.
// Where the back button leads depends on who opened the screen.
class LanQiWapPayViewController : public BaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("支付宝网页支付");

    explicit LanQiWapPayViewController(const QString &safePayURL, QWidget *parent = nullptr);
    ~LanQiWapPayViewController() override;

    // Shared by all instances: who opened the latest one (0 pay centre, 1 pay again, 2 the
    // special-price purchase); handleNavBack acts on it.
    static void setreturnstate(int state) { LanQiWapPayReturnState::setreturnstate(state); }
    static int returnstate() { return LanQiWapPayReturnState::returnstate(); }

    QString wapURL() const { return m_wapURL; }
    QString currentOrderTradeID() const { return m_currentOrderTradeID; }
    void setCurrentOrderTradeID(const QString &id) { m_currentOrderTradeID = id; }
    bool isFromPayCenter() const { return m_isFromPayCenter; }
    void setIsFromPayCenter(bool value) { m_isFromPayCenter = value; }
    WebView *webView() const { return m_webView; }
    QWidget *toolbar() const { return m_toolbar; }
    Button *backBarButtonItem();
    Button *forwardBarButtonItem();
    Button *refreshBarButtonItem();
    Button *stopBarButtonItem();
    // The toolbar's third item as shown now: the stop item while loading, else refresh.
    Button *shownReloadItem() const { return m_shownReloadItem; }

    // The address that is loaded for a payment URL: http(s) only, and https unless the host
    // is this machine; empty when the URL may not be loaded.
    static QUrl safePaymentURL(const QString &text);
    // Blanks become "+", then UTF-8 percent escapes.
    static QString URLEncodeString(const QString &text);

    void startLoadSafePayURL(const QString &url);
    void payFinished();
    void goBackClicked();
    void goForwardClicked();
    void reloadClicked();
    void stopClicked();
    void backsNextControllerEvent() override;
    void handleNavBack() override;
    void updateToolbarItems();

    void webViewDidStartLoad(WebView *) override { updateToolbarItems(); }
    void webViewDidFinishLoad(WebView *) override { updateToolbarItems(); }
    void webViewDidFailLoadWithError(WebView *, const Error &) override { updateToolbarItems(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void swipedBack() override { backsNextControllerEvent(); }

private:
    void createToolbar();
    Button *toolbarItem(QPointer<Button> &slot, const QPixmap &image, std::function<void()> action);
    void gotoOrderListOnTab4(bool setSearchOrder);

    QString m_wapURL;
    QString m_currentOrderTradeID;
    bool m_isFromPayCenter = false;
    WebView *m_webView = nullptr;
    QPointer<QWidget> m_toolbar;
    QPointer<Button> m_backItem;
    QPointer<Button> m_forwardItem;
    QPointer<Button> m_refreshItem;
    QPointer<Button> m_stopItem;
    QPointer<Button> m_shownReloadItem;
};
