// A mall home answer (six top categories with their picks, 100 hot products) parsed and
// modelled as the mall tab does beside a bare parse of the same bytes, and the 100-product hot
// list scrolled top to bottom beside plain rows of the same heights and content.
#include "support/Answers.h"
#include "support/BenchApp.h"
#include "support/TableScroll.h"
#include <benchmark/benchmark.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include "api/LQNetworkingImageView.h"
#include "mall/LQHotGoodsListViewController.h"
#include "mall/MallModuleViews.h"
#include "models/LQ_MallHomeData.h"
#include "platform/Fonts.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Each label is both a guide item's label and the key in the answer's data under which that
// category's picks are stored.
const char *const kLabels[] = {"skincare", "makeup", "perfume", "care", "men", "baby"};

// Numbers follow the index: product i has buyer_number 900 - i and product_id 3001 + i; its
// picture cycles through four URLs (i % 4), the same four scroll() caches.
QJsonObject productJson(int i) {
    return QJsonObject{{"buyer_number", QString::number(900 - i)}, {"status", "1"}, {"is_sellable", "1"},
                       {"discount", "7.7"}, {"product_id", QString::number(3001 + i)},
                       {"product_name", QStringLiteral("花间集玫瑰纯露 150ml 第%1款").arg(i)},
                       {"img", QStringLiteral("http://127.0.0.1:1/img/mall_%1_300x300.png").arg(i % 4)},
                       {"sale_price", "99.00"}, {"market_price", "129.00"}, {"rating", "4.7"}, {"tag", ""}};
}

QByteArray homeAnswer() {
    QJsonObject data;
    QJsonArray guide, hot;
    for (int c = 0; c < 6; ++c) {
        const QString label = QString::fromLatin1(kLabels[c]);
        guide.append(QJsonObject{{"name", QStringLiteral("类%1").arg(c)}, {"label", label}, {"type", "category"},
                                 {"category_id", QString::number(c + 1)}, {"sort", "11"}});
        QJsonArray picks;
        // Category c gets 1 + c % 5 picks, that is 1, 2, 3, 4, 5, 1 for the six categories, 16 in
        // all.
        for (int p = 0; p < 1 + c % 5; ++p)
            picks.append(QJsonObject{{"name", QStringLiteral("推荐%1").arg(p)}, {"type", "category"},
                                     {"category_id", QString::number(100 + p)}, {"img", "http://127.0.0.1:1/img/r.png"}});
        data.insert(label, picks);
    }
    for (int i = 0; i < 100; ++i) hot.append(productJson(i));
    data.insert("mall_shopping_guide", guide);
    data.insert("hot_products", hot);
    data.insert("sort", QJsonArray{"mall_event_metro", "hot_products", "mall_brand", "mall_logo"});
    // Wrapped as the full answer with result, error and message, so the parse works on the same
    // shape the client receives.
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

const QByteArray &home() {
    // Built once, so every benchmark and every iteration reads identical bytes.
    static const QByteArray bytes = homeAnswer();
    return bytes;
}

void BM_BareParse(benchmark::State &state) { Answers::bareParse(state, home()); }
BENCHMARK(BM_BareParse);

// Parse and model as the mall tab does: strip items, each category's picks, the hot products
// and the module order (target: at most 1.3 times the bare parse).
void BM_ParseAndModelHome(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        const LQ_MallHomeData data(QJsonDocument::fromJson(home()).object().value("data"));
        QList<LQ_MallNewData> strip = data.mall_top_category();
        // A leading strip item holding only a name, put before the top categories.
        LQ_MallNewData recommend;
        recommend.setName(QStringLiteral("推荐"));
        strip.prepend(recommend);
        int picks = 0;
        // Looks up the picks of every strip item, the leading one included, and keeps only their
        // count so the lookups are not optimised away.
        for (const LQ_MallNewData &item : strip) picks += int(data.catagortyGuideRecommend(item.label()).size());
        const QList<LQ_MallProductItemData> hot = data.mall_hot_products();
        QStringList sort;
        // The module order is read as plain strings from the sort array.
        for (const QJsonValue &name : data.mall_part_sort().toArray()) sort << name.toString();
        benchmark::DoNotOptimize(picks);
        benchmark::DoNotOptimize(hot.size());
        benchmark::DoNotOptimize(sort.size());
    }
}
BENCHMARK(BM_ParseAndModelHome);

QList<LQ_MallProductItemData> hundredProducts() {
    // Parses the answer again; the scroll benchmarks call it before their timed loop, so this work
    // is not measured.
    return LQ_MallHomeData(QJsonDocument::fromJson(home()).object().value("data")).mall_hot_products();
}

// The hot list's rows, filled by the list's own step; pictures come from the memory cache.
class HotRows : public TableViewDataSource, public TableViewDelegate {
public:
    // Keeps its own copy of the products the rows are filled from.
    explicit HotRows(const QList<LQ_MallProductItemData> &products) : m_products(products) {}
    int numberOfRowsInSection(TableView *, int) override { return int(m_products.size()); }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 90; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        const QString identifier = QStringLiteral("hotGoodCellIdentifier");
        // Only this source uses this identifier on its table, so any reused cell is an
        // LQHotGoodTableCell.
        auto *cell = static_cast<LQHotGoodTableCell *>(table->dequeueReusableCell(identifier));
        if (!cell) cell = new LQHotGoodTableCell(TableViewCell::Style::Subtitle, identifier);
        // Filling goes through the hot list's own fillCell, so the rows cost what the mall tab's
        // rows cost.
        LQHotGoodsListViewController::fillCell(cell, m_products.at(path.row), path.row, nullptr);
        return cell;
    }

private:
    QList<LQ_MallProductItemData> m_products;
};

// A plain row showing what a hot row shows, drawn with bare QPainter calls in one widget: the
// rank badge and the product picture, the rank, the name on up to two lines and the price, at
// the hot row's places, fonts and colours.
class PlainHotRowCell : public TableViewCell {
public:
    // The identifier matches the one PlainRows dequeues with, so cells are reused as the table
    // scrolls.
    PlainHotRowCell() : TableViewCell(Style::Default, QStringLiteral("plain")) {}
    void fill(int row, const LQ_MallProductItemData &product, const QPixmap &badge, const QPixmap &picture) {
        m_number = QString::number(row + 1);
        m_name = product.product_name();
        m_price = product.sale_price() + QStringLiteral("元");
        m_badge = badge;
        m_picture = picture;
        // Schedules a repaint, since the fields just set are only drawn in paintEvent.
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        // The base cell paints first; everything below is drawn over it.
        TableViewCell::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.drawPixmap(QRectF(10, 7, 25, 75), m_badge, QRectF(m_badge.rect()));
        p.setFont(Fonts::system(18));
        p.setPen(Qt::white);
        // The rank is centred over the badge; rows 0 to 2 show 1 to 3 on the top badge.
        p.drawText(QRectF(10, 7, 25, 76), Qt::AlignCenter, m_number);
        // The name box ends at x = 306, inside the 320-wide table; the price sits under the name.
        const QRectF picture(45, 7, 85, 76), name(136, 15, 170, 35), price(136, 56, 100, 20);
        // Each box is filled white before its content, so the plain row does that fill work as
        // well.
        p.fillRect(picture, Qt::white);
        p.drawPixmap(picture, m_picture, QRectF(m_picture.rect()));
        p.fillRect(name, Qt::white);
        p.setFont(Fonts::system(14));
        p.setPen(Qt::black);
        p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_name);
        p.fillRect(price, Qt::white);
        p.setFont(Fonts::system(18));
        p.setPen(QColor(236, 2, 84));
        p.drawText(price, Qt::AlignLeft | Qt::AlignVCenter, m_price);
    }

private:
    QString m_number, m_name, m_price;
    QPixmap m_badge, m_picture;
};

class PlainRows : public TableViewDataSource, public TableViewDelegate {
public:
    // One white 120 x 120 picture shared by all rows, the size scroll() caches the hot list's
    // pictures at.
    explicit PlainRows(const QList<LQ_MallProductItemData> &products) : m_products(products) {
        QPixmap picture(120, 120);
        picture.fill(Qt::white);
        m_picture = picture;
    }
    int numberOfRowsInSection(TableView *, int) override { return int(m_products.size()); }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 90; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        // Function-local statics: both badges load once for every PlainRows and every benchmark.
        static const QPixmap topBadge = Bundle::imageNamed(QStringLiteral("Rectangle"));
        static const QPixmap laterBadge = Bundle::imageNamed(QStringLiteral("Rectangle_more"));
        auto *cell = static_cast<PlainHotRowCell *>(table->dequeueReusableCell(QStringLiteral("plain")));
        if (!cell) cell = new PlainHotRowCell;
        // The first three rows get the top badge, row 3 onward the later one.
        cell->fill(path.row, m_products.at(path.row), path.row < 3 ? topBadge : laterBadge, m_picture);
        return cell;
    }

private:
    QList<LQ_MallProductItemData> m_products;
    QPixmap m_picture;
};

// The plainest rows of equal heights: one line of text each, as the kit's default row shows it.
class PlainTextRows : public TableViewDataSource, public TableViewDelegate {
public:
    // 100 rows, as many as the hot list has.
    int numberOfRowsInSection(TableView *, int) override { return 100; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 90; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("plainText"));
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("plainText"));
        // Text only, on the kit's default cell style; no picture, badge or price.
        cell->textLabel()->setText(QStringLiteral("热销 %1").arg(path.row + 1));
        return cell;
    }
};

void scroll(benchmark::State &state, TableViewDataSource *source, TableViewDelegate *delegate, bool painted) {
    QStringList urls;
    for (int k = 0; k < 4; ++k) urls << QStringLiteral("http://127.0.0.1:1/img/mall_%1_300x300.png").arg(k);
    // Caches the four URLs productJson uses, so hot rows find their pictures in memory during the
    // timed scroll.
    TableScroll::cachePictures(urls, QSize(120, 120));
    TableView table(TableView::Style::Plain);
    // At 90 per row, a 468-high table shows five whole rows and part of a sixth at the top.
    View::setFrame(&table, QRectF(0, 0, 320, 468));
    table.setDataSource(source);
    table.setDelegate(delegate);
    // Loaded once before timing, so the loop measures scrolling alone.
    table.reloadData();
    QImage canvas = TableScroll::screenCanvas(468);
    // Without painting no canvas is passed, so the painted and unpainted variants differ only in
    // that argument.
    for (auto _ : Instructions::counted(state)) TableScroll::scrollThrough(&table, painted ? &canvas : nullptr);
}

void BM_ScrollHotList(benchmark::State &state) {
    // The products are parsed here, before scroll() starts the timed loop.
    HotRows rows(hundredProducts());
    scroll(state, &rows, &rows, false);
}
BENCHMARK(BM_ScrollHotList);
void BM_ScrollHotListPainted(benchmark::State &state) {
    HotRows rows(hundredProducts());
    scroll(state, &rows, &rows, true);
}
BENCHMARK(BM_ScrollHotListPainted);
// Plain rows of equal heights (target: the hot list at most twice this).
void BM_ScrollPlainRows(benchmark::State &state) {
    PlainRows rows(hundredProducts());
    scroll(state, &rows, &rows, false);
}
BENCHMARK(BM_ScrollPlainRows);
void BM_ScrollPlainRowsPainted(benchmark::State &state) {
    PlainRows rows(hundredProducts());
    scroll(state, &rows, &rows, true);
}
BENCHMARK(BM_ScrollPlainRowsPainted);
// The same table with the kit's plainest rows, measured for scale only; no ratio in main uses it.
void BM_ScrollPlainTextRows(benchmark::State &state) {
    PlainTextRows rows;
    scroll(state, &rows, &rows, false);
}
BENCHMARK(BM_ScrollPlainTextRows);
void BM_ScrollPlainTextRowsPainted(benchmark::State &state) {
    PlainTextRows rows;
    scroll(state, &rows, &rows, true);
}
BENCHMARK(BM_ScrollPlainTextRowsPainted);

}  // namespace

int main(int argc, char **argv) {
    // Three ratios with their limits: the mall parse at most 1.3 times the bare parse, and the hot
    // list, unpainted and painted, at most twice the plain rows of the same variant.
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_ParseAndModelHome", "BM_BareParse", "mall home parse and model", 1.3},
                                {"BM_ScrollHotList", "BM_ScrollPlainRows", "hot list scrolled", 2},
                                {"BM_ScrollHotListPainted", "BM_ScrollPlainRowsPainted", "hot list scrolled and painted", 2}});
}
