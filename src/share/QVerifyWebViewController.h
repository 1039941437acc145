#pragma once

#include <QPointer>
#include <QString>

#include "shell/BaseViewController.h"
#include "ui/WebView.h"
#include "ui/Button.h"


class QVerifyWebViewDelegate {
public:
    virtual ~QVerifyWebViewDelegate() = default;
    // The access-token answer ("" when none came).
    virtual void modifyInfo(const QString &response) { (void)response; }
};

// Tencent Weibo's authorisation page for a request token, presented modally with its own bar.
// The page's redirect to the callback address brings the verifier, which is exchanged for the
// access token; the bound account is stored and the screen closes.
class QVerifyWebViewController : public BaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    explicit QVerifyWebViewController(QWidget *parent = nullptr);

    void setTokenKey(const QString &key) { m_tokenKey = key; }
    void setTokenSecret(const QString &secret) { m_tokenSecret = secret; }
    void setDelegate(QVerifyWebViewDelegate *delegate) { m_delegate = delegate; }

    void cancel();
    static QString valueForKeyOfQuery(const QString &key, const QString &query);
    static void saveUserName(const QString &response);
    // The authorisation page of the token.
    static QUrl authorizeUrl(const QString &tokenKey);

    WebView *webView() const { return m_webView; }
    Button *backButton() const { return m_backButton; }

    bool webViewShouldStartLoadWithRequest(WebView *view, const WebRequest &request, int navigationType) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isCallback(const QUrl &url) const;

    QString m_tokenKey;
    QString m_tokenSecret;
    WeakDelegate<QVerifyWebViewDelegate> m_delegate;
    QPointer<WebView> m_webView;
    QPointer<Button> m_backButton;
    QPointer<QWidget> m_bar;
};
