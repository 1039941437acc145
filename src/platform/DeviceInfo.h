#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// What the screens and the request header ask of the device.
class DeviceInfo {
public:
    QString name;           // the machine's name
    QString model;          // "iPhone"-class model text sent with requests
    QString machine;        // hardware model identifier
    QString systemName;
    QString systemVersion;  // the phone system the layouts were drawn for
    QSize screenSize{320, 568};  // points
    double scale = 2.0;          // pixels per point of the phone's screen
    QString macAddress;          // first non-loopback interface, "AA:BB:..."; may be empty
    QString vendorId;            // made once, kept in the container
    QString advertisingId;       // none on a desktop
    QStringList preferredLanguages;
    QString carrier;             // none on a desktop
    bool locationService = true; // the desktop's position source is asked (tests turn it off)

    static DeviceInfo &current();  // the environment's
    // Reads this machine; smallScreen gives the 320 x 480 screen.
    static DeviceInfo detect(bool smallScreen);
};
