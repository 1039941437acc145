#include "shell/LQGlobal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkInformation>
#include <memory>

#include "foundation/ShellHooks.h"

namespace {
std::unique_ptr<LQGlobal> &holder() {
    static std::unique_ptr<LQGlobal> instance;
    return instance;
}
}  // namespace

LQGlobal &LQGlobal::sharedGlobal() {
    // First use is on the main thread at start-up.
    if (!holder())
        holder().reset(new LQGlobal);
    return *holder();
}

void LQGlobal::reset() {
    holder().reset();
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi);
}

LQGlobal::LQGlobal() {
    m_emailArray = {"@qq.com",      "@163.com",   "@126.com",     "@sina.com",     "@sohu.com",
                    "@hotmail.com", "@gmail.com", "@yahoo.com.cn", "@139.com"};
    NetworkStatus::setCurrentNetworkStatus(m_status);
    // The system's reachability stands in for a monitor of the retailer's host; without a
    // backend (headless) the status stays 2. Loading the backend (a plugin) cost a twelfth of
    // the start's first frame, which needs no status: it loads once a first frame is painted.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool LQGlobal::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { watchReachability(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void LQGlobal::watchReachability() {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    if (auto *info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { networkStatusChanged(); });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { networkStatusChanged(); });
    }
}

void LQGlobal::setCurrentNetworkStatus(int status) {
    m_status = status;
    NetworkStatus::setCurrentNetworkStatus(status);
}

void LQGlobal::networkStatusChanged() {
    auto *info = QNetworkInformation::instance();
    if (!info)
        return;
    const auto reach = info->reachability();
    if (reach == QNetworkInformation::Reachability::Unknown)
        return;
    if (reach == QNetworkInformation::Reachability::Disconnected) {
        setCurrentNetworkStatus(0);
        return;
    }
    setCurrentNetworkStatus(info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                                ? 1
                                : 2);
}
