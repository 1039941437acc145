/*
 * Stores a like value per product id in one property-list dictionary in the documents folder.
 * Every lookup rereads the whole file, and every change rereads it, sets one key and rewrites it,
 * so nothing is cached between calls.
 */
#include "products/FavouritesFile.h"

#include <QVariantMap>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

namespace FavouritesFile {

namespace {
QVariantMap read() {
    const std::optional<QVariant> root = PropertyList::readFile(path());
    return root ? root->toMap() : QVariantMap();
}
}  // namespace

QString path() { return AppPaths::documents() + QStringLiteral("/isFav.txt"); }

QString isLiked(const QString &productId) {
    const QVariantMap entries = read();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.key() == productId) return it.value().toString();
    return {};
}

void changeLike(const QString &productId, const QString &type) {
    QVariantMap entries = read();
    entries.insert(productId, type);
    PropertyList::writeFile(path(), entries, false);
}

bool countsAsLiked(bool loggedIn, const QString &productId, const QString &isFav) {
    if (!loggedIn) return false;
    const QString entry = isLiked(productId);
    if (entry == QLatin1String("1")) return true;
    // Any other entry, "0" included, overrides isFav; only with no entry does isFav decide, so an
    // empty isFav counts as liked.
    if (!entry.isEmpty()) return false;
    return isFav != QLatin1String("0");
}

}  // namespace FavouritesFile
