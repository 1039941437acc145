#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "api/requests/cart/CartRequests.h"
#include "shell/BaseViewController.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class LQCustomSwitch;
class LanQi_setViewController;
class TableViewCell;

// The two Weibo rows of the settings screen: their binding state and what a tap on their
// switch does. The default answers the stored Tencent binding and knows of no Sina binding;
// the share facade's binding flow plugs in here.
class LanQiSettingBindings {
public:
    virtual ~LanQiSettingBindings() = default;
    virtual bool isSinaBound();
    virtual bool isTencentBound();
    virtual void sinaSwitchTapped(LanQi_setViewController *) {}
    virtual void tencentSwitchTapped(LanQi_setViewController *) {}
    // The logout's step: ends the Sina log-in of every slot but the binding.
    virtual void logOutSinaLogin() {}

    static LanQiSettingBindings &current();
    // Null puts the default back.
    static void setCurrent(std::shared_ptr<LanQiSettingBindings> bindings);
};

// "设置": location rows, the share and app switches, clearing the caches and the logout.
class LanQi_setViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public LanqiCartClearActionDelegate {
    Q_OBJECT
public:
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

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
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

    TableView *m_table = nullptr;
    bool m_isAutoSharePay = false;
    bool m_isAutoInceptMessage = false;
    QString m_cacheSizeString;
    QPointer<LanqiCartClearAction> m_cartClearAction;
};
