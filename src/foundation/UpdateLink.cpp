/*
 * Vets update addresses: https anywhere, http only to this machine, nothing else.
 */
#include "foundation/UpdateLink.h"

#include <QHostAddress>

namespace UpdateLink {

bool mayOpen(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

}  // namespace UpdateLink
