#pragma once

#include <QPointer>
#include <QVariant>
#include <optional>

#include "models/LQ_CartDetailData.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "views/FormCells.h"
#include "views/SmallViews.h"
#include "views/PayCenterRows.h"

class ImageView;
class Label;
class TextBlock;

// The coupon row's cancel button: it carries the card number and the cart it cancels.
class LanQiCouponButton : public Button {
    Q_OBJECT
public:
    explicit LanQiCouponButton(QWidget *parent = nullptr) : Button(parent) {}
    QString strButtonCardNO() const { return m_cardNO; }
    void setStrButtonCardNO(const QString &text) { m_cardNO = text; }
    QString strButtonCartKey() const { return m_cartKey; }
    void setStrButtonCartKey(const QString &text) { m_cartKey = text; }
    QVariant userData() const { return m_userData; }
    void setUserData(const QVariant &data) { m_userData = data; }

private:
    QString m_cardNO;
    QString m_cartKey;
    QVariant m_userData;
};

// Tells the screen which delivery an order's radio row chose.
class deleverySelect {
public:
    virtual ~deleverySelect() = default;
    virtual void setCurrentbtn(int button) = 0;
    virtual void deleveryChoosed(float surcharge, const IndexPath &indexPath) = 0;
};

// A radio row for one cart's delivery: the ordinary option (button tag 1) or EMS (tag 2), with
// the two controls (tags 5 and 6) enabled in turn; the choice goes to the delegate with its fee.
class LanQiEmsCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiEmsCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void setDelegate(deleverySelect *delegate) { m_delegate = delegate; }
    IndexPath indexpath() const { return m_indexPath; }
    void setIndexpath(const IndexPath &path) { m_indexPath = path; }
    Label *label() const { return m_label; }
    Label *linelabel() const { return m_lineLabel; }
    Button *expressButton() const { return m_express; }
    Button *emsButton() const { return m_ems; }
    void selectedfive();
    void selectEMS();
    void choose(int button) { button == 1 ? selectEMS() : selectedfive(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    WeakDelegate<deleverySelect> m_delegate;
    IndexPath m_indexPath;
    Label *m_label;
    Label *m_lineLabel;
    Button *m_express;
    Button *m_ems;
    Button *m_expressControl;
    Button *m_emsControl;
};

// The coupon row of an order: "现金券" (tag 999), the value in use (tag 95588) with its cancel
// button (tag 6996), or the way to choose one (tag 2012101).
class LanQiPayCenterCouponCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kValueTag = 95588;
    static constexpr int kFixedTag = 999;
    static constexpr int kCancelTag = 6996;
    static constexpr int kChooseTag = 2012101;
    explicit LanQiPayCenterCouponCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Label *couponSubTitleLabel() const { return m_subTitle; }
    LanQiCouponButton *useOrCancelButton() const { return m_cancel; }
    Label *mLeftLabel() const { return m_left; }
    Label *mRightLabel() const { return m_right; }
    QWidget *backgroundV() const { return m_backgroundV; }
    // Grey with a dark rounded frame, shown exactly while the row is selected.
    QWidget *selectedBackgroundV() const { return m_selectedBackgroundV; }
    void setSelected(bool selected, bool animated = false) override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *m_backgroundV;
    QWidget *m_selectedBackgroundV;
    Label *m_subTitle;
    LanQiCouponButton *m_cancel;
    Label *m_left;
    Label *m_right;
};

// The pay-again screen's balance switch row, in the closed white frame of border style three.
class LQUseLanqiBalanceCell : public LQSwitchTableViewCell {
    Q_OBJECT
public:
    using LQSwitchTableViewCell::LQSwitchTableViewCell;

protected:
    void paintEvent(QPaintEvent *) override;
};

// Hears the combined balance-and-Alipay row's submit.
class LanQi_BlancePayCellDelegate {
public:
    virtual ~LanQi_BlancePayCellDelegate() = default;
    virtual void onBtnPaySumbit(bool useBalance, bool haveEnoughBalance, bool payTypeAliWeb, bool payTypeAliApp) = 0;
};

// One row for a whole payment: use the balance (check box and its text), the two Alipay roads
// (radio buttons) and the submit button. The Alipay area goes away when the balance pays all.
class LanQi_BlancePayCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 200;
    explicit LanQi_BlancePayCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void setInfo(bool useBalance, bool payTypeAliWeb, bool payTypeAliApp, float userBalance, float totalPrice);
    void refreshUI();
    void btnAct_UseBalance();
    void btnAct_PayTypeAliWeb();
    void btnAct_PayTypeAliApp();
    void btnAct_PayTypeSumbit();
    void setActionDelegate(LanQi_BlancePayCellDelegate *delegate) { m_actionDelegate = delegate; }

    bool isUseBalance() const { return m_isUseBalance; }
    bool isPayTypeAliWeb() const { return m_isPayTypeAliWeb; }
    bool isPayTypeAliApp() const { return m_isPayTypeAliApp; }
    bool isHaveEnoughBalance() const { return m_isHaveEnoughBalance; }
    QWidget *m_vBalance() const { return m_balanceView; }
    Label *m_balanceinfo() const { return m_balanceInfo; }
    ImageView *m_imgUseBalance() const { return m_useBalanceImage; }
    Button *m_btnUseBalance() const { return m_useBalanceButton; }
    QWidget *m_vPayType() const { return m_payTypeView; }
    ImageView *m_imgPayAliWeb() const { return m_aliWebImage; }
    Button *m_btnPayAliWeb() const { return m_aliWebButton; }
    ImageView *m_imgPayAliApp() const { return m_aliAppImage; }
    Button *m_btnAliApp() const { return m_aliAppButton; }
    Button *m_btnPaySumbit() const { return m_submitButton; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Places the two areas and the button for the present flags.
    void placeAreas();

    bool m_isUseBalance = false;
    bool m_isPayTypeAliWeb = false;
    bool m_isPayTypeAliApp = false;
    bool m_isHaveEnoughBalance = false;
    bool m_hasBalance = true;
    WeakDelegate<LanQi_BlancePayCellDelegate> m_actionDelegate;
    QWidget *m_balanceView;
    Label *m_balanceInfo;
    ImageView *m_useBalanceImage;
    Button *m_useBalanceButton;
    QWidget *m_payTypeView;
    ImageView *m_aliWebImage;
    Button *m_aliWebButton;
    ImageView *m_aliAppImage;
    Button *m_aliAppButton;
    Button *m_submitButton;
};

// An order's sums: products, delivery fee and its reduction, balance and coupon used, the
// amount due and the total reduction, each with its title.
class LanQiPayCenterSummaryCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiPayCenterSummaryCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Label *labelTotalPrice() const { return m_labels[0]; }
    Label *labelDeliveryFee() const { return m_labels[1]; }
    Label *labelDeliveryFeeReduce() const { return m_labels[2]; }
    Label *labelBalance() const { return m_labels[3]; }
    Label *labelUsedCoupon() const { return m_labels[4]; }
    Label *labelTotalAmount() const { return m_labels[5]; }
    Label *labelTotalReduceAmount() const { return m_labels[6]; }
    Label *labelTotalReduceAmountTitle() const { return m_labels[7]; }
    Label *labelTotalAmountTitle() const { return m_labels[8]; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_labels[9];
};

// The submit row: one wide button (tag 2005).
class LanQiPaySubmitCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kButtonTag = 2005;
    explicit LanQiPaySubmitCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Button *submitButton() const { return m_button; }

private:
    Button *m_button;
};

// An order's item lines, one row each (39 or 46 high by the line's width), inside the products row.
class LanQiProductView : public QWidget {
    Q_OBJECT
public:
    explicit LanQiProductView(const QRectF &frame, QWidget *parent = nullptr);
    void buildView(const LQ_CartDetailData &order);
    // The same with the lines' heights already measured (lineHeightsForOrder).
    void buildView(const LQ_CartDetailData &order, const QList<int> &lineHeights);
    // Each item line's height, and the products row's height (their sum).
    static QList<int> lineHeightsForOrder(const LQ_CartDetailData &order);
    static int heightForOrder(const LQ_CartDetailData &order);
    QList<Label *> nameLabels() const { return m_names; }
    QList<Label *> quantityLabels() const { return m_quantities; }
    QList<Label *> totalLabels() const { return m_prices; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Label *> m_names;
    QList<Label *> m_quantities;
    QList<Label *> m_prices;
    QList<int> m_lineBottoms;
};

// An order's header bar: "订单N" and a grey subtitle after it.
class LQOrderSectionHeaderView : public LQModuleHeadView {
    Q_OBJECT
public:
    explicit LQOrderSectionHeaderView(const QRectF &frame, QWidget *parent = nullptr);
    Label *subTitleLabel() const { return m_subTitle; }
    void setTitleLabelText(const QString &text);
    void setSubTitleLabelText(const QString &text);

private:
    Label *m_subTitle;
};
