#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// The words a row draws about a value of an answer. A value the shop left out (absent, null,
// blank, and "0" for a date) or one no shop can mean draws nothing: no "0", no lone "折", no
// first of 1970.
namespace ShownValues {

// "%1折" for a discount on the scale of ten (6.7 reads 6.7折); nothing otherwise, and nothing
// for a rate of 0.
QString discount(const QString &value);
// The rate a discount draws; none where discount() draws nothing.
std::optional<double> discountRate(const QString &value);
// "%1人已经购买" for a whole count of buyers; nothing otherwise.
QString buyers(const QString &count);
// A price as the rows write it ("89", "199.5"), with "元" after it; nothing for a blank.
QString money(const QString &price);
QString moneyYuan(const QString &price);
// The seconds since 1970 a date or time of an answer names; none for a blank, "0", a second
// before 2000 (no moment) or a value that is not a time.
std::optional<qint64> seconds(const QJsonValue &value);

}  // namespace ShownValues
