/*
 * Collects the IPv4 interfaces that are up into a mutex-guarded table. enumerateInterfaceAddresses
 * replaces the table whole, and the two readers consult it under the same lock, so the count and
 * entries always come from one enumeration.
 */
#include "foundation/InterfaceAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <QList>
#include <QMutex>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
QMutex tableMutex;
QList<InterfaceAddress> table;
}  // namespace

void enumerateInterfaceAddresses() {
    QList<InterfaceAddress> entries;
    ifaddrs *list = nullptr;
    // When the list cannot be read, the empty entries still replace the table.
    if (getifaddrs(&list) != 0) {
        std::fprintf(stderr, "ioctl error: %s\n", std::strerror(errno));
    } else {
        QString previous;
        for (ifaddrs *it = list; it && entries.size() < MAXADDRS; it = it->ifa_next) {
            if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
                continue;
            QString name = QString::fromLocal8Bit(it->ifa_name);
            name = name.left(name.indexOf(u':') < 0 ? name.size() : name.indexOf(u':'));
            if (name == previous)
                continue;
            // The name is recorded before the up test, and only the preceding IPv4 entry's name is
            // compared. So if an interface's first IPv4 entry is down, its following entries are
            // skipped too.
            previous = name;
            if (!(it->ifa_flags & IFF_UP))
                continue;
            const auto *address = reinterpret_cast<const sockaddr_in *>(it->ifa_addr);
            char dotted[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted);
            entries.append({name, QString::fromLatin1(dotted), address->sin_addr.s_addr});
        }
        freeifaddrs(list);
    }
    QMutexLocker locker(&tableMutex);
    table = entries;
}

int interfaceAddressCount() {
    QMutexLocker locker(&tableMutex);
    return int(table.size());
}

InterfaceAddress interfaceAddressAt(int index) {
    QMutexLocker locker(&tableMutex);
    return index >= 0 && index < table.size() ? table.at(index) : InterfaceAddress{};
}
