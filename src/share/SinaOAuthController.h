#pragma once

#include <QPointer>
#include <optional>

#include "partners/SinaWeibo.h"
#include "share/OAuthController.h"
#include "shell/BaseViewController.h"
#include "ui/WebView.h"

class SinaOAuthController;
class NavigationBar;

// What the Sina authorisation page reports; a delegate implements what it answers.
class SinaOAuthControllerFailedDelegate {
public:
    virtual ~SinaOAuthControllerFailedDelegate() = default;
    virtual void OAuthControllerFailedBySina(SinaOAuthController *page) = 0;
};
class SinaOAuthControllerCanceledDelegate {
public:
    virtual ~SinaOAuthControllerCanceledDelegate() = default;
    virtual void OAuthControllerCanceledBySina(SinaOAuthController *page) = 0;
};

// The modal page with Sina Weibo's OAuth 2.0 authorisation for the application. It records
// the authorisation the redirect carries, leaves on a PIN found in the page (or confirmed from
// the pasteboard), and reports a refusal or the cancel button.
class SinaOAuthController : public BaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    using Orientation = OAuthController::Orientation;
    using Parameters = QList<QPair<QString, QString>>;

    // The retailer's home page the authorisation returns to: "index.html" of the mobile site.
    static QString redirectUri();

    static SinaOAuthController *controllerToEnterCredentialsWithEngine(SinaWeiboEngine *engine, QObject *delegate,
                                                                       Orientation orientation = OAuthController::Portrait);
    SinaOAuthController(SinaWeiboEngine *engine, Orientation orientation);
    ~SinaOAuthController() override;

    // The base alone without parameters; else "base?k=v&..." with each value escaped.
    static QString generateURL(const QString &base, const std::optional<Parameters> &params);
    static QString authorizationAddress();
    // Six digits followed by a byte that is not one; nothing otherwise.
    static std::optional<QString> pinInText(const QString &text);

    SinaWeiboEngine *engine() const { return m_engine; }
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    NavigationBar *navigationBar() const { return m_navBar; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    WebView *webView() const { return m_webView; }
    QWidget *blockerView() const { return m_blockerView; }
    bool hasEnded() const { return m_ended; }

    void denied();
    void cancel();
    void gotPin(const QString &pin);
    // Asks the page for its text; done gets the PIN in it, or nothing.
    void locateAuthPinInWebView(WebView *view, std::function<void(const std::optional<QString> &)> done);
    QWidget *pinCopyPromptBar();
    void showPinCopyPrompt();
    void pasteboardChanged();
    void engineRequestDidSucceedWithResult() {}

    bool webViewShouldStartLoadWithRequest(WebView *view, const WebRequest &request, int navigationType) override;
    void webViewDidStartLoad(WebView *view) override;
    void webViewDidFinishLoad(WebView *view) override;

protected:
    void loadView() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void recordAuthorization(const QUrl &url);

    QPointer<SinaWeiboEngine> m_engine;
    QPointer<QObject> m_delegate;
    QPointer<WebView> m_webView;
    QPointer<NavigationBar> m_navBar;
    QPointer<QWidget> m_blockerView;
    QPointer<QWidget> m_pinCopyPromptBar;
    Orientation m_orientation;
    bool m_ended = false;
    bool m_askingPasteboard = false;
};
