#pragma once

#include <QString>
#include <cstdint>

// The device's interfaces that are up and have an IPv4 address, refreshed by
// enumerateInterfaceAddresses() into process-wide tables (at most 32 entries; an interface with
// several addresses is listed once, with its first; "en0:1" is listed as "en0").
struct InterfaceAddress {
    QString name;
    QString address;     // dotted decimal
    std::uint32_t raw = 0;  // network byte order
};

constexpr int MAXADDRS = 32;

void enumerateInterfaceAddresses();
int interfaceAddressCount();
// Entry i, or an empty entry past the count.
InterfaceAddress interfaceAddressAt(int index);
