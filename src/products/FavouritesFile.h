#pragma once

#include <QString>

// "isFav.txt" in the documents folder: the like state per product id ("1" liked, "0" not),
// one property-list dictionary, written whole after each change.
namespace FavouritesFile {

QString path();
// The value for the product id, or the empty text when the file holds none.
QString isLiked(const QString &productId);
// Sets the entry (every key equal to the id as text, or a new key).
void changeLike(const QString &productId, const QString &type);
// Liked only for a logged-in user: the file's "1", or no entry and is_fav not "0".
bool countsAsLiked(bool loggedIn, const QString &productId, const QString &isFav);

}  // namespace FavouritesFile
