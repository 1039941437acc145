/*
 * Checks the product list rows loaded from one layout resource. The resource must hold three cells
 * in a fixed order, each with its reuse identifier. It then checks the default styling and how
 * each of five data models fills the name, prices, discount and buyer count. Impossible or zero
 * discounts and impossible buyer counts must draw nothing. The sale price, currency sign, former
 * price and discount must line up one after another. The buy, share and sold-out button styles are
 * checked, and a reused row must drop its picture and any pending download. freshRow gives each
 * test its own row with the default styling applied, owned by a unique_ptr.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <memory>

#include "ViewsTestSupport.h"
#include "support/BadAnswers.h"
#include "api/LQNetworkingImageView.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"

namespace {

// Loads a product row from the layout resource and applies its default styling, so every test
// starts from the same state.
std::unique_ptr<LanQi_ProductListTabelCell> freshRow() {
    std::unique_ptr<LanQi_ProductListTabelCell> row(LanQi_ProductListTabelCell::fromNib());
    row->setCellDefaultUI();
    return row;
}

qreal rightOf(const QWidget *view) { return View::frame(view).right(); }

}  // namespace

TEST(ProductListRows, TheLayoutHoldsTheThreeRowsInOrderWithTheirIdentifiers) {
    // The loaded top-level objects come back in resource order. The test deletes them itself once
    // the checks are done.
    const QList<QWidget *> objects = LayoutResource::load(ProductListCells::kNibName);
    ASSERT_EQ(objects.size(), 3);
    auto *product = qobject_cast<LanQi_ProductListTabelCell *>(objects[0]);
    auto *noResult = qobject_cast<LanQi_SearchNoResultTabelCell *>(objects[1]);
    auto *entry = qobject_cast<LanQi_OldProductListTableCell *>(objects[2]);
    ASSERT_TRUE(product && noResult && entry);
    EXPECT_EQ(product->reuseIdentifier(), "ProductListIdentifierCell");
    EXPECT_EQ(noResult->reuseIdentifier(), "SearchNoResultIdentifierCell");
    EXPECT_EQ(entry->reuseIdentifier(), "OldProductListBtnId");
    // The two suggestions stand side by side.
    EXPECT_LT(rightOf(noResult->m_button_left()), View::frame(noResult->m_button_right()).x());
    EXPECT_LT(rightOf(noResult->m_imageview_left()),
              View::frame(noResult->m_imageview_right()).x());
    qDeleteAll(objects);

    std::unique_ptr<LanQi_OldProductListTableCell> loaded(LanQi_OldProductListTableCell::fromNib());
    ASSERT_TRUE(loaded);
    // A row loaded by itself comes with its background and arrow images already set.
    EXPECT_FALSE(loaded->m_image_back()->image().isNull());
    EXPECT_FALSE(loaded->m_btn_arrow()->image().isNull());
}

// By default the action button shows and the download button is hidden. The former price is struck
// through, the sale price is drawn in 237,20,91, and the buyer count is grey at x 117, 140 wide.
// The selected background is light grey.
TEST(ProductListRows, DefaultStylingShowsTheActionButtonAndHidesTheDownloadButton) {
    auto row = freshRow();
    EXPECT_FALSE(row->m_btn_remind()->isHidden());
    EXPECT_TRUE(row->m_downpicBtn()->isHidden());
    EXPECT_TRUE(row->m_label_marketprice()->enabled_middleLine());
    EXPECT_EQ(row->m_label_sellprice()->textColor(), QColor(237, 20, 91));
    EXPECT_EQ(row->m_label_sellprice_yuan()->text(), "元");
    EXPECT_EQ(row->m_label_buycount()->textColor(), QColor(177, 177, 177));
    EXPECT_EQ(View::frame(row->m_label_buycount()).x(), 117);
    EXPECT_EQ(View::frame(row->m_label_buycount()).width(), 140);
    ASSERT_TRUE(row->selectedBackgroundView());
    EXPECT_EQ(View::backgroundColor(row->selectedBackgroundView()), QColor(245, 245, 245));
}

TEST(ProductListRows, EachModelFillsNamePricesDiscountAndBuyers) {
    const QJsonObject deal{{"product_name", "玫瑰纯露"}, {"discounted_price", "89.00"},
                           {"original_price", "199.5"},  {"discount", "4.5"},
                           {"buyer_number", "3200"},     {"sale_price", "1"}};
    const QJsonObject mall{{"product_name", "面霜"},
                           {"sale_price", "189.00"},
                           {"market_price", "239.00"},
                           {"discount", "7.9"},
                           {"buyer_number", "787"}};
    const QJsonObject recommended{{"product_name", "精油"},
                                  {"discounted_price", "49.9"},
                                  {"original_price", "98"},
                                  {"discount", "5.0"}};
    struct Case {
        const char *name;
        std::function<void(LanQi_ProductListTabelCell &)> fill;
        QString title, sale, former, discount, buyers;
    };
    // Deal and history models read discounted_price and original_price; the deal's own sale_price
    // "1" is ignored. Mall models read sale_price and market_price. A sale price with a zero
    // decimal part drops it, so "89.00" shows as "89" while "49.9" stays. Former prices gain "元",
    // discounts gain "折", and buyer counts gain "人已经购买".
    const Case cases[] = {
        {"deal", [&](auto &r) { r.setDisplayData(LQ_HomeDealItemData(deal)); }, "玫瑰纯露", "89",
         "199.5元", "4.5折", "3200人已经购买"},
        {"history", [&](auto &r) { r.setDisplayDataWithHistoryData(LQ_HistoryItemData(deal)); },
         "玫瑰纯露", "89", "199.5元", "4.5折", "3200人已经购买"},
        {"mall", [&](auto &r) { r.setDisplayDataWithProductData(LQ_MallProductItemData(mall)); },
         "面霜", "189", "239元", "7.9折", "787人已经购买"},
        {"mallData", [&](auto &r) { r.setDisplayMallData(LQ_MallProductItemData(mall)); }, "面霜",
         "189", "239元", "7.9折", "787人已经购买"},
        {"recommendation",
         [&](auto &r) {
             r.setDisplayDataWithRecommendationProductData(LQ_RecommendationProduct(recommended));
         },
         "精油", "49.9", "98元", "5.0折", ""},
        // Values left out draw nothing: no made-up "0", no lone "折" or buyers' words.
        {"missing values", [&](auto &r) { r.setDisplayData(LQ_HomeDealItemData(QJsonObject{})); },
         "", "", "", "", ""},
        {"blank values",
         [&](auto &r) {
             r.setDisplayDataWithProductData(LQ_MallProductItemData(QJsonObject{
                 {"sale_price", "59"}, {"market_price", " "}, {"discount", " "}, {"buyer_number", " "}}));
         },
         "", "59", "", "", ""},
        {"discount beyond ten",
         [&](auto &r) { r.setDisplayMallData(LQ_MallProductItemData(QJsonObject{{"sale_price", "59"}, {"discount", "55"}})); },
         "", "59", "", "", ""},
    };
    for (const Case &c : cases) {
        auto row = freshRow();
        c.fill(*row);
        EXPECT_EQ(row->m_label_content()->text(), c.title) << c.name;
        EXPECT_EQ(row->m_label_sellprice()->text(), c.sale) << c.name;
        EXPECT_EQ(row->m_label_marketprice()->text(), c.former) << c.name;
        EXPECT_EQ(row->m_label_discountTxt()->text(), c.discount) << c.name;
        EXPECT_EQ(row->m_label_buycount()->text(), c.buyers) << c.name;
        // The currency sign appears only beside a sale price that was drawn.
        EXPECT_EQ(row->m_label_sellprice_yuan()->text(), c.sale.isEmpty() ? "" : "元") << c.name;
    }
}

// A row never draws a discount or a buyer count it cannot mean, whatever list filled it.
TEST(ProductListRows, ADiscountOrBuyerCountThatCannotBeIsNotDrawn) {
    // Collects the impossible values of one kind that are strings, since the rows read these
    // fields as text. Values of other JSON types are skipped.
    const auto textsOf = [](BadAnswers::NumberKind kind) {
        QStringList texts;
        for (const auto &[name, value] : BadAnswers::impossibleValues(kind))
            if (value.isString()) texts << value.toString();
        return texts;
    };
    for (const QString &discount : textsOf(BadAnswers::NumberKind::Discount)) {
        auto row = freshRow();
        row->setDisplayData(LQ_HomeDealItemData(QJsonObject{{"discounted_price", "89.00"}, {"discount", discount}}));
        EXPECT_EQ(row->m_label_discountTxt()->text(), "") << discount.toStdString();
    }
    for (const QString &buyers : textsOf(BadAnswers::NumberKind::Count)) {
        auto row = freshRow();
        row->setDisplayDataWithProductData(LQ_MallProductItemData(QJsonObject{{"buyer_number", buyers}}));
        EXPECT_EQ(row->m_label_buycount()->text(), "") << buyers.toStdString();
    }
    // What a row can mean is drawn as it came.
    auto row = freshRow();
    // Padding around a discount is trimmed. A buyer count of "0" is still drawn, unlike a zero
    // discount.
    row->setDisplayData(LQ_HomeDealItemData(QJsonObject{{"discount", " 9.95 "}, {"buyer_number", "0"}}));
    EXPECT_EQ(row->m_label_discountTxt()->text(), "9.95折");
    EXPECT_EQ(row->m_label_buycount()->text(), "0人已经购买");
}

// A discount of 0 names none, in every form and whichever list filled the row: no "0折".
TEST(ProductListRows, ADiscountOfZeroIsNotDrawn) {
    for (const char *zero : {"0", "0.0", " 0 ", "0.00"}) {
        SCOPED_TRACE(zero);
        auto deal = freshRow();
        deal->setDisplayData(LQ_HomeDealItemData(QJsonObject{{"discounted_price", "89.00"}, {"discount", zero}}));
        EXPECT_EQ(deal->m_label_discountTxt()->text(), "");
        auto mall = freshRow();
        mall->setDisplayDataWithProductData(LQ_MallProductItemData(QJsonObject{{"sale_price", "89.00"}, {"discount", zero}}));
        EXPECT_EQ(mall->m_label_discountTxt()->text(), "");
    }
    auto row = freshRow();
    row->setDisplayData(LQ_HomeDealItemData(QJsonObject{{"discounted_price", "89.00"}, {"discount", "0.1"}}));
    // Any discount above zero, even 0.1, is drawn.
    EXPECT_EQ(row->m_label_discountTxt()->text(), "0.1折");
}

TEST(ProductListRows, PricesLineUpOneAfterTheOther) {
    auto row = freshRow();
    auto layout = [&](const QString &sale) {
        row->setSellPriceLabelText(sale);
        row->setMarketPriceLabelText("129.00");
        row->setDiscountLabelText("7.7");
    };
    layout("99");
    const QRectF price = View::frame(row->m_label_sellprice());
    // The sale price sits at (117, 58), 23 tall, and is as wide as its text in 22-point Nobel.
    EXPECT_EQ(price.topLeft(), QPointF(117, 58));
    EXPECT_EQ(price.height(), 23);
    EXPECT_NEAR(price.width(), TextMeasure::sizeWithFont("99", Fonts::named("Nobel", 22)).width(),
                0.01);
    const QRectF yuan = View::frame(row->m_label_sellprice_yuan());
    EXPECT_EQ(yuan.x(), price.right());
    // The sign starts at the price's right edge and ends one point above its bottom.
    EXPECT_EQ(yuan.bottom(), price.bottom() - 1);
    const QRectF former = View::frame(row->m_label_marketprice());
    EXPECT_EQ(former.x(), yuan.right() + 5);
    EXPECT_EQ(former.y(), yuan.y());
    const qreal discountX = View::frame(row->m_label_discountTxt()).x();
    // The former price follows the sign 5 points later on the same line, and the discount follows
    // the former price 5 points later.
    EXPECT_EQ(discountX, former.right() + 5);

    // A longer sale price moves the sign, the former price and the discount by as much.
    layout("12345.67");
    // The growth in the sale price's width is the amount each later label must shift by.
    const qreal wider = View::frame(row->m_label_sellprice()).width() - price.width();
    EXPECT_GT(wider, 0);
    EXPECT_NEAR(View::frame(row->m_label_sellprice_yuan()).x(), yuan.x() + wider, 0.01);
    EXPECT_NEAR(View::frame(row->m_label_marketprice()).x(), former.x() + wider, 0.01);
    EXPECT_NEAR(View::frame(row->m_label_discountTxt()).x(), discountX + wider, 0.01);
}

TEST(ProductListRows, ButtonStyles) {
    auto row = freshRow();
    Button *button = row->m_btn_remind();

    row->setBuyButtonUIStyle();
    // The buy style places a 70x70 button at x 250, flush with the row's bottom. It shows only the
    // cart image, with its highlighted variant, and has no title or background image.
    EXPECT_EQ(View::frame(button), QRectF(250, row->height() - 70, 70, 70));
    EXPECT_EQ(button->title(), "");
    EXPECT_EQ(button->image().toImage(), Extend::noCacheImageNamed("ShoppingCart.png").toImage());
    EXPECT_EQ(button->image(ControlState::Highlighted).toImage(),
              Extend::noCacheImageNamed("ShoppingCartSelected.png").toImage());
    EXPECT_TRUE(button->backgroundImage().isNull());
    EXPECT_FALSE(button->isHidden());

    View::setFrame(button, QRectF(265, 82, 43, 23));  // callers place the other styles first
    row->setShareButtonUIStyle();
    // The share style keeps the frame set just before it. It swaps the image for a background
    // image and uses the same title in both states.
    EXPECT_EQ(View::frame(button), QRectF(265, 82, 43, 23));
    EXPECT_EQ(button->title(), "分享");
    EXPECT_EQ(button->title(ControlState::Highlighted), "分享");
    EXPECT_TRUE(button->image().isNull());
    EXPECT_FALSE(button->backgroundImage().isNull());
    EXPECT_FALSE(button->isHidden());

    row->setSoldOutButtonUIStyle();
    EXPECT_EQ(button->title(), "抢光了");
    EXPECT_TRUE(button->isHidden());  // a sold-out row shows no button at all
}

TEST(ProductListRows, AReusedRowDropsItsPictureAndItsPendingDownload) {
    auto row = freshRow();
    ImageView *picture = row->m_imageview_info();
    picture->setImage(Extend::noCacheImageNamed("com_load_100x100.png"));
    // The test asserts that this download is still pending, so the reuse step below has a live
    // load to cancel.
    LQNetworking::setImageWithURLString(
        picture, "http://127.0.0.1:9/slow_300x300.png",
        Extend::noCacheImageNamed("com_load_100x100.png").toImage());
    ASSERT_TRUE(LQNetworking::hasPendingLoad(picture));
    row->prepareForReuse();
    // Preparing the row for reuse cancels the pending load and clears the image, including the
    // placeholder set before it.
    EXPECT_FALSE(LQNetworking::hasPendingLoad(picture));
    EXPECT_TRUE(picture->image().isNull());
}
