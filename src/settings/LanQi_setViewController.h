/*
 * Declares the settings screen, which acts as data source and delegate for its own table. It also
 * takes callbacks from the cart-clear request, two Sina engines, the Sina single-sign-on requests,
 * the share facade's binding receiver and a Tencent connection. Switch changes have two handlers
 * of their own, and alerts are answered through one shared dismissal handler, which is why the
 * alert tags are declared here. The request, engines and connection are held through QPointer, so
 * each of their accessors returns null once the object has been destroyed elsewhere.
 */
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "api/requests/cart/CartRequests.h"
#include "partners/SinaWeibo.h"
#include "views/share/LQShare.h"
#include "views/share/QWeiboApi.h"
#include "shell/BaseViewController.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class LQCustomSwitch;
class TableViewCell;

// "设置": location rows, the share and app switches, clearing the caches and the logout.
class LanQi_setViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public LanqiCartClearActionDelegate,
                                public SinaWeiboEngineDelegate,
                                public SinaWeiboRequestDelegate,
                                public LQShareSinaBindingReceiver,
                                public QWeiboConnectionDelegate {
    Q_OBJECT
public:
    // Four distinct tag values, so an alert carrying one of them can be told apart from the others
    // in the single dismissal handler. A new alert needs a value unlike these.
    static constexpr int kNotificationAlertTag = 999;
    static constexpr int kUnbindSinaAlertTag = 1111;
    static constexpr int kUnbindTencentAlertTag = 2222;
    static constexpr int kLogoutAlertTag = 9021;
    // The caches subfolder named after the application's bundle identifier.
    static const QString kBundleIdentifier;

    explicit LanQi_setViewController(QWidget *parent = nullptr);
    ~LanQi_setViewController() override;

    TableView *settingTableView() const { return m_table; }
    bool isAutoSharePay() const { return m_isAutoSharePay; }
    bool isAutoInceptMessage() const { return m_isAutoInceptMessage; }
    QString cacheSizeString() const { return m_cacheSizeString; }
    void setCacheSizeString(const QString &text) { m_cacheSizeString = text; }
    LanqiCartClearAction *cartClearAction() const { return m_cartClearAction; }

    // Static, so it builds a header widget from its arguments alone and uses no state of this
    // screen.
    static QWidget *createTableViewTitle(const QString &text, bool type);
    // The switch of a row (none for rows without one).
    LQCustomSwitch *switchAt(const IndexPath &indexPath) const;

    void backsNextControllerEvent() override;
    void pushDiliveryAddressView();
    void customSwitchIndexChanged(LQCustomSwitch *control);
    void shareSwitchIndexChanged(LQCustomSwitch *control);
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    void calculateCacheSize();
    void clearImageMemry();
    void sendCartClearAction();
    void onCartClearActionSuccess() override;
    // The cache row's folders.
    static QString imageCacheFolder();
    static QString bundleCacheFolder();

    // ---- Weibo bindings
    // Both engines: "logIn" (only ever logged out) and the binding engine "setting". An expired
    // binding is dropped with its screen name.
    void initSinaWeiBoEngine();
    SinaWeiboEngine *loginSinaEngine() const { return m_loginSinaEngine; }
    SinaWeiboEngine *settingSinaEngine() const { return m_settingSinaEngine; }
    bool isSinaBound() const;
    static bool isTencentBound();
    // Single sign-on could not start: the binding engine's web log-in follows.
    void usessoLoginFaileshare();
    static bool isQQSessionValid();
    // True when bound already; otherwise starts the Tencent authorisation.
    bool qqVerifySession();
    static void parseTokenKeyWithResponse(const QString &response);
    void getQQUserInfo();
    // Stores the consumer key only: the secret never leaves the build.
    void saveDefaultKey();
    QWeiboConnection *qqConnection() const { return m_qqConnection; }

    // SinaWeiboEngineDelegate
    void engineDidLogIn(SinaWeiboEngine *engine) override;
    void engineDidLogOut(SinaWeiboEngine *engine) override;
    void requestDidSucceedWithResult(SinaWeiboEngine *engine, const QJsonValue &result) override;
    // Overloaded with the request version below and chosen by the type of the first parameter.
    // This engine overload has an empty body, so every engine request failure is ignored here.
    void requestDidFailWithError(SinaWeiboEngine *, const Error &) override {}
    // SinaWeiboRequestDelegate (the facade's single-sign-on requests)
    void requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &result) override;
    void requestDidFailWithError(SinaWeiboRequest *request, const Error &error) override;
    // LQShareSinaBindingReceiver
    void sinaWeiboDidLogIn(SinaWeiboSsoClient *client) override;
    // Both bodies are empty: a failed single sign-on and a log-out reported by the client change
    // nothing on this screen.
    void sinaWeiboLogInDidFail(SinaWeiboSsoClient *) override {}
    void sinaWeiboDidLogOut(SinaWeiboSsoClient *) override {}
    // QWeiboConnectionDelegate
    void connectionDidReceiveResponse(QWeiboConnection *, int status) override;
    void connectionDidReceiveData(QWeiboConnection *, const QByteArray &data) override;
    void connectionDidFailWithError(QWeiboConnection *, const Error &) override;
    void connectionDidFinishLoading(QWeiboConnection *) override;

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Every row is 42 high, whatever its section or row.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 42; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    QWidget *viewForFooterInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void askLogout();
    void logout();
    void reloadShareSection();
    void unbindSina();
    void unbindTencent();

    // A raw pointer, unlike the QPointer members below, so it is not cleared if the table is
    // destroyed first.
    TableView *m_table = nullptr;
    bool m_isAutoSharePay = false;
    bool m_isAutoInceptMessage = false;
    QString m_cacheSizeString;
    // QPointer members turn null when their object is destroyed, so a value read earlier can be
    // stale and must be checked again before use.
    QPointer<LanqiCartClearAction> m_cartClearAction;
    QPointer<SinaWeiboEngine> m_loginSinaEngine;
    QPointer<SinaWeiboEngine> m_settingSinaEngine;
    QPointer<QWeiboConnection> m_qqConnection;
    QByteArray m_qqResponseData;
};
