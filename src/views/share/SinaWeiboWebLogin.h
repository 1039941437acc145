#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ui/WebView.h"
#include "ui/Button.h"

class SinaWeiboEngine;

// The Sina Weibo engine's web log-in inside the app: the authorisation page in a web view laid
// over the engine's root screen. The redirect to the engine's redirect address goes to the
// engine (handleRedirectURL) and closes the page; the close button leaves without a log-in.
class SinaWeiboWebLogin : public QWidget, public WebViewDelegate {
    Q_OBJECT
public:
    // Makes this the engines' page presenter.
    static void install();
    // The page shown now, if any (the last one opened).
    static SinaWeiboWebLogin *current();

    SinaWeiboWebLogin(SinaWeiboEngine *engine, QWidget *over);
    WebView *webView() const { return m_webView; }
    Button *closeButton() const { return m_close; }
    void close();

    bool webViewShouldStartLoadWithRequest(WebView *view, const WebRequest &request, int navigationType) override;

private:
    static bool present(SinaWeiboEngine *engine, const QUrl &page);
    bool isRedirect(const QUrl &url) const;

    QPointer<SinaWeiboEngine> m_engine;
    QPointer<WebView> m_webView;
    QPointer<Button> m_close;
};
