#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "models/LQ_RecommendationProduct.h"
#include "models/LanQiGiftDataItem.h"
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
    explicit LanQiCartProductCell(QWidget *parent = nullptr);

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

private:
    QWidget *m_bg;
    ImageView *m_image;
    Label *m_name;
    Label *m_category;
    Label *m_price;
    Label *m_total;
    Label *m_mark;
    Label *m_count;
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
};

// The exchange entry's cell: "促销活动" and "低价换购".
class OrangeSpecialCell : public TableViewCell {
    Q_OBJECT
public:
    OrangeSpecialCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *titleLabel() const { return m_title; }
    Label *subTitleLabel() const { return m_subTitle; }

private:
    Label *m_title;
    Label *m_subTitle;
};

// The large pay button as a row.
class LQShopCartPayButtonCell : public LQLargeButtonCell {
    Q_OBJECT
public:
    using LQLargeButtonCell::LQLargeButtonCell;
};

// What the exchange panel asks of the screen it belongs to.
class RedemptionpageOwner {
public:
    virtual ~RedemptionpageOwner() = default;
    virtual QList<QList<LanQiGiftDataItem>> giftGroups() const = 0;
    virtual void requestAddToShoppingCart(const QString &sku, const QString &hashId) = 0;
    virtual void openGiftProduct(const QString &hashId) = 0;
};

// The exchange panel: a strip of group titles over the current group's offers, each with its
// add button.
class RedemptionpageView : public QWidget {
    Q_OBJECT
public:
    explicit RedemptionpageView(const QRectF &frame, QWidget *parent = nullptr);
    void setFromViewController(RedemptionpageOwner *owner) { m_owner = owner; }
    void setDataarray(const QList<QList<LanQiGiftDataItem>> &groups) { m_groups = groups; }
    void setKeyArray(const QStringList &titles) { m_titles = titles; }
    void buildTitleScrollview();
    int currentGroup() const { return m_current; }
    void selectGroup(int index);
    QList<Button *> addButtons() const { return m_addButtons; }

private:
    void buildItems();

    WeakDelegate<RedemptionpageOwner> m_owner;
    QList<QList<LanQiGiftDataItem>> m_groups;
    QStringList m_titles;
    int m_current = 0;
    QPointer<QWidget> m_strip;
    QPointer<QWidget> m_items;
    QList<Button *> m_addButtons;
};
