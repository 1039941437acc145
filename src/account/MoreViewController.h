#pragma once

#include <QPointer>
#include <QVariant>

#include "account/LQUserAccoutHeadView.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class Button;
struct Notification;

class LQMoreTableViewCellDelegate {
public:
    virtual ~LQMoreTableViewCellDelegate() = default;
    virtual void pushUserOrderViewEvent() = 0;
    virtual void pushUserTicketViewEvent() = 0;
    virtual void pushUserFavoriteViewEvent() = 0;
};

// The user centre's first row: "我的订单", "现金券" and "我的收藏" side by side, divided by two
// grey lines at x 106 and 210.
class LQMoreTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQMoreTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    Button *orderButton() const { return m_orderButton; }
    Button *ticketButton() const { return m_ticketButton; }
    Button *favoriteButton() const { return m_favoriteButton; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void orderButtonClickEvent();
    void ticketButtonClickEvent();
    void favoriteButtonClickEvent();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Button *makeButton(const QString &title, const QString &glyph, qreal x, qreal width);

    Button *m_orderButton;
    Button *m_ticketButton;
    Button *m_favoriteButton;
    LQWeakDelegate m_delegate;
};

// "我的蓝琪", the root of tab 4: the account head, the three-button row, the magic box,
// subscriptions, history, feedback, help, recommended apps, the service telephone and settings.
class MoreViewController : public BaseViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public LQMoreTableViewCellDelegate,
                           public LQUserAccoutHeadViewDelegate,
                           public LanqiUserInfoActionDelegate,
                           public LanqiUserLevelInfoActionDelegate,
                           public LanqiStartMagicPrizeActionDelegate {
    Q_OBJECT
public:
    static constexpr const char *kServiceTelephone = "4000000000";

    explicit MoreViewController(QWidget *parent = nullptr);
    ~MoreViewController() override;

    TableView *contentTableView() const { return m_contentTableView; }
    LQUserAccoutHeadView *accoutHeadView() const { return m_accoutHeadView; }
    LanqiUserInfoAction *userInfoAction() const { return m_userInfoAction; }
    LanqiMagicPrizeAction *magicPrizeAction() const { return m_magicPrizeAction; }
    Button *settingButton() const { return m_settingButton; }

    // The process-wide appearance count that decides the head view's set-up.
    static int appearanceCount();
    static void setAppearanceCount(int count);
    // Whether the head can show the account: its balance an amount and its uid an id.
    static bool isUsable(const LQ_UserAccountInfoData &data);

    void createAccoutHeadViewIfNo(qreal height, bool loggedIn);
    void freshenHeadViewLoginAndLogout();
    void sendUserInfoAction();
    void sendUserLevelInfoAction();
    void GotoMagicBox();
    void cancelMagicPrizeAction();
    // 0 subscriptions, 1 feedback, 2 orders, 3 cash coupons, 4 likes.
    void pushNextView(const QVariant &number);
    void settingButtonClicked();
    void callServiceTelephone();
    // The texts of the rows of sections 1 to 3, as the list counts them now.
    QStringList rowTitles(int section) const;

    // LQMoreTableViewCellDelegate
    void pushUserOrderViewEvent() override;
    void pushUserTicketViewEvent() override;
    void pushUserFavoriteViewEvent() override;
    // LQUserAccoutHeadViewDelegate
    void pushUserGradeView() override;
    void pushUserLoginView() override;
    void pushUserRegisterView() override;
    // Requests
    void successWithUserInfo(const LQ_UserAccountInfoData &data) override;
    void successWithUserLevelInfo(const LQ_UserAccountInfoData &data) override;
    void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                const QJsonValue &moment) override;
    void onStartMagicPrizeActionFailWithData() override;
    void onRequestError(const Error &error) override;

    // Table
    int numberOfSectionsInTableView(TableView *) override { return 4; }
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool magicBoxShown() const;
    void gate(int number);
    void openMagicBox(const QStringList &winners, const QJsonValue &moment);

    TableView *m_contentTableView = nullptr;
    QPointer<LQUserAccoutHeadView> m_accoutHeadView;
    QPointer<LanqiUserInfoAction> m_userInfoAction;
    QPointer<LanqiUserLevelInfoAction> m_userLevelInfoAction;
    QPointer<LanqiMagicPrizeAction> m_magicPrizeAction;
    QPointer<Button> m_settingButton;
    // A payment took from the balance since the head was filled: the next appearance asks again.
    bool m_balanceSpent = false;
};
