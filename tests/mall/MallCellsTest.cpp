#include "MallTestSupport.h"

#include <QBuffer>

#include "api/LQNetworkingImageView.h"
#include "mall/MarketPlaceCells.h"
#include "ui/ComposedLook.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

namespace {

QByteArray pngOf(const QColor &color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor shownColor(const ImageView *view) {
    const QPixmap picture = view->image();
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
}

class CategoryTaps : public LQMarketPlaceCategoryCellDelegate {
public:
    void marketPlaceCategoryCellTappedImage(LQMarketPlaceCategoryCell *, int index) override { taps << index; }
    QList<int> taps;
};

QList<LQMarketPlaceCategory> categories(int count) {
    QList<LQMarketPlaceCategory> out;
    for (int i = 0; i < count; ++i) {
        LQMarketPlaceCategory category;
        category.setTitle(QStringLiteral("分类%1").arg(i));
        category.setImageUrl(QString());
        out << category;
    }
    return out;
}

}  // namespace

// A row reused while its picture is on its way starts empty and shows its own product's
// picture only: the earlier product's late picture never lands in it.
TEST_F(MallTest, AReusedHotRowNeverShowsTheEarlierProductsLatePicture) {
    useSandbox();
    // The earlier picture comes only once the row was reused, however slow the machine.
    auto lateGate = std::make_shared<SandboxGate>();
    m_server.script("img/late_300x300.png",
                    {.body = pngOf(Qt::red), .times = -1, .contentType = "image/png", .gate = lateGate});
    m_server.script("img/own_300x300.png", {.body = pngOf(Qt::blue), .times = -1, .contentType = "image/png"});
    const QString late = m_server.origin() + "/img/late_300x300.png";
    auto product = [](const QString &img) {
        return LQ_MallProductItemData(QJsonObject{{"product_id", "3001"}, {"product_name", "热销"},
                                                  {"sale_price", "99.00"}, {"img", img}});
    };
    LQHotGoodTableCell cell(TableViewCell::Style::Subtitle, QStringLiteral("hotGoodCellIdentifier"));
    LQHotGoodsListViewController::fillCell(&cell, product(late), 0, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("img/late_300x300.png").isEmpty(); }));

    cell.prepareForReuse();
    EXPECT_TRUE(cell.contentImageView()->image().isNull());
    EXPECT_FALSE(LQNetworking::hasPendingLoad(cell.contentImageView()));
    LQHotGoodsListViewController::fillCell(&cell, product(m_server.origin() + "/img/own_300x300.png"), 1, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownColor(cell.contentImageView()) == QColor(Qt::blue); }));

    // The late picture reaches a view that still asks for it: by then it had its chance.
    lateGate->open();
    ImageView witness;
    LQNetworking::setImageWithURLString(&witness, late);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownColor(&witness) == QColor(Qt::red); }));
    TestSupport::processEvents();
    EXPECT_EQ(shownColor(cell.contentImageView()), QColor(Qt::blue));
}

// The largest difference of one colour channel between two pictures of one size. Text drawn into
// the kept picture over half-transparent art blends a step apart from text drawn on the screen.
int largestDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    return largest;
}

// A hot row is drawn from one kept picture of its views: whatever a refill or an arriving
// picture changes, it shows exactly what the same row drawn view by view shows.
TEST_F(MallTest, AHotRowDrawsFromItsKeptPictureWhatItsViewsShow) {
    auto product = [](const char *id, const char *name, const char *price) {
        return LQ_MallProductItemData(QJsonObject{{"product_id", id}, {"product_name", QString::fromUtf8(name)},
                                                  {"sale_price", price}, {"img", ""}});
    };
    LQHotGoodTableCell composed(TableViewCell::Style::Subtitle, QStringLiteral("hotGoodCellIdentifier"));
    LQHotGoodTableCell live(TableViewCell::Style::Subtitle, QStringLiteral("hotGoodCellIdentifier"));
    live.contentView()->setGraphicsEffect(nullptr);
    auto *look = qobject_cast<ComposedLook *>(composed.contentView()->graphicsEffect());
    ASSERT_TRUE(look);
    for (LQHotGoodTableCell *cell : {&composed, &live}) View::setFrame(cell, QRectF(0, 0, 320, 90));
    const auto drawn = [](LQHotGoodTableCell &cell) {
        QImage image(320, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        cell.render(&image);
        return image;
    };
    QPixmap picture(120, 120);
    picture.fill(QColor(40, 120, 200));
    struct Step {
        const char *name;
        std::function<void(LQHotGoodTableCell &)> change;
    };
    const Step steps[] = {
        {"first product", [&](LQHotGoodTableCell &c) {
             LQHotGoodsListViewController::fillCell(&c, product("3001", "花间集玫瑰纯露 150ml 补水保湿", "99.00"), 0, nullptr);
         }},
        {"picture arrives", [&](LQHotGoodTableCell &c) { c.contentImageView()->setImage(picture); }},
        {"reused further down", [&](LQHotGoodTableCell &c) {
             c.prepareForReuse();
             LQHotGoodsListViewController::fillCell(&c, product("3002", "木兰清透防晒乳", "129.00"), 99, nullptr);
         }},
        {"touched", [&](LQHotGoodTableCell &c) { c.setHighlighted(true); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change(composed);
        step.change(live);
        EXPECT_LE(largestDifference(drawn(composed), drawn(live)), 2);
        EXPECT_TRUE(look->lastPaintWasComposed());
    }
}

// Up to eight category pictures, four to a row; a finger on one tells the delegate its index;
// a new list replaces the grid.
TEST(MarketPlaceCategoryCell, EightPicturesFourToARowAndTapsPassTheirIndex) {
    Window window;
    auto *cell = new LQMarketPlaceCategoryCell(TableViewCell::Style::Default, QStringLiteral("category"), &window);
    CategoryTaps taps;
    cell->setDelegate(&taps);
    cell->setCategories(categories(10));
    View::setFrame(cell, QRectF(0, 0, 320, LQMarketPlaceCategoryCell::heightForCount(10)));
    window.show();
    TestSupport::processEvents();
    ASSERT_EQ(cell->imageViews().size(), 8);
    EXPECT_EQ(cell->height(), 160);
    QList<QPointF> corners;
    for (LQTouchImageView *tile : cell->imageViews()) corners << View::frame(tile).topLeft();
    EXPECT_EQ(corners, (QList<QPointF>{{5, 5}, {85, 5}, {165, 5}, {245, 5}, {5, 85}, {85, 85}, {165, 85}, {245, 85}}));

    for (int index : {5, 0, 7}) {
        LQTouchImageView *tile = cell->imageViews().at(index);
        Finger(tile).tap(tile->rect().center());
    }
    TestSupport::processEvents();
    EXPECT_EQ(taps.taps, (QList<int>{5, 0, 7}));

    cell->setCategories(categories(3));
    EXPECT_EQ(cell->imageViews().size(), 3);
    EXPECT_EQ(cell->findChildren<LQTouchImageView *>().size(), 3);
    EXPECT_EQ(LQMarketPlaceCategoryCell::heightForCount(3), 80);
    EXPECT_EQ(LQMarketPlaceCategoryCell::heightForCount(0), 0);
}

// Three places side by side, each with its picture, a button over it, a price and a discount.
TEST(MarketPlaceProductsCell, ThreePlacesSideBySide) {
    LanQi_MarketPlaceTabelCell cell(TableViewCell::Style::Default, QStringLiteral("products"));
    View::setFrame(&cell, QRectF(0, 0, 320, LanQi_MarketPlaceTabelCell::kRowHeight));
    const LQMarketPlaceProductPlace places[] = {cell.leftPlace(), cell.middlePlace(), cell.rightPlace()};
    qreal lastRight = 0;
    for (const LQMarketPlaceProductPlace &place : places) {
        ASSERT_TRUE(place.imageView && place.button && place.priceLabel && place.discountLabel);
        const QRectF picture = View::frame(place.imageView);
        EXPECT_EQ(View::frame(place.button), picture);
        EXPECT_GT(picture.left(), lastRight);
        EXPECT_LE(picture.right(), 320);
        EXPECT_GE(View::frame(place.priceLabel).top(), picture.bottom());
        EXPECT_GE(View::frame(place.discountLabel).left(), View::frame(place.priceLabel).right());
        EXPECT_LE(View::frame(place.discountLabel).right(), picture.right());
        EXPECT_LE(View::frame(place.priceLabel).bottom(), LanQi_MarketPlaceTabelCell::kRowHeight);
        lastRight = picture.right();
    }
}

TEST(MarketPlaceItems, KeepTheirFields) {
    LQMarketPlaceCategory category;
    category.setTitle("护肤");
    category.setImageUrl("http://127.0.0.1:1/img/c.png");
    EXPECT_EQ(category.title(), "护肤");
    EXPECT_EQ(category.imageUrl(), "http://127.0.0.1:1/img/c.png");
    LQMarketPlaceBranch branch;
    QPixmap logo(4, 4);
    logo.fill(Qt::green);
    branch.setTitle("品牌");
    branch.setImage(logo);
    EXPECT_EQ(branch.title(), "品牌");
    EXPECT_EQ(branch.image().cacheKey(), logo.cacheKey());
}
