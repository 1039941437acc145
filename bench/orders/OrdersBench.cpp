// A page of 20 orders parsed, modelled and judged beside a bare parse of the same bytes, and a
// list of 100 order cards scrolled top to bottom beside plain text rows of the same heights.
#include "support/Answers.h"
#include "support/BenchApp.h"
#include "support/TableScroll.h"
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QImage>
#include <QJsonObject>

#include "api/LQNetworkingImageView.h"
#include "models/LQ_OrderListData.h"
#include "orders/LQUserOderView.h"
#include "orders/OrderStatus.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

QJsonObject orderJson(int i) {
    QJsonArray lines;
    // Order i gets 1 + i % 3 lines, so orders 0, 1, 2 and 3 carry one, two, three and one lines.
    // Each line repeats its order's id. A line's sub_status is "0" only when (i + k) % 4 == 0, for
    // example order 3's second line.
    for (int k = 0; k < 1 + i % 3; ++k)
        lines.append(QJsonObject{{"order_id", QString::number(9000000 + i)},
                                 {"image", QStringLiteral("http://127.0.0.1:1/img/deal_%1_300x300.png").arg(k)},
                                 {"deal_hash_id", QStringLiteral("hd%1").arg(1000 + k)},
                                 {"deal_price", "89.00"},
                                 {"quantity", QString::number(1 + k)},
                                 {"attribute_selections", k % 2 ? "标准装" : ""},
                                 {"sub_status", (i + k) % 4 == 0 ? "0" : "1"},
                                 {"ext", QJsonObject()},
                                 {"product_id", QString::number(2000 + k)},
                                 {"deal_short_name", QStringLiteral("水漾玻尿酸补水面膜 %1").arg(k)},
                                 {"is_b2c_item", "0"}});
    QJsonObject order{{"order_id", QString::number(9000000 + i)},
                      {"status", QString::number(i % 8)},
                      {"payment_method", i % 3 == 0 ? "COD" : "AlipayMobileApp"},
                      {"payment_status", i % 2 ? "paid" : "unpaid"},
                      {"creation_time", QString::number(1796976000 - i * 3600)},
                      {"total_price", "237.00"},
                      {"item_details", lines}};
    // Only odd orders get a shipping object, so half the orders parse without that key.
    if (i % 2) order.insert("shipping", QJsonObject{{"logistic_name", "顺丰速运"}});
    return order;
}

// The rows sit under "data" beside the page fields and the "result" envelope, which is the path
// BM_ParseModelEvaluate reads back with value("data").
QByteArray ordersAnswer(int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) rows.append(orderJson(i));
    const QJsonObject data{{"rows", rows}, {"pageNumber", "1"}, {"pageCount", "5"}, {"rowCount", "100"}};
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

// The static local builds the bytes once, on the first call, so building them stays outside every
// timed loop and both benchmarks parse exactly the same bytes.
const QByteArray &page20() {
    static const QByteArray bytes = ordersAnswer(20);
    return bytes;
}

void BM_BareParse(benchmark::State &state) { Answers::bareParse(state, page20()); }
BENCHMARK(BM_BareParse);

// Parse, model and judge every order as the list does (target: at most 1.3 times the bare parse).
void BM_ParseModelEvaluate(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        // The parse sits inside the loop, so each pass pays for the bare parse plus the model and
        // the judging, which is what the 1.3 ratio compares.
        const LQ_OrderListData list(QJsonDocument::fromJson(page20()).object().value("data"));
        int buttons = 0;
        for (const LQ_OrderItemData &order : list.rows()) {
            const OrderStatus::Look look = OrderStatus::judge(order);
            // DoNotOptimize keeps the judged look and the button count from being dropped as
            // unused.
            benchmark::DoNotOptimize(look);
            const int code = OrderStatus::code(order);
            // The && chain runs isConfirmable and hasLineToConfirm only for codes 3 and 4.
            if ((code == 3 || code == 4) && OrderStatus::isConfirmable(order) && OrderStatus::hasLineToConfirm(order))
                ++buttons;
        }
        benchmark::DoNotOptimize(buttons);
    }
}
BENCHMARK(BM_ParseModelEvaluate);

// With 1 + i % 3 lines per order, the 100 orders hold 34 one-line, 33 two-line and 33 three-line
// orders, 199 lines in all.
LQOrderList hundredOrders() {
    LQOrderList list;
    const LQ_OrderListData data(QJsonDocument::fromJson(ordersAnswer(100)).object().value("data"));
    list.orders = data.rows();
    list.currentPage = 5;
    list.totalGoodsPages = 5;
    return list;
}

void scrollOrderCards(benchmark::State &state, bool painted) {
    // Scrolling through a list already seen once: its pictures are in the memory cache.
    QStringList urls;
    // These are the three picture addresses orderJson uses, k = 0..2. No order has more than three
    // lines, so they cover every picture in the list.
    for (int k = 0; k < 3; ++k) urls << QStringLiteral("http://127.0.0.1:1/img/deal_%1_300x300.png").arg(k);
    TableScroll::cachePictures(urls, QSize(120, 120));
    LQUserOderView view(QRectF(0, 0, 320, 414));
    view.setOrderListArray(hundredOrders());
    // The reload and the canvas happen before the timed loop, so only the scroll itself is
    // measured.
    view.reloadOrderTableView(100);
    QImage canvas = TableScroll::screenCanvas(414);
    // A null canvas makes the unpainted variant scroll without drawing.
    for (auto _ : Instructions::counted(state)) TableScroll::scrollThrough(view.orderTableView(), painted ? &canvas : nullptr);
    // The counter is read after the last pass and reports the cells still live at the end.
    state.counters["cells"] = double(view.orderTableView()->liveCellCount());
}

void BM_ScrollOrderCards(benchmark::State &state) { scrollOrderCards(state, false); }
BENCHMARK(BM_ScrollOrderCards);
void BM_ScrollOrderCardsPainted(benchmark::State &state) { scrollOrderCards(state, true); }
BENCHMARK(BM_ScrollOrderCardsPainted);

// The same sections and row heights with a plain text row each (target: the cards at most twice this).
class PlainRows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit PlainRows(const LQOrderList &list) : m_list(list) {}
    int numberOfSectionsInTableView(TableView *) override { return int(m_list.orders.size()); }
    int numberOfRowsInSection(TableView *, int section) override {
        // Each order's section has one row per line plus two more, so a three-line order has five
        // rows.
        return int(m_list.orders.at(section).item_details().size()) + 2;
    }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("plain"));
        // dequeueReusableCell can return null. A new cell gets the same "plain" identifier so
        // later dequeues can hand it back.
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("plain"));
        cell->textLabel()->setText(QStringLiteral("订单 %1 行 %2").arg(path.section).arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &path) override {
        // The table argument is unused by numberOfRowsInSection, so null is passed. A two-line
        // order gives rows of 29, 81, 81 and 42.
        const int lines = numberOfRowsInSection(nullptr, path.section) - 2;
        return path.row == 0 ? 29 : path.row <= lines ? 81 : 42;
    }

private:
    LQOrderList m_list;
};

void scrollPlainRows(benchmark::State &state, bool painted) {
    TableView table(TableView::Style::Grouped);
    View::setFrame(&table, QRectF(0, 10, 320, 414));
    PlainRows rows(hundredOrders());
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    QImage canvas = TableScroll::screenCanvas(414);
    for (auto _ : Instructions::counted(state)) TableScroll::scrollThrough(&table, painted ? &canvas : nullptr);
}

void BM_ScrollPlainRows(benchmark::State &state) { scrollPlainRows(state, false); }
BENCHMARK(BM_ScrollPlainRows);
// The same scroll painted (target: the cards at most twice this too).
void BM_ScrollPlainRowsPainted(benchmark::State &state) { scrollPlainRows(state, true); }
BENCHMARK(BM_ScrollPlainRowsPainted);

}  // namespace

int main(int argc, char **argv) {
    // Each entry pairs a benchmark with the one it is measured against, a label and the allowed
    // ratio taken from the targets above.
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_ParseModelEvaluate", "BM_BareParse", "orders page parse and model", 1.3},
                                {"BM_ScrollOrderCards", "BM_ScrollPlainRows", "order cards scrolled", 2},
                                {"BM_ScrollOrderCardsPainted", "BM_ScrollPlainRowsPainted", "order cards scrolled and painted", 2}});
}
