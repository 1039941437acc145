#pragma once

#include <QByteArray>

// One entry per parser of outside input: the body of its libFuzzer harness and of the test
// that replays its corpus. None may crash, hang or leak on any bytes. The targets that touch
// files work in the current app container (AppPaths::root()).
namespace FuzzTargets {

// The defaults' XML property-list reader.
void propertyList(const QByteArray &bytes);
// The response cache's entry file, and its index "cacheInfo.plist" read by a new cache.
void urlCacheEntry(const QByteArray &bytes);
void urlCacheIndex(const QByteArray &bytes);
// The picture cache's index "imageFileCache.dat" read by a new file cache.
void imageFileIndex(const QByteArray &bytes);
// A value file of the picture cache, as its entry reads it back.
void imageFileValue(const QByteArray &bytes);
// An Alipay return URL, and the bytes as the signed result text of a return.
void alipayReturn(const QByteArray &bytes);
// A deep link as the router reads it, and the bytes as a path, a query and a push page code.
void deepLink(const QByteArray &bytes);
// A push payload (JSON) as a second start hands it over.
void pushPayload(const QByteArray &bytes);
// One line of the single-instance channel.
void instanceMessage(const QByteArray &bytes);
// An amount as text, and a cart confirmation (JSON) through the pay centre's money rules.
void moneyRules(const QByteArray &bytes);

}  // namespace FuzzTargets
