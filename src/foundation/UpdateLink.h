#pragma once

#include <QUrl>

// The address an update answer names, as every update road hands it to the desktop.
namespace UpdateLink {

// Whether the address may be opened: https to any host, http only to this machine. Files,
// other schemes and plain http elsewhere are never opened.
bool mayOpen(const QUrl &url);

}  // namespace UpdateLink
