#pragma once

#include <QtPlugin>
#include <functional>
#include <memory>

class QGeoPositionInfoSource;

// The desktop's position service is Qt Positioning, in a module of its own (lanqi_positioning),
// loaded with the first fix asked for, so that a start does not map it. These are all the client
// and the module know of each other.

// A source of position fixes.
class PositionSource {
public:
    using Fixed = std::function<void(double latitude, double longitude)>;
    using Failed = std::function<void()>;
    virtual ~PositionSource() = default;
    // Each fix and failure goes to the callbacks, on the caller's thread, until stop().
    virtual void start(Fixed fixed, Failed failed) = 0;
    virtual void stop() = 0;
};

class PositioningKit {
public:
    virtual ~PositioningKit() = default;
    // The desktop's default source, by any method; null when the desktop has none.
    virtual std::unique_ptr<PositionSource> createDefaultSource() = 0;
    // A source over the given one, which it takes over (tests give their own).
    virtual std::unique_ptr<PositionSource> adopt(QGeoPositionInfoSource *source) = 0;
};

#define PositioningKit_iid "lanqi.PositioningKit/1"
Q_DECLARE_INTERFACE(PositioningKit, PositioningKit_iid)
