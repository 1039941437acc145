#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "api/requests/coupon/CouponRequests.h"
#include "models/LQ_CouponItemData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewExtensions.h"

class Button;
class ImageView;
class Label;
class LQCornerRadiusLabel;

// Told when a coupon row's use button is tapped.
class LanQiCouponListCellDelegate {
public:
    virtual ~LanQiCouponListCellDelegate() = default;
    virtual void useCouponBtnClickedWithIndexPath(const IndexPath &indexPath) = 0;
};

// One coupon: title (one or two lines), number, expiry, the "即将过期" badge and its use button.
class LanQiCouponListCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiCouponListCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setDefaultUI();
    void createOutOfDateAlertLabel();
    void setIndexPath(const IndexPath &indexPath) { m_cellIndexPath = indexPath; }
    IndexPath cellIndexPath() const { return m_cellIndexPath; }
    // The title, then the one- or two-line layout of the labels under it.
    void setCardNameLabelText(const QString &text);
    void setCouponListCellDelegate(LanQiCouponListCellDelegate *delegate) { m_delegate = delegate; }
    void useCouponBtnTapped();

    Label *cardNameLabel() const { return m_cardName; }
    Label *cardNOLabel() const { return m_cardNO; }
    Label *expire_timeLabel() const { return m_expire; }
    ImageView *indicatorImageV() const { return m_indicator; }
    Button *useCouponBtn() const { return m_useButton; }
    LQCornerRadiusLabel *outOfDateAlertLabel() const { return m_badge; }

    // Whether a title takes two lines (wider than the 230-point title on one line).
    static bool isTwoLineTitle(const QString &text);

private:
    Label *m_cardName;
    Label *m_cardNO;
    Label *m_expire;
    ImageView *m_indicator;
    Button *m_useButton;
    LQCornerRadiusLabel *m_badge = nullptr;
    IndexPath m_cellIndexPath;
    WeakDelegate<LanQiCouponListCellDelegate> m_delegate;
};

// Applies one cash coupon to one cart of the order being paid: the coupons the shop accepts for
// the cart and those won in the magic box, both sorted by expiry, and an entry row for a typed
// number. Success goes back to the pay centre, which asks its confirmation again.
class LanQiUseCouponViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public TextFieldDelegate,
                                     public LanQiCouponListCellDelegate,
                                     public LanqiCartCouponActionDelegate,
                                     public LanqiMagic_CouponActionDelegate,
                                     public LanqiUseCouponActionDelegate {
    Q_OBJECT
public:
    static constexpr int kNoCardAlertTag = 110001;
    static constexpr int kAddedAlertTag = 111002;
    static constexpr int kErrorAlertTag = 222001;

    explicit LanQiUseCouponViewController(QWidget *parent = nullptr);
    ~LanQiUseCouponViewController() override;

    void setUseCouponCartKey(const QString &key) { m_cartKey = key; }
    QString useCouponCartKey() const { return m_cartKey; }
    TableView *m_tableView() const { return m_table; }
    TextField *inputCardTF() const { return m_inputCardTF; }
    QString typedCardNO() const { return m_typedCardNO; }
    std::optional<QList<LQ_CouponItemData>> couponCards() const { return m_couponCards; }
    std::optional<QList<LQ_CouponItemData>> couponMagicCards() const { return m_couponMagicCards; }
    std::optional<IndexPath> selectedCellIndexPath() const { return m_selectedCellIndexPath; }

    // Ascending by whole-second expiry.
    static void sortCouponsByExpireTime(QList<LQ_CouponItemData> &coupons);
    // Shown for coupons expiring within two days and for expired ones.
    static bool isExpiringSoon(const QString &expireTime, double now);
    static qreal rowHeightForDesc(const QString &desc);

    void useCoupon();
    void useCouponBtnClickedWithIndexPath(const IndexPath &indexPath) override;
    void startListCouponActionForCart(const QString &cartKey);
    void cancelListCouponAction();
    void startUseCouponActionWithCardNO(const QString &cardNO, const QString &cartKey);
    void cancelUseCouponAction();
    void showAlertWithMessage(const QString &message, int tag);

    void onCartCouponActionSuccessWithData(const LQ_CouponListData &data) override;
    void onMagic_CouponActionSuccessWithData(const LQ_CouponListData &data) override;
    void onUseCouponActionSuccess() override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int index) override;

    // Table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;

    // Entry field.
    void textFieldDidBeginEditing(TextField *field) override;
    bool textFieldShouldChangeCharactersInRange(TextField *field, int location, int length,
                                                const QString &replacement) override;
    bool textFieldShouldReturn(TextField *field) override;
    void textFieldDidEndEditing(TextField *field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    const QList<LQ_CouponItemData> *listOfSection(int section) const;
    TableViewCell *makeEntryCell();
    void updateCellForRowAtIndexPath(LanQiCouponListCell *cell, const IndexPath &indexPath);
    void applyCard(const QString &cardNO);

    QString m_cartKey;
    TableView *m_table = nullptr;
    QPointer<TextField> m_inputCardTF;
    QString m_typedCardNO;
    std::optional<QList<LQ_CouponItemData>> m_couponCards;
    std::optional<QList<LQ_CouponItemData>> m_couponMagicCards;
    std::optional<IndexPath> m_selectedCellIndexPath;
    QPointer<LanqiCartCouponAction> m_couponForCartAction;
    QPointer<LanqiMagic_CouponAction> m_useMagicCouponAction;
    QPointer<LanqiUseCouponAction> m_useCouponAction;
};
