#include "platform/DeviceInfo.h"

#include <QFile>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QUuid>

#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/WholeFile.h"

namespace {

QString firstHardwareAddress() {
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        const QString mac = iface.hardwareAddress();
        if (!mac.isEmpty() && mac != "00:00:00:00:00:00") return mac;
    }
    return {};
}

// A random identifier made on first use and kept in the container, like the phone's vendor id.
QString vendorIdentifier() {
    const QString path = AppPaths::library() + "/vendor-id";
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(file.readAll()).trimmed();
        if (!QUuid::fromString(id).isNull()) return id;
        file.close();
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Whole or not at all: a half-written id would be replaced by a new one at the next start.
    WholeFile::save(path, id.toLatin1());
    return id;
}

}  // namespace

DeviceInfo &DeviceInfo::current() { return *Environment::current().device; }

DeviceInfo DeviceInfo::detect(bool smallScreen) {
    DeviceInfo info;
    info.name = QSysInfo::machineHostName();
    info.model = "iPhone";
    info.machine = QSysInfo::currentCpuArchitecture();
    info.systemName = "iPhone OS";
    // Several layouts branch on the system version; they were drawn for the 6.x system.
    info.systemVersion = "6.1";
    info.screenSize = QSize(320, smallScreen ? 480 : 568);
    info.scale = 2.0;
    info.macAddress = firstHardwareAddress();
    info.vendorId = vendorIdentifier();
    info.preferredLanguages = {"zh-Hans", "en"};
    return info;
}
