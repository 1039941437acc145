#pragma once

#include <QRectF>
#include <QString>

#include "models/LQ_HistoryItemData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_MallProductItemData.h"
#include "models/LQ_RecommendationProduct.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;
class YKCustomMiddleLineLable;

// The rows of the layout "LanQi_ProductListTabelCell": object 0 the product row, object 1 the
// no-result suggestions row, object 2 the button-like entry row. Callers dequeue by the reuse
// identifier and otherwise take a fresh object from the layout (fromNib()).
namespace ProductListCells {
inline const QString kNibName = QStringLiteral("LanQi_ProductListTabelCell");
inline const QString kProductRowIdentifier = QStringLiteral("ProductListIdentifierCell");
inline const QString kSearchNoResultIdentifier = QStringLiteral("SearchNoResultIdentifierCell");
inline const QString kOldProductListIdentifier = QStringLiteral("OldProductListBtnId");

// A row's picture may load now: the user's picture setting allows it on this network, or the
// picture is already stored.
bool mayLoadPicture(const QString &url);
}  // namespace ProductListCells

// The product row of the product lists: picture, name, sale price with "元", struck-through
// former price, discount, buyers, an optional badge picture and one action button (cart,
// share or sold out). The fill operations leave picture, badge and button to the caller.
class LanQi_ProductListTabelCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 121;

    explicit LanQi_ProductListTabelCell(Style style = Style::Default,
                                        const QString &reuseIdentifier = {},
                                        QWidget *parent = nullptr);
    // Object 0 of the layout; every caller sends setCellDefaultUI() to a fresh one.
    static LanQi_ProductListTabelCell *fromNib();

    void setCellDefaultUI();

    // Prices are server texts; an empty (missing or null) one shows "0". Set them in this order:
    // each places itself after the one before.
    void setSellPriceLabelText(const QString &price);
    void setSellPriceLabelFrame(const QRectF &frame);
    void setMarketPriceLabelText(const QString &price);
    void setDiscountLabelText(const QString &discount);

    void setDisplayMallData(const LQ_MallProductItemData &product);
    void setDisplayData(const LQ_HomeDealItemData &deal);
    void setDisplayDataWithHistoryData(const LQ_HistoryItemData &item);
    void setDisplayDataWithProductData(const LQ_MallProductItemData &product);
    void setDisplayDataWithRecommendationProductData(const LQ_RecommendationProduct &product);

    void setBuyButtonUIStyle();
    void setShareButtonUIStyle();
    void setSoldOutButtonUIStyle();

    void prepareForReuse() override;

    ImageView *m_imageview_info() const { return m_imageInfo; }
    Label *m_label_content() const { return m_content; }
    Label *m_label_sellprice() const { return m_sellPrice; }
    YKCustomMiddleLineLable *m_label_marketprice() const { return m_marketPrice; }
    Label *m_label_buycount() const { return m_buyCount; }
    QString m_productID() const { return m_productId; }
    void setM_productID(const QString &id) { m_productId = id; }
    Label *m_label_buycountTxt() const { return m_buyCountTxt; }
    ImageView *m_imageview_back() const { return m_imageBack; }
    Button *m_btn_remind() const { return m_remind; }
    Button *m_downpicBtn() const { return m_downPic; }
    ImageView *rightarrow() const { return m_rightArrow; }
    Label *m_label_discountTxt() const { return m_discountTxt; }
    Label *m_label_sellprice_yuan() const { return m_sellPriceYuan; }

private:
    void fill(const QString &name, const QString &sellPrice, const QString &marketPrice,
              const QString &discount);
    void setBuyers(const QString &count);

    ImageView *m_imageInfo;
    ImageView *m_imageBack;
    Button *m_downPic;
    Label *m_content;
    Label *m_sellPrice;
    Label *m_sellPriceYuan;
    YKCustomMiddleLineLable *m_marketPrice;
    Label *m_discountTxt;
    Label *m_buyCount;
    Label *m_buyCountTxt;
    ImageView *m_rightArrow;
    Button *m_remind;
    QString m_productId;
};

// Two product suggestions side by side (a search without results); the caller loads the
// pictures and tags the buttons with the index of the product they stand for.
class LanQi_SearchNoResultTabelCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 165;

    explicit LanQi_SearchNoResultTabelCell(Style style = Style::Default,
                                           const QString &reuseIdentifier = {},
                                           QWidget *parent = nullptr);
    // Object 1 of the layout.
    static LanQi_SearchNoResultTabelCell *fromNib();

    ImageView *m_imageview_left() const { return m_imageLeft; }
    ImageView *m_imageview_right() const { return m_imageRight; }
    Label *m_label_leftprice() const { return m_priceLeft; }
    Label *m_label_rightprice() const { return m_priceRight; }
    Button *m_button_left() const { return m_buttonLeft; }
    Button *m_button_right() const { return m_buttonRight; }

private:
    void buildHalf(qreal x, ImageView *&image, Label *&price, Button *&button);

    ImageView *m_imageLeft = nullptr;
    ImageView *m_imageRight = nullptr;
    Label *m_priceLeft = nullptr;
    Label *m_priceRight = nullptr;
    Button *m_buttonLeft = nullptr;
    Button *m_buttonRight = nullptr;
};

// A plain button-like row: a background picture, a text and an arrow.
class LanQi_OldProductListTableCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 50;

    explicit LanQi_OldProductListTableCell(Style style = Style::Default,
                                           const QString &reuseIdentifier = {},
                                           QWidget *parent = nullptr);
    // Object 2 of the layout.
    static LanQi_OldProductListTableCell *fromNib();

    ImageView *m_image_back() const { return m_back; }
    ImageView *m_btn_arrow() const { return m_arrow; }
    Label *m_label_txt() const { return m_text; }

private:
    ImageView *m_back;
    ImageView *m_arrow;
    Label *m_text;
};
