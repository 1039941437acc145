/*
 * Keeps the process's last position fix, a gpsing flag and the current city as named process
 * values, and runs one-shot position requests. FastPositioning chooses its source on the first
 * request. It starts the source with callbacks that store the fix through PositioningManager and
 * then tell the delegate. With no source it falls back to the positionCity setting, and a failure
 * stops the source and shows an alert. ReverseGeocoder answers on a later event-loop pass from
 * that same setting.
 */
#include "shell/Positioning.h"

#include <QTimer>

#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Modules.h"
#include "platform/Settings.h"
#include "ui/AlertView.h"

namespace {

// Process-wide as on the phone, kept in the environment's process values.
const QString kLatitude = QStringLiteral("PositioningManager.latitude");
const QString kLongitude = QStringLiteral("PositioningManager.longitude");
const QString kGpsing = QStringLiteral("PositioningManager.gpsing");
const QString kCurrentCity = QStringLiteral("PositioningManager.currentCity");

}  // namespace

void PositioningManager::setMyCoordinate(const Coordinate &coordinate) {
    ProcessValues::current().setValue(kLatitude, coordinate.latitude);
    ProcessValues::current().setValue(kLongitude, coordinate.longitude);
}

PositioningManager::Coordinate PositioningManager::myCoordinate() {
    return {ProcessValues::current().value(kLatitude, 0.0).toDouble(),
            ProcessValues::current().value(kLongitude, 0.0).toDouble()};
}

void PositioningManager::setGpsing(bool gpsing) { ProcessValues::current().setValue(kGpsing, gpsing); }

bool PositioningManager::isGpsing() { return ProcessValues::current().value(kGpsing, false).toBool(); }

// Any final character is cut, not only a suffix such as 市, so passing "北京" would store "北". An
// empty name returns early and leaves the earlier city in place.
void PositioningManager::setCurrentCity(const QString &city) {
    if (city.isEmpty()) return;
    ProcessValues::current().setValue(kCurrentCity, city.left(city.size() - 1));
}

// Writing the default back means later calls find a stored value and skip this branch.
QString PositioningManager::currentCity() {
    QString city = ProcessValues::current().value(kCurrentCity).toString();
    if (city.isEmpty()) {
        city = QStringLiteral("北京");
        ProcessValues::current().setValue(kCurrentCity, city);
    }
    return city;
}

FastPositioning::FastPositioning(QObject *parent) : QObject(parent) {}

FastPositioning::~FastPositioning() { stopUpdates(); }

// Keeps the raw pointer and, when the delegate is also a QObject, a QPointer to it. The QPointer
// clears itself when that object is destroyed, which delegated() relies on.
void FastPositioning::setDelegated(getCurPosition *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

// A delegate that is not a QObject is returned as set. One that is gives null once its QPointer
// has cleared.
getCurPosition *FastPositioning::delegated() const {
    // A delegate that is a QObject is asked only while it lives.
    if (dynamic_cast<QObject *>(m_delegate) && !m_delegateObject) return nullptr;
    return m_delegate;
}

// Stopping first keeps the old source from calling back after it is replaced. Marking the source
// chosen stops fastPositioning from loading the module's default over it, even when the given
// source is null.
void FastPositioning::setSource(std::unique_ptr<PositionSource> source) {
    stopUpdates();
    m_locationManager = std::move(source);
    m_sourceChosen = true;
}

void FastPositioning::ToPosition() { fastPositioning(); }

// The source is chosen once only. The module is loaded only when the device reports a location
// service and no positionCity is set. A null kit or null default source leaves m_locationManager
// empty, and later calls do not retry.
void FastPositioning::fastPositioning() {
    if (!m_sourceChosen) {
        m_sourceChosen = true;
        // A city named in the settings stands for the fix: the desktop's source, which may never
        // answer, is not asked then.
        if (DeviceInfo::current().locationService && Settings::current().value(QStringLiteral("positionCity")).isEmpty())
            if (auto *kit = Modules::load<PositioningKit>(QStringLiteral("lanqi_positioning")))
                m_locationManager = kit->createDefaultSource();
    }
    // No coordinate is stored on this path, so myCoordinate keeps whatever it held before.
    if (!m_locationManager) {
        // No location service: a city named in the settings stands for the fix.
        const QString city = Settings::current().value(QStringLiteral("positionCity"));
        // With neither a source nor a setting, failed() has nothing to stop but shows the alert;
        // the delegate is not told.
        if (city.isEmpty()) return failed();
        PositioningManager::setCurrentCity(city);
        if (getCurPosition *delegate = delegated()) delegate->getposition();
        return;
    }
    // The source lives no longer than this object, so the callbacks may name it.
    m_locationManager->start([this](double latitude, double longitude) { positionUpdated(latitude, longitude); },
                             [this] { failed(); });
}

// Stopping before storing means a later fix from the same start is not delivered a second time.
void FastPositioning::positionUpdated(double latitude, double longitude) {
    // One fix per ToPosition.
    stopUpdates();
    PositioningManager::setMyCoordinate({latitude, longitude});
    if (getCurPosition *delegate = delegated()) delegate->getposition();
}

// The alert is made with no parent and shown without waiting for an answer.
void FastPositioning::failed() {
    stopUpdates();
    auto *alert = new AlertView(QStringLiteral("定位失败"), QStringLiteral("定位失败，请在设置中打开定位功能"), nullptr,
                                QStringLiteral("确定"));
    alert->show();
}

void FastPositioning::stopUpdates() {
    if (m_locationManager) m_locationManager->stop();
}

// The coordinate is not used. The lambda has this as its context object, so the queued call is
// dropped if the geocoder is deleted first, and done is then never called.
void ReverseGeocoder::reverseGeocode(const PositioningManager::Coordinate &, Done done) {
    QTimer::singleShot(0, this, [done = std::move(done)] {
        const QString city = Settings::current().value(QStringLiteral("positionCity"));
        done(city.isEmpty() ? std::nullopt : std::optional<QString>(city));
    });
}
