// The cart answer of 200 lines: parsed, modelled and turned into the table's rows, kinds,
// heights and totals beside a bare parse of the same bytes (target: at most 1.5 times), and the
// screen's whole redraw with the cells in view, reported against a 16 ms frame.
#include "support/BenchApp.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/LanQiShopCarViewController.h"
#include "checkout/ShopCarTable.h"
#include "models/LQ_CartData.h"
#include "platform/TextNumbers.h"

namespace {

// Quantities run 1 to 4. Prices are 9.9 plus (i*37 % 300); for example, i = 1 gives 46.90. Lines
// with i % 50 == 49 are zero-priced redeem lines, four of them in 200 (49, 99, 149, 199). Every
// third line is a product with no deal hash, and every fifth has no purchase limit.
QByteArray cartAnswer(int lines) {
    QJsonArray cart;
    for (int i = 0; i < lines; ++i) {
        const int quantity = 1 + i % 4;
        const QString price = QString::number(9.9 + (i * 37 % 300), 'f', 2);
        cart.append(QJsonObject{
            {"order_id", ""},
            {"sku_no", QStringLiteral("SKU%1").arg(i)},
            {"deal_hash_id", i % 3 == 0 ? QString() : QStringLiteral("hd%1").arg(i)},
            {"product_id", QString::number(2000 + i)},
            {"item_price", i % 50 == 49 ? QStringLiteral("0") : price},
            {"quantity", QString::number(quantity)},
            {"item_short_name", QStringLiteral("水漾玻尿酸补水面膜 %1 片装").arg(i % 12 + 1)},
            {"item_category", i % 50 == 49 ? "redeem" : (i % 3 == 0 ? "product" : "deal")},
            {"attribute", i % 2 ? QStringLiteral("标准装") : QString()},
            {"user_purchase_limit", i % 5 ? "5" : ""},
            {"item_key", QStringLiteral("k_%1").arg(i)},
            {"image", QStringLiteral("http://127.0.0.1:1/img/deal_%1_300x300.png").arg(i)},
            {"item_total_amount", price},
        });
    }
    // Three recommended deals, all with an empty image.
    QJsonArray recommendations;
    for (int i = 0; i < 3; ++i)
        recommendations.append(QJsonObject{{"hash_id", QStringLiteral("hd9%1").arg(i)},
                                           {"product_name", QStringLiteral("推荐商品 %1").arg(i)},
                                           {"discounted_price", "59.00"},
                                           {"original_price", "129.00"},
                                           {"type", "deal"},
                                           {"image", ""}});
    // A non-empty activity_content and one gift group make shapeOf take both its notice path and
    // its exchange path.
    const QJsonObject data{{"cart", cart},
                           {"cart_tips", ""},
                           {"total_items_amount", "12345.60"},
                           {"total_quantity", "500"},
                           {"activity_content", "双十二全场满199减30，满299再送玫瑰纯露旅行装"},
                           {"gift_items", QJsonArray{QJsonObject{{"title", "加9.9元换购"}, {"deals", QJsonArray{}}}}},
                           {"recommendation_product", recommendations}};
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

// Built once and shared, so the bare parse and the model path parse the very same bytes.
const QByteArray &answer200() {
    static const QByteArray bytes = cartAnswer(200);
    return bytes;
}

void BM_BareParse(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        QJsonDocument document = QJsonDocument::fromJson(answer200());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_BareParse);

// What the table knows of an answer before any view.
struct Shape {
    // Row count of the product section, including the notice and exchange rows.
    int rows = 0;
    // Rows of kind Product only.
    int products = 0;
    // Sum of every row height plus the footer.
    qreal height = 0;
    ShopCarTable::Totals totals;
};

// Parses and models the answer, then walks every row of the product section as the table would.
// Notice and exchange rows take their own heights; every other row maps to an item index. Rows
// past the last item get a null item for their height. Totals are taken last, from the quantities
// seeded here.
Shape shapeOf(const QByteArray &answer) {
    const LQ_CartData data(QJsonDocument::fromJson(answer).object().value("data"));
    QList<LQ_CartShowProductData> items = data.carts();
    // The temporary quantity is seeded from the answer's quantity text, so the totals below start
    // from it.
    for (LQ_CartShowProductData &item : items) item.setTmpQuantity(TextNumbers::intValue(item.quantity()));
    const QString notice = data.activity_content();
    const bool showNotice = !notice.isEmpty();
    const bool gifts = !data.gift_items().isEmpty();
    Shape shape;
    shape.rows = ShopCarTable::rowsInProductSection(int(items.size()), showNotice, gifts);
    for (int row = 0; row < shape.rows; ++row) {
        const int kind = ShopCarTable::kindOfRow(row, showNotice, int(items.size()));
        if (kind == ShopCarTable::Notice) {
            shape.height += ShopCarTable::noticeRowHeight(notice);
            continue;
        }
        if (kind == ShopCarTable::Exchange) {
            shape.height += ShopCarTable::kExchangeRowHeight;
            continue;
        }
        const int index = ShopCarTable::itemIndexOfRow(row, showNotice);
        // The comparison's bool adds 1 for each Product row.
        shape.products += kind == ShopCarTable::Product;
        shape.height += ShopCarTable::productRowHeight(index < items.size() ? &items[index] : nullptr);
    }
    // One footer per section, sized by whether gifts are shown.
    shape.height += ShopCarTable::footerHeight(gifts);
    shape.totals = ShopCarTable::totalsOf(items);
    return shape;
}

void BM_ParseModelRowsHeightsTotals(benchmark::State &state) {
    for (auto _ : Instructions::counted(state)) {
        Shape shape = shapeOf(answer200());
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_ParseModelRowsHeightsTotals);

// The screen's redraw from the parsed answer: navigation buttons, strip, lists and the table
// with its cells in view, as every answer does.
void BM_Redraw(benchmark::State &state) {
    // Sized to 320 by 455 and loaded once, with the answer parsed before the loop. The
    // QElapsedTimer covers only the update and the read of the visible cells.
    LanQiShopCarViewController screen;
    screen.resize(320, 455);
    screen.loadViewIfNeeded();
    const LQ_CartData data(QJsonDocument::fromJson(answer200()).object().value("data"));
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        timer.start();
        screen.updateShopcartViewWithData(data);
        benchmark::DoNotOptimize(screen.m_tableView()->visibleCells().size());
        nanoseconds += timer.nsecsElapsed();
    }
    // Guards against zero iterations. shareOf16msFrame is the mean redraw time over one 16 ms
    // frame; for example, 4 ms gives 0.25.
    const double ms = state.iterations() ? nanoseconds / 1e6 / double(state.iterations()) : 0;
    state.counters["visibleCells"] = double(screen.m_tableView()->visibleCells().size());
    state.counters["msPerRedraw"] = ms;
    state.counters["shareOf16msFrame"] = ms / 16.0;
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace

// Pairs the model path with the bare parse at the 1.5 target; the redraw reports only its own
// counters.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_ParseModelRowsHeightsTotals", "BM_BareParse", "cart answer to rows, heights and totals", 1.5}});
}
