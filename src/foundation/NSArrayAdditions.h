#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <cstdint>
#include <optional>

// Bounds-checked element access used wherever a list is read. The index is unsigned on
// purpose: a negative index converted to it is always out of range.
namespace OverrideObjectAtIndex {

// The element at index, or none (an empty optional) when index is not below the count.
template <typename T>
std::optional<T> objectAt(const QList<T> &array, std::uint64_t index) {
    if (index >= std::uint64_t(array.size()))
        return std::nullopt;
    return array.at(qsizetype(index));
}

// For decoded JSON arrays, none is QJsonValue::Undefined.
inline QJsonValue objectAt(const QJsonArray &array, std::uint64_t index) {
    if (index >= std::uint64_t(array.size()))
        return QJsonValue(QJsonValue::Undefined);
    return array.at(qsizetype(index));
}

}  // namespace OverrideObjectAtIndex
