/*
 * Saves and loads the mall filter as a property-list file. writeFilter accepts only an object or
 * an array with no null anywhere inside. It then creates the documents folder and writes the file.
 * readFilter parses the file and turns its root into a map.
 */
#include "views/MallFilterFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

namespace {

// Property lists have no null: such a value cannot be stored.
bool storable(const QJsonValue &value) {
    // The check recurses through arrays and objects. For example, {"a": [1, null]} fails at the
    // inner null.
    if (value.isNull() || value.isUndefined()) return false;
    if (value.isArray()) {
        for (const QJsonValue &entry : value.toArray())
            if (!storable(entry)) return false;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!storable(it.value())) return false;
    }
    return true;
}

}  // namespace

namespace MallFilterFile {

QString path() { return QDir(AppPaths::documents()).filePath(QStringLiteral("filter.txt")); }

bool writeFilter(const QJsonValue &filter) {
    if (!(filter.isObject() || filter.isArray()) || !storable(filter)) return false;
    QDir().mkpath(AppPaths::documents());
    // toVariant turns the JSON tree into Qt variants for the property-list writer.
    return PropertyList::writeFile(path(), filter.toVariant(), false);
}

QVariantMap readFilter() {
    const std::optional<QVariant> root = PropertyList::readFile(path());
    // A root that is not a dictionary, for example an array, converts to an empty map.
    return root ? root->toMap() : QVariantMap();
}

}  // namespace MallFilterFile
