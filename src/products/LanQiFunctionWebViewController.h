/*
 * Declares the product web screen. It takes page events as the web view's delegate and the reply
 * as the cart-add request's delegate. As a SizePickerRows it feeds the picker the in-stock sizes
 * through pickerSizes and gets the chosen row back through lanqiCommonPickerView. The accessors
 * expose the stored address, source, category, chosen sku and size list.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "api/requests/cart/CartRequests.h"
#include "models/LQ_ProductSizeData.h"
#include "products/SizePickerRows.h"
#include "shell/BaseViewController.h"
#include "ui/WebView.h"

class Button;

// A web page about the product the detail screen shows (DataWorld's current deal or mall
// product) with, when asked, a "抢购" button that puts that product into the cart.
class LanQiFunctionWebViewController : public BaseViewController,
                                       public WebViewDelegate,
                                       public LanqiCartAddActionDelegate,
                                       public SizePickerRows {
    Q_OBJECT
public:
    static constexpr int kPickerWheelTag = 1000;
    // These tags let views be found again with View::viewWithTag: kPickerTag stops a second picker
    // from opening, and kFlightTag lets the animation's end remove its image.
    static constexpr int kPickerTag = 19880704;
    static constexpr int kFlightTag = 23921;
    // Toast text shown when no size is in stock.
    inline static const QString kSoldOut = QStringLiteral("该商品已抢光");

    LanQiFunctionWebViewController(const QString &url, const QString &pageSource, bool isCanBuy,
                                   QWidget *parent = nullptr);
    ~LanQiFunctionWebViewController() override;

    void addRightBarButtonItem();
    void AddShopingCar();
    void requestAddCart();
    void launchSizePicker();
    void startAddToCartAnimation();
    void cancelAllAction();

    // Pages loaded by address: web pages only, and https away from this machine.
    bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int) override;
    void webViewDidStartLoad(WebView *) override;
    void webViewDidFinishLoad(WebView *) override;
    void webViewDidFailLoadWithError(WebView *web, const Error &) override;

    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void onRequestError(const Error &error) override;
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    // The picker is given the same list that a chosen row indexes, so a row number maps straight
    // into m_sizes.
    const QList<LQ_ProductSizeData> &pickerSizes() const override { return m_sizes; }

    QString m_url() const { return m_urlText; }
    bool m_isCanBuy() const { return m_canBuy; }
    QString m_pageSource() const { return m_source; }
    QString m_category() const { return m_categoryText; }
    QString m_sku() const { return m_skuText; }
    int m_curSizeIndex() const { return m_curSize; }
    const QList<LQ_ProductSizeData> &m_array_size() const { return m_sizes; }
    WebView *m_webView() const { return m_web; }
    Button *m_button_right() const { return m_rightButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString hashPart() const;

    QString m_urlText;
    QString m_source;
    // Decides whether the 抢购 button and the size list are set up when the screen appears.
    bool m_canBuy = false;
    // Set on each appearance to the deal's category, or to "product" on mall pages;
    // "lottery_custom" sends buying to the pay centre.
    QString m_categoryText;
    QList<LQ_ProductSizeData> m_sizes;
    // Index of the size last chosen in the picker; it stays 0 when a single size is added
    // directly.
    int m_curSize = 0;
    QString m_skuText;
    QPointer<WebView> m_web;
    QPointer<Button> m_rightButton;
    QPointer<LanqiCartAddAction> m_addAction;
    // The image flying from the buy button. It is non-null while a flight runs, and that stops
    // another from starting.
    QPointer<QWidget> m_flight;
};
