#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A simple store of API answers, one property-list file per answer under
// "Library/Caches/httprespcache/", keyed on URL, header part and parameter part. The live road
// stores answers in LQURLCache; this one is kept with its file format.
class HttpResponseCacheManager {
public:
    static HttpResponseCacheManager &GetInstance();

    QString getRootCachePath() const;
    int isExistInMem(const QString &key) const;

    void SaveHttpResponse(const QString &url, const QString &httpHead, const QString &httpParms,
                          const QVariant &response);
    // The stored content, or "" when there is none or it was saved more than maxCacheTimeSecond
    // seconds ago (0 or less: any age).
    QVariant LoadHttpResponse(const QString &url, const QString &httpHead, const QString &httpParms,
                              double maxCacheTimeSecond);
    void RemoveHttpResponse(const QString &url, const QString &httpHead, const QString &httpParms);

    static QString GetHashKey(const QString &url, const QString &httpHead, const QString &httpParms);
    static QString getPartKeyForHttpHead(const QVariantMap &head);
    static QString getPartKeyForHttpParm(const QVariantMap &parms);
    static QString filenameForKey(const QString &key);
    QString readyFilePathForKey(const QString &key) const;

private:
    HttpResponseCacheManager();
    mutable QMutex m_mutex;
    QVariantMap m_marks;
};
