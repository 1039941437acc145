#pragma once

#include <QPointer>
#include <QVariant>
#include <optional>

#include "models/LQ_CartDetailData.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "views/SmallViews.h"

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

// The delivery-address row: a title, receiver, address and mobile line in a white box; the
// lines that hold text are stacked and the cell takes their height.
class LanQiPayCenterAddressCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiPayCenterAddressCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                       QWidget *parent = nullptr);
    TextBlock *titleTB() const { return m_title; }
    TextBlock *receiverNameTB() const { return m_receiver; }
    TextBlock *addressTB() const { return m_address; }
    TextBlock *mobileTB() const { return m_mobile; }
    void updateUI();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TextBlock *m_title;
    TextBlock *m_receiver;
    TextBlock *m_address;
    TextBlock *m_mobile;
};

// Tells the screen which delivery an order's radio row chose.
class deleverySelect {
public:
    virtual ~deleverySelect() = default;
    virtual void setCurrentbtn(int button) = 0;
    virtual void deleveryChoosed(float surcharge, const IndexPath &indexPath) = 0;
};

// A row with an express and an EMS radio button.
class LanQiEmsCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiEmsCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void setDelegate(deleverySelect *delegate) { m_delegate = delegate; }
    IndexPath indexpath() const { return m_indexPath; }
    void setIndexpath(const IndexPath &path) { m_indexPath = path; }
    Button *expressButton() const { return m_express; }
    Button *emsButton() const { return m_ems; }
    void choose(int button);

private:
    deleverySelect *m_delegate = nullptr;
    IndexPath m_indexPath;
    Button *m_express;
    Button *m_ems;
};

// A payment-road row: the road's picture, its name, and the check mark at the right.
class LanQiPayStyleCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiPayStyleCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Label *label() const { return m_label; }
    ImageView *imageview() const { return m_check; }
    ImageView *standardImageView() const { return m_logo; }
    int isimageon() const { return m_isimageon; }
    void setIsimageon(int on) { m_isimageon = on; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_label;
    ImageView *m_check;
    ImageView *m_logo;
    int m_isimageon = 0;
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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_subTitle;
    LanQiCouponButton *m_cancel;
    Label *m_left;
    Label *m_right;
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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Label *> m_names;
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
