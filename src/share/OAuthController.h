#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "shell/BaseViewController.h"
#include "share/AuthPageSupport.h"
#include "share/OAuthEngine.h"
#include "ui/WebView.h"

#include "ui/NavigationController.h"
class OAuthController;

// What the Kaixin authorisation page reports; a delegate implements what it answers.
class OAuthControllerAuthenticatedDelegate {
public:
    virtual ~OAuthControllerAuthenticatedDelegate() = default;
    virtual void OAuthControllerAuthenticatedWithUsername(OAuthController *page, const QString &username) = 0;
};
class OAuthControllerFailedDelegate {
public:
    virtual ~OAuthControllerFailedDelegate() = default;
    virtual void OAuthControllerFailed(OAuthController *page) = 0;
};
class OAuthControllerCanceledDelegate {
public:
    virtual ~OAuthControllerCanceledDelegate() = default;
    virtual void OAuthControllerCanceled(OAuthController *page) = 0;
};

// The modal page on which the shopper authorises the application with Kaixin: it shows the
// authorisation page for the engine's request token, catches the verifier on the callback
// address, completes the exchange and reports to its delegate.
class OAuthController : public BaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    enum Orientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };

    static constexpr const char *CallbackPrefix = "kxapidemo://getverifier";
    // The page script reports a posted form here (the engine's question carries no body).
    static constexpr const char *FormReportScheme = AuthPageSupport::FormReportScheme;

    // A new page when the engine is not authorised, else nothing.
    static OAuthController *controllerToEnterCredentialsWithEngine(std::shared_ptr<OAuthEngine> engine,
                                                                   QObject *delegate,
                                                                   Orientation orientation = Portrait);
    static bool credentialEntryRequiredWithEngine(const std::shared_ptr<OAuthEngine> &engine);

    OAuthController(std::shared_ptr<OAuthEngine> engine, Orientation orientation);
    ~OAuthController() override;

    const std::shared_ptr<OAuthEngine> &engine() const { return m_engine; }
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    NavigationBar *navigationBar() const { return m_navBar; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    WebView *webView() const { return m_webView; }
    QWidget *blockerView() const { return m_blockerView; }
    bool hasEnded() const { return m_ended; }

    // The three endings.
    void gotPin(const QString &pin);
    void denied();
    void cancel();

    // The value after needle, up to the next "&", percent-escapes undone; nothing without it.
    static std::optional<QString> getStringFromUrl(const QString &url, const QString &needle);
    void pasteboardChanged();

    bool webViewShouldStartLoadWithRequest(WebView *view, const WebRequest &request, int navigationType) override;
    void webViewDidStartLoad(WebView *view) override;
    void webViewDidFinishLoad(WebView *view) override;

protected:
    void loadView() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void report(int kind);

    std::shared_ptr<OAuthEngine> m_engine;
    QPointer<QObject> m_delegate;
    QPointer<WebView> m_webView;
    QPointer<NavigationBar> m_navBar;
    QPointer<QWidget> m_blockerView;
    Orientation m_orientation;
    bool m_loading = false;
    bool m_ended = false;
    bool m_askingPasteboard = false;
};
