#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "shell/PositioningKit.h"

// The last position fix of the process, the "gpsing" flag and the current city (kept in the
// environment's process values).
class PositioningManager {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Coordinate &) const = default;
    };

    PositioningManager() = delete;
    static void setMyCoordinate(const Coordinate &coordinate);
    static Coordinate myCoordinate();  // (0, 0) until the first fix
    static void setGpsing(bool gpsing);
    static bool isGpsing();
    // Stores a non-empty name less its last character ("上海市" gives "上海").
    static void setCurrentCity(const QString &city);
    // The stored city; with none, "北京" is stored and answered.
    static QString currentCity();
};

// Told when a fix is ready.
class getCurPosition {
public:
    virtual ~getCurPosition() = default;
    virtual void getposition() = 0;
};

// One position fix per ToPosition: from Qt Positioning where the desktop offers a source,
// else from the "positionCity" setting (a city the user named stands for a fix at the city,
// with no coordinate). No fix shows the "定位失败" alert and tells the delegate nothing.
class FastPositioning : public QObject {
    Q_OBJECT
public:
    explicit FastPositioning(QObject *parent = nullptr);
    ~FastPositioning() override;

    void setDelegated(getCurPosition *delegate);
    getCurPosition *delegated() const;
    // The source to ask instead of the desktop's default one (tests); null for none.
    void setSource(std::unique_ptr<PositionSource> source);

    void ToPosition();
    void fastPositioning();

private:
    void positionUpdated(double latitude, double longitude);
    void failed();
    void stopUpdates();

    QPointer<QObject> m_delegateObject;
    getCurPosition *m_delegate = nullptr;
    std::unique_ptr<PositionSource> m_locationManager;
    bool m_sourceChosen = false;
};

// The reverse geocoder: a coordinate to its placemark's administrative area, answered on a later
// pass of the event loop. A desktop has no map service: the city named in the "positionCity"
// setting is the placemark of every fix, and without one every lookup fails. Deleting the
// geocoder cancels its lookup.
class ReverseGeocoder : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &administrativeArea)>;
    explicit ReverseGeocoder(QObject *parent = nullptr) : QObject(parent) {}
    void reverseGeocode(const PositioningManager::Coordinate &coordinate, Done done);
};
