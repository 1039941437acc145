#pragma once

#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <functional>

// The page-view tracker the wrapper reports to. The default one writes the page views and
// items to the usage-analytics log; a deployment may install another.
class PageViewTracker {
public:
    virtual ~PageViewTracker() = default;
    virtual void start(const QString &trackingId, int dispatchPeriodSeconds) = 0;
    virtual void trackPageview(const QString &path) = 0;
    virtual void addItem(const QString &orderId, const QString &sku, double price, double count,
                         const QString &name, const QString &category) = 0;
};

// Page views under names mapped by the bundle's "LQGoogleAnalytics.plist" ("trackingID",
// "prefix", "pages" of dictionaries with "value"). Made once, on first use, from any thread.
class LQGoogleAnalytics {
public:
    static LQGoogleAnalytics &sharedGoogleAnalytics();

    void startWithTrackingId();
    void showPage(const QString &pageKey);
    void orderWithOrderId(const QString &orderId, const QString &sku, const QString &price, const QString &count,
                          const QString &name, const QString &category);

    // Read from the settings file on first use and kept; empty (and read again) without it.
    QVariantMap plist_();
    QString trackingID_();
    QString prefix_();
    QVariantMap pages_();
    void setPlist_(const QVariantMap &plist) { m_plist = plist; }
    void setTrackingID_(const QString &id) { m_trackingID = id; }
    void setPrefix_(const QString &prefix) { m_prefix = prefix; }
    void setPages_(const QVariantMap &pages) { m_pages = pages; }

    // Where the settings come from (the bundle resource by default) and where reports go.
    void setSettingsPath(const QString &path) { m_settingsPath = path; }
    void setTracker(PageViewTracker *tracker) { m_tracker = tracker; }

private:
    LQGoogleAnalytics();
    PageViewTracker *tracker();
    QString m_settingsPath;
    QVariantMap m_plist;
    QString m_trackingID;
    QString m_prefix;
    QVariantMap m_pages;
    PageViewTracker *m_tracker = nullptr;
};
