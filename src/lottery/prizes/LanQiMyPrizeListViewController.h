#pragma once

#include <QJsonValue>
#include <QPointer>
#include <optional>

#include "api/requests/account/AccountRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "models/LQ_MagicMyPrizeItemData.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class Button;
class Label;
class MyPrizeListCell;

// What a prize row's button asks of its screen.
class MyPrizeListCellDelegate {
public:
    virtual ~MyPrizeListCellDelegate() = default;
    // The button of a free product or a coupon row.
    virtual void dealwithGetPrizeButton(MyPrizeListCell *cell, Button *button) = 0;
    // The button of a special-price row.
    virtual void gotoBuy(const LQ_MagicMyPrizeItemData &entry) = 0;
};

// One won prize: its source badge, name, when it was won and expires, and one button whose
// title tells the prize's state.
class MyPrizeListCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("moreaboutIdentifier");
    explicit MyPrizeListCell(QWidget *parent = nullptr);

    // The name's height in the bold 16-point font at 280 points, and the row's height from it.
    static int nameHeight(const LQ_MagicMyPrizeItemData &entry);
    static qreal rowHeight(const LQ_MagicMyPrizeItemData &entry);
    // "yyyy-M-d HH:mm" and "yyyy年M月d日 H:mm" of a text of seconds since 1970; empty for empty.
    static QString wonAtText(const QString &seconds);
    static QString expiryText(const QString &seconds);
    static QString expiryLine(const QString &seconds);

    void buildCell(const LQ_MagicMyPrizeItemData &entry);
    void removeAllSubviews();
    void setDelegate(MyPrizeListCellDelegate *delegate) { m_delegate = delegate; }
    const LQ_MagicMyPrizeItemData &entry() const { return m_entry; }

    Label *m_name_label() const { return m_name; }
    Label *m_time_label() const { return m_time; }
    Button *m_down_btn() const { return m_button; }

private:
    Label *addLabel(const QRectF &frame, const QString &text, const QFont &font);
    Button *addButton(const QRectF &frame, const QString &title, bool enabled);

    WeakDelegate<MyPrizeListCellDelegate> m_delegate;
    LQ_MagicMyPrizeItemData m_entry;
    QPointer<Label> m_name;
    QPointer<Label> m_time;
    QPointer<Button> m_button;
};

// Every prize the shopper won with the magic box or by scanning, reloaded on each appearance:
// free products lead to the claim, coupons to the products they apply to, special-price
// products to their purchase; a claimed product's row opens the orders.
class LanQiMyPrizeListViewController : public BaseViewController,
                                       public LanqiStartMyPrizeActionDelegate,
                                       public LanqiUserInfoActionDelegate,
                                       public MyPrizeListCellDelegate,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("奖品列表");
    static inline const QString kEmptyText = QStringLiteral("您暂时还没有摇到奖哦");

    explicit LanQiMyPrizeListViewController(QWidget *parent = nullptr);
    ~LanQiMyPrizeListViewController() override;

    TableView *m_tableview() const { return m_table; }
    const QList<LQ_MagicMyPrizeItemData> &m_dataArray() const { return m_entries; }
    Label *emptyLabel() const { return m_emptyLabel; }

    void requestPage(int page, int perPage);
    void onStartMyPrizeActionSuccessWithData(const QJsonValue &data) override;
    void successWithUserInfo(const LQ_UserAccountInfoData &data) override;
    void onRequestError(const Error &error) override;
    void dealwithGetPrizeButton(MyPrizeListCell *cell, Button *button) override;
    void gotoBuy(const LQ_MagicMyPrizeItemData &entry) override;
    void helpButtonClicked();

    int numberOfRowsInSection(TableView *, int) override { return int(m_entries.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void requestUserInfo();

    TableView *m_table = nullptr;
    QPointer<Label> m_emptyLabel;
    QList<LQ_MagicMyPrizeItemData> m_entries;
    std::optional<LQ_MagicMyPrizeItemData> m_buying;
    int m_curPage = 1;
    QPointer<LanqiMyPrizeAction> m_myPrizeAction;
    QPointer<LanqiUserInfoAction> m_userInfoAction;
};
