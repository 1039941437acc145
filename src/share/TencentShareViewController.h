#pragma once

#include <QByteArray>
#include <QPointer>

#include "share/QVerifyWebViewController.h"
#include "share/WeiboShareViewController.h"
#include "views/share/QWeiboApi.h"

// Posts the edited text, with a picture by address, to Tencent Weibo. Without a bound account
// "发布" fetches a request token and presents the authorisation page; once bound it posts and
// reports the answer.
class TencentShareViewController : public WeiboShareViewController,
                                   public QVerifyWebViewDelegate,
                                   public QWeiboConnectionDelegate {
    Q_OBJECT
public:
    explicit TencentShareViewController(QWidget *parent = nullptr);
    // A new screen with the text set (nib and bundle have no meaning here).
    static TencentShareViewController *initWithNibName(const QString &nibName, const QString &text,
                                                       const QString &bundle = QString());

    void setMdes(const QString &text) { m_mdes = text; }
    QString mdes() const { return m_mdes; }
    void setJpegUrl(const QString &url) { m_jpegUrl = url; }
    QString jpegUrl() const { return m_jpegUrl; }
    QString tokenKey() const { return m_tokenKey; }
    QString tokenSecret() const { return m_tokenSecret; }
    QWeiboConnection *connection() const { return m_connection; }

    void share2Weibo() override;
    bool isSessionValid();
    void verifySession();
    void qqPublicShareClick();
    void parseTokenKeyWithResponse(const QString &response);
    void parseisHaveTokenKeyWithResponse(const QString &response) { parseTokenKeyWithResponse(response); }
    void getQQUserInfo();
    // Copies of the consumer key and the token pair; the consumer secret stays a setting.
    void saveDefaultKey();

    // QVerifyWebViewDelegate
    void modifyInfo(const QString &response) override;
    // QWeiboConnectionDelegate
    void connectionDidReceiveResponse(QWeiboConnection *connection, int status) override;
    void connectionDidReceiveData(QWeiboConnection *connection, const QByteArray &data) override;
    void connectionDidFailWithError(QWeiboConnection *connection, const Error &error) override;
    void connectionDidFinishLoading(QWeiboConnection *connection) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_mdes;
    QString m_jpegUrl;
    QString m_tokenKey;
    QString m_tokenSecret;
    QPointer<QWeiboConnection> m_connection;
    QPointer<QWeiboConnection> m_getInfoConnection;
    QByteArray m_responseData;
    QByteArray m_getInfoResponseData;
    int m_responseStatus = 0;
};
