#pragma once

#include <QStringList>

// Files are written whole through a save file: a temporary "<name>.XXXXXX" beside the store,
// renamed over it when complete. A kill during a write leaves the temporary behind; at start
// the ones of the program's own stores that are older than a minute are removed. Nothing else
// is touched, however much its name looks like one ("address.sqlite" is not a temporary).
namespace StoreTemporaries {

// Removes the stale temporaries under the app container; answers the paths removed.
QStringList removeStale(double olderThanSeconds = 60);

}  // namespace StoreTemporaries
