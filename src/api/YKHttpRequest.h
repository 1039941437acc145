#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "platform/Error.h"

class QNetworkReply;

// Receiver of the legacy request utility; every operation optional.
class YKHttpRequestDelegate {
public:
    virtual ~YKHttpRequestDelegate() = default;
    virtual void onLoadFinished(const QString &text) {}
    virtual void onLoadFailed(const Error &error) {}
};

// The legacy request utility: form POSTs sent synchronously (on the calling thread) or
// asynchronously to a delegate. Nothing live sends through it.
class YKHttpRequest : public QObject {
    Q_OBJECT
public:
    YKHttpRequest() = delete;

    // The answer text, none when the request failed.
    static std::optional<QString> loadUrl(const QUrl &url, const QVariantMap &params,
                                          const QMap<QByteArray, QByteArray> &extraHeaders = {});
    static std::optional<QString> loadUrlString(const QString &url, const QVariantMap &params,
                                                const QMap<QByteArray, QByteArray> &extraHeaders = {});
    // The response's header fields, none when the request failed.
    static std::optional<QMap<QByteArray, QByteArray>> loadUrlresponseDic(
        const QUrl &url, const QVariantMap &params, const QMap<QByteArray, QByteArray> &extraHeaders = {});

    // Asynchronous: 30-second time-out, one retry after a time-out. The delegate (a QObject that
    // implements YKHttpRequestDelegate) is held weakly.
    static void startLoadUrl(const QUrl &url, QObject *delegate, const QVariantMap &params,
                             const QMap<QByteArray, QByteArray> &extraHeaders = {});
    static void startLoadUrlString(const QString &url, QObject *delegate, const QVariantMap &params,
                                   const QMap<QByteArray, QByteArray> &extraHeaders = {});
};

// Carries a target and the name of its slot taking the answer text (empty after a failure).
class YKHttpRequestHelper_NSString : public QObject, public YKHttpRequestDelegate {
    Q_OBJECT
public:
    YKHttpRequestHelper_NSString(QObject *object, QByteArray action, QObject *parent = nullptr);
    void onLoadFinished(const QString &text) override;
    void onLoadFailed(const Error &error) override;

private:
    QPointer<QObject> m_object;
    QByteArray m_action;
};
