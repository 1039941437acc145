// Position fixes over Qt Positioning: the module behind shell/PositioningKit.h.
#include <QGeoPositionInfoSource>

#include "shell/PositioningKit.h"

namespace {

class GeoSource : public PositionSource {
public:
    // Takes sole ownership of the source: clearing its Qt parent leaves the unique_ptr as its only
    // owner, so it is deleted once, with this object, which also ends both connections made below.
    explicit GeoSource(QGeoPositionInfoSource *source) : m_source(source) {
        m_source->setParent(nullptr);
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        // Copies: a callback may stop the source, which lets the callbacks go.
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, [this](const QGeoPositionInfo &info) {
            // The callback is copied before it is called, so a stop() inside it can clear m_fixed
            // without destroying the function that is running.
            if (Fixed fixed = m_fixed) fixed(info.coordinate().latitude(), info.coordinate().longitude());
        });
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, [this] {
            if (Failed failed = m_failed) failed();
        });
    }
    // The callbacks are stored before updates start, so the first position or error already finds
    // them.
    void start(Fixed fixed, Failed failed) override {
        m_fixed = std::move(fixed);
        m_failed = std::move(failed);
        m_source->startUpdates();
    }
    // Updates stop first and the callbacks are cleared after, so a later signal finds empty
    // callbacks and calls nothing.
    void stop() override {
        m_source->stopUpdates();
        m_fixed = nullptr;
        m_failed = nullptr;
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> m_source;
    Fixed m_fixed;
    Failed m_failed;
};

}  // namespace

class GeoPositioningKit : public QObject, public PositioningKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PositioningKit_iid)
    Q_INTERFACES(PositioningKit)
public:
    std::unique_ptr<PositionSource> createDefaultSource() override {
        return adopt(QGeoPositionInfoSource::createDefaultSource(nullptr));
    }
    // A null source gives no PositionSource, for example when createDefaultSource finds no
    // positioning backend.
    std::unique_ptr<PositionSource> adopt(QGeoPositionInfoSource *source) override {
        if (!source) return nullptr;
        return std::make_unique<GeoSource>(source);
    }
};

#include "PositioningModule.moc"
