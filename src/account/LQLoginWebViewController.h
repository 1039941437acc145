#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "api/LanqiBaseAction.h"
#include "ui/WebView.h"

class ActivityIndicatorView;
class Button;
class Label;

class LQLoginWebViewControllerDelegate {
public:
    virtual ~LQLoginWebViewControllerDelegate() = default;
    // The status address's query.
    virtual void onSinaBindActionSuccessWithString(const QString &status) = 0;
    virtual void hideWebView() = 0;
};

// "联合登录": the partner-login pages of the mobile web site in a panel over the key window.
// It watches every load for the status address and hands its query to the delegate.
class LQLoginWebViewController : public QWidget, public WebViewDelegate {
    Q_OBJECT
public:
    static constexpr const char *kStatusPath = "/i/MobileWap/ext_connect_status/";
    static constexpr const char *kOrientationNotification = "UIDeviceOrientationDidChangeNotification";

    explicit LQLoginWebViewController(QWidget *parent = nullptr);
    ~LQLoginWebViewController() override;

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate.object(); }
    WebView *webView() const { return m_webView; }
    Button *backButton() const { return m_backButton; }
    QWidget *panelView() const { return m_panelView; }

    // Reloads ignoring cached data, 60 s time-out.
    void loadRequestWithURL(const QUrl &url);
    // Over the key window (or the first window).
    void show(bool animated);
    // Leaves the window (after a 0.3 s fade when animated) and goes away.
    void hide(bool animated);
    void gomainback();
    // Lays the panel out for the device's orientation (1, 2 portrait; 3, 4 landscape).
    void deviceOrientationDidChange();
    bool shouldRotateToOrientation(int orientation) const;
    static QTransform transformForOrientation(int orientation);
    int previousOrientation() const { return m_previousOrientation; }
    QWidget *containerView() const { return m_containerView; }
    ActivityIndicatorView *indicatorView() const { return m_indicatorView; }

    // The status address of the mobile web host: scheme, host, port and path must all match,
    // over https unless the host is the loopback.
    static bool isStatusAddress(const QUrl &url);
    // The page that starts a partner login for a site name.
    static QUrl partnerLoginPage(const QString &siteName);
    // Every panel shown over the key window.
    static QList<LQLoginWebViewController *> shownPanels();

    // WebViewDelegate
    bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int navigationType) override;
    void webViewDidStartLoad(WebView *) override;
    void webViewDidFinishLoad(WebView *) override;
    void webViewDidFailLoadWithError(WebView *, const Error &) override;

private:
    void hideAndCleanUp();

    QWidget *m_panelView;
    QWidget *m_containerView;
    WebView *m_webView;
    ActivityIndicatorView *m_indicatorView;
    Button *m_backButton;
    LQWeakDelegate m_delegate;
    bool m_hiding = false;
    int m_previousOrientation = 0;
};
