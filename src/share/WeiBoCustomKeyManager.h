#pragma once

#include <QString>

// Binding checks and one-call sends through the two compose screens (loaded, never shown).
class WeiBoCustomKeyManager {
public:
    static WeiBoCustomKeyManager defaultManager() { return {}; }

    bool saveSinaAppAccessTokenKey(const QString &key, const QString &secret) const;
    bool saveTencentAppAccessTokenKey(const QString &key, const QString &secret) const;
    bool removeSinaAppAccessTokenKeyAndSecrit() const { return true; }
    bool removeTencentAppAccessTokenKeyAndSecrit() const { return true; }
    bool checkSinaBingding() const;
    bool checkTencentBingding() const;
    // Posts the given text (and the picture at the address) through a screen that is loaded but
    // not shown; YES.
    bool sendSinaWeibo(const QString &pictureUrl, const QString &content) const;
    bool sendTencentWeibo(const QString &pictureUrl, const QString &content) const;
    void handleShareMsg(const QString &, const QString &) const {}
};
