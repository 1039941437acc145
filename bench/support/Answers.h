#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <benchmark/benchmark.h>

#include "support/Instructions.h"

// The answers the parsing benchmarks read, and their bare baseline. homeDeals: `deals` rows of
// today's deals in the server's shape, a few sold out, some app-first, end times around the
// server time.
namespace Answers {

struct Extras {
    bool filterKeys = false;  // category, brand and function ids, which the deal list filters by
    bool emptyAds = false;    // an "ads" object without banners, as the home answer carries
};

inline QByteArray homeDeals(int deals, Extras extras = {}) {
    QJsonArray rows;
    for (int i = 0; i < deals; ++i) {
        QJsonObject row{
            {"hash_id", QStringLiteral("hd%1").arg(i)},
            {"product_name", QStringLiteral("水漾玻尿酸补水面膜 %1 片装").arg(i % 12 + 1)},
            {"image", QStringLiteral("http://127.0.0.1:1/img/deal_%1_200x200.png").arg(i)},
            {"status", i % 17 == 0 ? "2" : "1"},
            {"platform", i % 9 == 0 ? "app_first" : ""},
            {"end_time", QString::number(1797062400 + (i % 5 - 1) * 3600)},
            {"discounted_price", QString::number(9.9 + (i * 37 % 300), 'f', 2)},
            {"original_price", "399.00"},
            {"discount", QString::number(1 + i % 9)},
            {"popular", QString::number(i * 131 % 1000)},
            {"buyer_number", QString::number(i * 71 % 5000)},
            {"category", "normal"},
            {"tag", ""},
        };
        if (extras.filterKeys) {
            row.insert("category_id", QString::number(11 + i % 6));
            row.insert("brand_id", QString::number(101 + i % 10));
            row.insert("function_ids", QJsonArray{QString::number(1 + i % 6)});
        }
        rows.append(row);
    }
    QJsonObject data{{"server_current_time", "1797062400"}, {"rows", rows}, {"rowCount", QString::number(deals)},
                     {"pageNumber", "1"}, {"cart_total_quantity", "3"}};
    if (extras.emptyAds) data.insert("ads", QJsonObject{{"banner", QJsonArray{}}});
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}}).toJson();
}

// The baseline every answer benchmark stands beside: a bare parse of the same bytes.
inline void bareParse(benchmark::State &state, const QByteArray &bytes) {
    for (auto _ : Instructions::counted(state)) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
}

}  // namespace Answers
