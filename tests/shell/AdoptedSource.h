#pragma once

#include <QGeoPositionInfoSource>
#include <memory>

#include "platform/Modules.h"
#include "shell/PositioningKit.h"

// A test's own Qt source through the positioning module, as the client's default one comes.
inline std::unique_ptr<PositionSource> adopted(QGeoPositionInfoSource *source) {
    auto *kit = Modules::load<PositioningKit>(QStringLiteral("lanqi_positioning"));
    return kit ? kit->adopt(source) : nullptr;
}
