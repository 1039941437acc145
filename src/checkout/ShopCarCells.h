#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "models/LQ_RecommendationProduct.h"
#include "models/LanQiGiftDataItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "views/BaseCells.h"
#include "views/FormCells.h"

class Button;
class CustomUIButton;
class ImageView;
class Label;
class TextField;

// The cart's product row, the first object of the layout "LanQiShopCarCell": picture, name,
// size, unit price, line total, the quantity field (tag 1002) under the quantity button (tag
// 6001), minus and plus, the orange corner label of exchange lines, the count of exchange
// lines, the grey background and the separator (tag 123123).
class LanQiCartProductCell : public TableViewCell {
    Q_OBJECT
public:
    // As the layout holds it.
    explicit LanQiCartProductCell(QWidget *parent = nullptr);
    // Made in code: a 100-point picture, the count 1 and the orange label ready.
    LanQiCartProductCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    ImageView *imageViewProduct() const { return m_image; }
    Label *labelName() const { return m_name; }
    Label *labelCategory() const { return m_category; }
    Label *labelItemPrice() const { return m_price; }
    Label *labelTotalPrice() const { return m_total; }
    TextField *textfieldQuantity() const { return m_field; }
    CustomUIButton *quantityButton() const { return m_quantityButton; }
    Button *minus_button() const { return m_minus; }
    Button *plus_button() const { return m_plus; }
    Label *markLabel() const { return m_mark; }
    Label *orangeLabel() const { return m_orange; }
    Label *countLabel() const { return m_count; }
    Label *productNumLabel() const { return m_count; }
    Label *xLabel() const { return m_x; }
    QWidget *cellBgView() const { return m_bg; }
    QWidget *separatorLine() const { return m_separator; }
    Button *clickArearButton() const { return m_clickArea; }
    int m_buttonnuber = 0;

    // The hidden orange corner label right of the picture, and the clear button over the
    // picture side that opens the product.
    void createOrangeCornerRadiusLabel();
    void createClickArearButton();
    // A line of the shop: minus and plus shown; an exchange line: the orange label and the
    // count shown, no minus or plus.
    void updateProductUIStyle();
    void updateRedemUIStyle();

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createSubviews();
    QWidget *m_bg;
    ImageView *m_image;
    Label *m_name;
    Label *m_category;
    Label *m_price;
    Label *m_total;
    Label *m_mark;
    Label *m_count;
    Label *m_x;
    TextField *m_field;
    CustomUIButton *m_quantityButton;
    Button *m_minus;
    Button *m_plus;
    QWidget *m_separator;
    Label *m_orange = nullptr;
    Button *m_clickArea = nullptr;
};

// A recommendation under "大家还买了": picture 75 x 75 at (20, 10), name, prices and the cart
// button; 95 high.
class LQShopCartRecommendationProductCell : public LQBaseProductCell {
    Q_OBJECT
public:
    explicit LQShopCartRecommendationProductCell(const QString &reuseIdentifier,
                                                 QWidget *parent = nullptr);
    void setCellFrame() override;
    void setProductImageFrame() override;
    void createProductNameLabel() override;
    void createDiscountedPriceLabel() override;
    void setBuyButtonUIStyle() override;
    void setDisplayRecommendationProduct(const LQ_RecommendationProduct &product);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The promotion row: an orange title and subtitle on the "CellSpecial" picture, with the
// orange disclosure arrow.
class OrangeSpecialCell : public LQBaseTableViewCell {
    Q_OBJECT
public:
    OrangeSpecialCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    void createCellUI();
    ImageView *bgImageView() const { return m_bgImage; }
    Label *titleLabel() const { return m_title; }
    Label *subTitleLabel() const { return m_subTitle; }
    ImageView *disclosureIndicator() const { return m_indicator; }

private:
    ImageView *m_bgImage = nullptr;
    Label *m_title = nullptr;
    Label *m_subTitle = nullptr;
    ImageView *m_indicator = nullptr;
};

// The large pay button as a row, on the full-width "curve" picture.
class LQShopCartPayButtonCell : public LQLargeButtonCell {
    Q_OBJECT
public:
    LQShopCartPayButtonCell(const QString &reuseIdentifier, const QString &buttonImageName, const QString &buttonText,
                            const std::optional<IndexPath> &cellIndexPath, QWidget *parent = nullptr);
    ImageView *curveImageView() const { return m_curve; }

private:
    ImageView *m_curve;
};

// A row that stacks views under each other, centred, 13 points apart and around.
class LanQiCartGiftsCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiCartGiftsCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void addSubviewToList(QWidget *view);
    void reloadUI();
    QList<QPointer<QWidget>> giftImageViews() const { return m_views; }

private:
    QList<QPointer<QWidget>> m_views;
};

// A control that carries a link.
class LanQiGiftControl : public Control {
    Q_OBJECT
public:
    explicit LanQiGiftControl(const QRectF &frame = {}, QWidget *parent = nullptr);
    QString link() const { return m_link; }
    void setLink(const QString &link) { m_link = link; }

private:
    QString m_link;
};

// What the exchange panel asks of the screen it belongs to.
class RedemptionpageOwner {
public:
    virtual ~RedemptionpageOwner() = default;
    virtual QList<QList<LanQiGiftDataItem>> giftGroups() const = 0;
    virtual void requestAddToShoppingCart(const QString &sku, const QString &hashId) = 0;
    virtual void openGiftProduct(const QString &hashId) = 0;
};

// What a card tells its strip: open or add the product at an index of the current group.
class tapbtn_giftproduct {
public:
    virtual ~tapbtn_giftproduct() = default;
    virtual void tapgiftproduct(int index) = 0;
    virtual void tapgiftLeftadd(int index) = 0;
    virtual void tapgiftRightadd(int index) = 0;
};

// One exchange card of the strip: picture, two-line name, exchange price and struck price. A
// card can also carry a second product beside the first, with its own add button.
class LanQiGiftCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiGiftCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void removeallSubviews();
    void BuildCell(const LanQiGiftDataItem &item);
    void BuildSecondCell(const LanQiGiftDataItem &item);
    void setDelegate(tapbtn_giftproduct *delegate) { m_delegate = delegate; }
    int m_totalCount = 0;
    int m_curentFirst = 0;
    ImageView *imageview1() const { return m_image; }
    Label *productname1() const { return m_name; }
    Label *discoundpriceLabel1() const { return m_price; }
    Label *origipriceLabel1() const { return m_original; }
    ImageView *imageview2() const { return m_image2; }
    Label *productname2() const { return m_name2; }
    Label *discoundpriceLabel2() const { return m_price2; }
    Label *origipriceLabel2() const { return m_original2; }
    QWidget *origipriceLine2() const { return m_originalLine2; }
    Button *m_btnright() const { return m_tapRight; }
    Button *rightAddshop() const { return m_addRight; }
    QWidget *bg_view2() const { return m_highlight2; }

    // What the columns' controls send: open a product, add it, and the second column's
    // highlight while it is pressed.
    void tapButtonLeft();
    void tapButtonRight();
    void tapleftaddshop();
    void taprightaddshop();
    void tapdownright();
    void tapdownleft() {}

private:
    WeakDelegate<tapbtn_giftproduct> m_delegate;
    QPointer<ImageView> m_image;
    QPointer<Label> m_name;
    QPointer<Label> m_price;
    QPointer<Label> m_original;
    QPointer<ImageView> m_image2;
    QPointer<Label> m_name2;
    QPointer<Label> m_price2;
    QPointer<Label> m_original2;
    QPointer<QWidget> m_originalLine2;
    QPointer<QWidget> m_highlight2;
    QPointer<Button> m_tapRight;
    QPointer<Button> m_addRight;
};

// The exchange strip of the cart: one tab per group over a horizontal row of cards of the
// current group; tapping a card adds one piece of it through the cart screen.
class RedemptionpageView : public QWidget,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public tapbtn_giftproduct {
    Q_OBJECT
public:
    static constexpr int kTabWidth = 106;
    static constexpr int kStripTag = 1111;
    static constexpr int kCardTableTag = 2222;
    // Where a card's white ground lies in its 130-point row.
    static constexpr QRectF kCardFrame{5, 5, 120, 155};
    explicit RedemptionpageView(const QRectF &frame, QWidget *parent = nullptr);
    void setFromViewController(RedemptionpageOwner *owner) { m_owner = owner; }
    void setDataarray(const QList<QList<LanQiGiftDataItem>> &groups) { m_groups = groups; }
    void setKeyArray(const QStringList &titles) { m_titles = titles; }
    const QList<QList<LanQiGiftDataItem>> &dataarray() const { return m_groups; }
    const QStringList &keyArray() const { return m_titles; }
    void buildTitleScrollview();
    void tabchange(Button *button);
    int m_curpos() const { return m_current; }
    int currentGroup() const { return m_current; }
    void selectGroup(int index);
    ScrollView *m_titleScrollview() const { return m_strip; }
    TableView *m_tableview() const { return m_table; }
    QList<Button *> tabButtons() const;
    // The pink edge over the chosen tab.
    QWidget *tabMark() const { return m_tabMark; }

    void tapgiftproduct(int index) override;
    void tapgiftLeftadd(int index) override;
    void tapgiftRightadd(int index) override { tapgiftLeftadd(index); }

    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 130; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    // The note over the card row while the current group has no offers.
    Label *emptyNote() const { return m_emptyNote; }

private:
    void colourTabs();
    void showEmptyNote();

    WeakDelegate<RedemptionpageOwner> m_owner;
    QList<QList<LanQiGiftDataItem>> m_groups;
    QStringList m_titles;
    int m_current = 0;
    QPointer<ScrollView> m_strip;
    QPointer<QWidget> m_tabMark;
    TableView *m_table = nullptr;
    QPointer<Label> m_emptyNote;
};
