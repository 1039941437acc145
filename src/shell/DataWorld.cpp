/*
 * Keeps the process-wide DataWorld holder. shareData makes it lazily under a static mutex, and its
 * constructor counts the start in user defaults, runs the first-install hook when the count is 1
 * and resets the source id. reset drops the holder under the same lock, so the next shareData
 * counts another start.
 */
#include "shell/DataWorld.h"

#include <QMutex>

#include "platform/UserDefaults.h"
#include "shell/YKSourceLogic.h"
#include "ui/ImageExtensions.h"

namespace {
QMutex &holderLock() {
    static QMutex lock;
    return lock;
}
std::unique_ptr<DataWorld> &holderDataWorld() {
    static std::unique_ptr<DataWorld> instance;
    return instance;
}
const QString kStartTimes = QStringLiteral("SelfAppStartTimes");
}  // namespace

DataWorld &DataWorld::shareData() {
    QMutexLocker locker(&holderLock());
    if (!holderDataWorld())
        holderDataWorld().reset(new DataWorld);
    return *holderDataWorld();
}

void DataWorld::reset() {
    QMutexLocker locker(&holderLock());
    holderDataWorld().reset();
}

DataWorld::DataWorld() {
    DealAppStartTimes();
    // Checked after DealAppStartTimes has added one, so the first start counted sees 1.
    if (getAppStartTimes() == 1)
        DealWithFirstInstall();
    YKSourceLogic::reSetSourceId();
}

void DataWorld::DealAppStartTimes() { setAppStartTimes(getAppStartTimes() + 1); }

int DataWorld::getAppStartTimes() const {
    return int(UserDefaults::standard().integer(kStartTimes));
}

void DataWorld::setAppStartTimes(int times) {
    UserDefaults::standard().setValue(kStartTimes, times);
    // Flushes the store at once instead of waiting for a later write.
    UserDefaults::standard().synchronize();
}

QString DataWorld::getResourcePath(const QString &name) { return Bundle::resourcePath(name); }
