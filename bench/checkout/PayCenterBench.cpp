// Rebuilding the pay centre from a large confirmation (20 orders of 5 item lines), with every
// row height and section header the table asks for, beside a bare baseline: the same bytes
// parsed and one width measured per item line (its shown text) (target: at most 1.5 times the baseline).
#include "support/BenchApp.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/PayCenterRules.h"
#include "platform/Fonts.h"

namespace {

// Builds a confirmation of `orders` carts of `lines` items each. Item names are numbered
// o*lines+l, so every line is distinct, and odd lines carry an attribute. Cart groups cycle
// through product, product_single and media; even carts get a 10.00 discount; carts 1, 5, 9 and so
// on get a promo card. Each cart_key also gets its own entry in cart_summary.
QByteArray confirmation(int orders, int lines) {
    QJsonArray carts;
    QJsonObject summary{{"total_amount", "3960.00"}, {"total_delivery_fee", "0.00"}, {"delivery_fee_reduction", "0.00"},
                        {"balance", "52.50"},        {"show_cod", "1"}};
    for (int o = 0; o < orders; ++o) {
        QJsonArray items;
        for (int l = 0; l < lines; ++l)
            items.append(QJsonObject{{"item_short_name", QStringLiteral("水漾玻尿酸补水面膜 %1 号").arg(o * lines + l)},
                                     {"attribute", l % 2 ? QStringLiteral("10片装 加量版") : QString()},
                                     {"item_price", "39.60"},
                                     {"quantity", "1"}});
        const QString key = QStringLiteral("cart_%1").arg(o);
        carts.append(QJsonObject{{"cart_key", key},
                                 {"group", o % 3 == 2 ? "media" : o % 3 == 1 ? "product_single" : "product"},
                                 {"order_discount_price", o % 2 ? "0.00" : "10.00"},
                                 {"promo_card_effect_params", o % 4 == 1 ? "20" : "0"},
                                 {"promo_cardno", o % 4 == 1 ? "LQ1" : ""},
                                 {"delivery_fee", "5.00"},
                                 {"delivery_fee_reduction", "5.00"},
                                 {"shipping_system_name", "蓝琪自营"},
                                 {"item_details", items}});
        summary.insert(key, QJsonObject{{"total_amount", "198.00"}});
    }
    const QJsonObject data{
        {"cart", carts},
        {"cart_summary", summary},
        {"address", QJsonObject{{"address_id", "6001"}, {"address", "上海-上海市-浦东新区 世纪大道100号"},
                                {"receiver_name", "王小琪"}, {"mobile", "13800138000"}}},
        {"payment_gateway_list",
         QJsonArray{QJsonObject{{"id", "COD"}, {"name", "货到付款"}, {"description", "送货上门后再付款"}},
                    QJsonObject{{"id", "AlipayMobileApp"}, {"name", "支付宝客户端支付"}, {"description", "推荐"}},
                    QJsonObject{{"id", "AlipayMobileWap"}, {"name", "支付宝网页支付"}, {"description", "无需客户端"}}}}};
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

// Built once and shared, so the rebuild and its baseline parse the very same bytes.
const QByteArray &answer() {
    static const QByteArray bytes = confirmation(20, 5);
    return bytes;
}

// The baseline parses the same bytes and measures one width per item line. With the answer's 20
// orders of 5 lines that is 100 horizontalAdvance calls per iteration, on the text PayCenterRules
// gives for each line.
void BM_BareParseAndMeasure(benchmark::State &state) {
    const QFontMetrics metrics(Fonts::named(QStringLiteral("Helvetica"), 13));
    for (auto _ : Instructions::counted(state)) {
        const QJsonDocument document = QJsonDocument::fromJson(answer());
        int width = 0;
        for (const QJsonValue &cart : document.object().value("data").toObject().value("cart").toArray())
            for (const QJsonValue &item : cart.toObject().value("item_details").toArray()) {
                const QJsonObject line = item.toObject();
                width += metrics.horizontalAdvance(PayCenterRules::itemLineText(
                    line.value("item_short_name").toString(), line.value("attribute").toString()));
            }
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_BareParseAndMeasure);

// The screen's rebuild: state, every row height and section header, the rows in view.
void BM_RebuildWithHeightsAndHeaders(benchmark::State &state) {
    // Sized to 320 by 504 and loaded once before timing. Each iteration then parses the answer
    // afresh and updates the same screen.
    LanQiPayCenterViewController screen;
    screen.resize(320, 504);
    screen.loadViewIfNeeded();
    for (auto _ : Instructions::counted(state)) {
        const QJsonDocument document = QJsonDocument::fromJson(answer());
        screen.updatePaycenterByCartConfirmData(LQ_CartConfirmData(document.object().value("data")));
        benchmark::DoNotOptimize(screen.m_tableView()->contentSize().height());
        // Objects the update queues for deletion are deleted inside the timed iteration that
        // created them, so that cost is not carried into the next iteration.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The section count after the last rebuild, for checking that the table took the whole answer.
    state.counters["sections"] = screen.m_tableView()->numberOfSections();
}
BENCHMARK(BM_RebuildWithHeightsAndHeaders);

}  // namespace

// Pairs the rebuild with its parse-and-measure baseline at the 1.5 target.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, {}, {},
                               {{"BM_RebuildWithHeightsAndHeaders", "BM_BareParseAndMeasure", "pay centre rebuild", 1.5}});
}
