// 200 search results scrolled top to bottom in the result view, whose rows are emptied and
// built again on every display, beside rows of the same two cards built once and only re-filled.
#include "support/BenchApp.h"
#include "support/TableScroll.h"
#include <benchmark/benchmark.h>

#include <QImage>
#include <QJsonObject>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "search/CustomSearchView.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"

namespace {

// Four URLs in turn, so the 200 results share four pictures: i = 6 gives deal_2.
QString pictureUrl(int i) { return QStringLiteral("http://127.0.0.1:1/img/deal_%1_300x300.png").arg(i % 4); }

// Every third result (i = 0, 3, 6, …) is a "deal" and the rest are "product"; hash and product ids
// start at 1000 and 2000 so each result has its own.
QList<LQSearchItemData> twoHundredResults() {
    QList<LQSearchItemData> products;
    for (int i = 0; i < 200; ++i)
        products << LQSearchItemData(QJsonObject{{"category", i % 3 ? "product" : "deal"},
                                                 {"hash_id", QStringLiteral("hd%1").arg(1000 + i)},
                                                 {"product_id", QString::number(2000 + i)},
                                                 {"short_name", QStringLiteral("水漾玻尿酸补水面膜 第%1款").arg(i)},
                                                 {"image", pictureUrl(i)},
                                                 {"discounted_price", "89.00"},
                                                 {"original_price", "199.00"},
                                                 {"discount", "4.5"}});
    return products;
}

// Caches the four pictures at 125×125, the frame both benches give the picture views.
void cachePictures() {
    QStringList urls;
    for (int k = 0; k < 4; ++k) urls << pictureUrl(k);
    TableScroll::cachePictures(urls, QSize(125, 125));
}

// The baseline: the same two cards' views made once per row view, only their texts and
// pictures set again.
class RefillCell : public TableViewCell {
public:
    // Two cards per row view, at x = 10 and x = 165, each 145 wide; label 0 is the name (y 135, 35
    // high, size 14) and labels 1 to 3 sit at y 170, 20 high, in size 12.
    RefillCell() : TableViewCell(Style::Default, QStringLiteral("refill")) {
        for (int side = 0; side < 2; ++side) {
            const qreal x = side ? 165 : 10;
            auto *card = new ImageView(contentView());
            View::setFrame(card, QRectF(x, 10, 145, 195));
            m_picture[side] = new ImageView(card);
            View::setFrame(m_picture[side], QRectF(10, 0, 125, 125));
            for (int k = 0; k < 4; ++k) {
                m_labels[side][k] = new Label(card);
                View::setFrame(m_labels[side][k], QRectF(10, k == 0 ? 135 : 170, 60, k == 0 ? 35 : 20));
                m_labels[side][k]->setFont(Fonts::system(k == 0 ? 14 : 12));
            }
        }
    }
    // Side 0 is the left card and side 1 the right; only the picture and the four texts change,
    // and no view is made.
    void fill(int side, const LQSearchItemData &product) {
        LQNetworking::setImageWithURLString(m_picture[side], product.image());
        m_labels[side][0]->setText(product.product_name());
        m_labels[side][1]->setText(Additions::toDisplayMoneyYuan(product.discounted_price()));
        m_labels[side][2]->setText(Additions::toDisplayMoneyYuan(product.original_price()));
        m_labels[side][3]->setText(QStringLiteral("%1折").arg(product.discount()));
    }

private:
    ImageView *m_picture[2];
    // Indexed [side][k], with k = 0 name, 1 discounted price, 2 original price and 3 discount.
    Label *m_labels[2][4];
};

class RefillRows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit RefillRows(const QList<LQSearchItemData> &products) : m_products(products) {}
    // Two products per row, rounded up: 200 give 100 rows and 201 would give 101.
    int numberOfRowsInSection(TableView *, int) override { return int((m_products.size() + 1) / 2); }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return CustomSearchView::kRowHeight; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        // The identifier matches the constructor's, so any view handed back here is a RefillCell;
        // a new one is made only when none is free.
        auto *cell = static_cast<RefillCell *>(table->dequeueReusableCell(QStringLiteral("refill")));
        if (!cell) cell = new RefillCell;
        // With an odd count, the last row's right side is past the end and is not filled.
        for (int side = 0; side < 2; ++side)
            if (2 * path.row + side < m_products.size()) cell->fill(side, m_products.at(2 * path.row + side));
        return cell;
    }

private:
    QList<LQSearchItemData> m_products;
};

// The result view as the list screen drives it, all ten pages held (target: at most twice the
// re-filled rows).
void BM_ScrollSearchResults(benchmark::State &state) {
    // Runs before the view is built, so no row waits on a picture.
    cachePictures();
    const QList<LQSearchItemData> products = twoHundredResults();
    CustomSearchView view(QRectF(0, 0, 320, 457), 2);
    // The view keeps the list's address, and products is declared before view, so it outlives it.
    view.setDataarray(&products);
    view.setM_curRow(10);
    view.setM_totalRow(10);
    // Loaded once, so each iteration is only the scroll.
    view.m_tableview()->reloadData();
    for (auto _ : Instructions::counted(state)) TableScroll::scrollThrough(view.m_tableview());
}
BENCHMARK(BM_ScrollSearchResults);

void BM_ScrollRefilledRows(benchmark::State &state) {
    cachePictures();
    // Declared before the table, which holds it as data source and delegate, so it outlives the
    // table.
    RefillRows rows(twoHundredResults());
    TableView table(TableView::Style::Plain);
    // The same 320×457 frame as the result view, so both show the same rows at a time.
    View::setFrame(&table, QRectF(0, 0, 320, 457));
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    for (auto _ : Instructions::counted(state)) TableScroll::scrollThrough(&table);
}
BENCHMARK(BM_ScrollRefilledRows);

}  // namespace

int main(int argc, char **argv) {
    // Printed last: the result view's instructions per scroll over the re-filled rows', with a
    // target of at most 2.
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_ScrollSearchResults", "BM_ScrollRefilledRows", "search results scrolled", 2}});
}
