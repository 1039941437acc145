/*
 * Lazily reads analytics settings from a property-list file and forwards page views and order
 * items to a PageViewTracker. It uses the installed tracker, or else a built-in one that logs them
 * as usage-analytics events. Page keys map through the settings' pages dictionary to a path that
 * is appended to the prefix.
 */
#include "views/LQGoogleAnalytics.h"

#include <QFile>

#include "platform/Analytics.h"
#include "platform/PropertyList.h"
#include "platform/TextNumbers.h"
#include "ui/ImageExtensions.h"

namespace {

class LogTracker : public PageViewTracker {
public:
    void start(const QString &, int) override {}
    void trackPageview(const QString &path) override { Analytics::current().event(QStringLiteral("pageview"), path); }
    void addItem(const QString &orderId, const QString &sku, double price, double count, const QString &name,
                 const QString &category) override {
        // Packs all six item fields into one pipe-separated event string; price and count are
        // formatted as numbers.
        Analytics::current().event(QStringLiteral("item"), QStringLiteral("%1|%2|%3|%4|%5|%6")
                                                                .arg(orderId, sku)
                                                                .arg(price)
                                                                .arg(count)
                                                                .arg(name, category));
    }
};

}  // namespace

LQGoogleAnalytics::LQGoogleAnalytics() : m_settingsPath(Bundle::resourcePath(QStringLiteral("LQGoogleAnalytics.plist"))) {}

LQGoogleAnalytics &LQGoogleAnalytics::sharedGoogleAnalytics() {
    // Thread-safe, made once.
    static LQGoogleAnalytics instance;
    return instance;
}

PageViewTracker *LQGoogleAnalytics::tracker() {
    static LogTracker fallback;
    // The fallback is a function-local static, so callers get a tracker even before setTracker is
    // called.
    return m_tracker ? m_tracker : &fallback;
}

QVariantMap LQGoogleAnalytics::plist_() {
    // Only a non-empty map is kept, so a missing or unreadable file is read again on every call.
    if (m_plist.isEmpty()) {
        QFile file(m_settingsPath);
        if (file.open(QIODevice::ReadOnly))
            if (auto root = PropertyList::fromXml(file.readAll())) m_plist = root->toMap();
    }
    return m_plist;
}

QString LQGoogleAnalytics::trackingID_() {
    // Cached only when non-empty, like the map it reads from.
    if (m_trackingID.isEmpty()) m_trackingID = plist_().value(QStringLiteral("trackingID")).toString();
    return m_trackingID;
}

QString LQGoogleAnalytics::prefix_() {
    if (m_prefix.isEmpty()) m_prefix = plist_().value(QStringLiteral("prefix")).toString();
    return m_prefix;
}

QVariantMap LQGoogleAnalytics::pages_() {
    if (m_pages.isEmpty()) m_pages = plist_().value(QStringLiteral("pages")).toMap();
    return m_pages;
}

// Starts the tracker with a dispatch period of 10 seconds.
void LQGoogleAnalytics::startWithTrackingId() { tracker()->start(trackingID_(), 10); }

void LQGoogleAnalytics::showPage(const QString &pageKey) {
    // With prefix "/app/" and a page entry whose value is "home", this reports "/app/home"; an
    // unknown key reports the prefix alone.
    const QString value = pages_().value(pageKey).toMap().value(QStringLiteral("value")).toString();
    tracker()->trackPageview(prefix_() + value);
}

void LQGoogleAnalytics::orderWithOrderId(const QString &orderId, const QString &sku, const QString &price,
                                         const QString &count, const QString &name, const QString &category) {
    // Count is parsed as an integer and widened to double for the tracker.
    tracker()->addItem(orderId, sku, TextNumbers::doubleValue(price), double(TextNumbers::intValue(count)), name,
                       category);
}
