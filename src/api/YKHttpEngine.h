#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// One key-value pair of the legacy signing; pairs sort by key.
class PostParamsData {
public:
    PostParamsData(QString key, QString value) : m_keyText(std::move(key)), m_valueText(std::move(value)) {}
    const QString &m_key() const { return m_keyText; }
    const QString &m_value() const { return m_valueText; }
    void setM_key(const QString &key) { m_keyText = key; }
    void setM_value(const QString &value) { m_valueText = value; }
    // The ordinary text comparison of the two keys (<0, 0, >0).
    int myCompareMethodWithData(const PostParamsData &other) const {
        return QString::compare(m_keyText, other.m_keyText);
    }
    QString description() const { return QStringLiteral("key=%1 :value=%2").arg(m_keyText, m_valueText); }

private:
    QString m_keyText;
    QString m_valueText;
};

// The older request engine. Nothing live sends through it any more; what stays live is its
// header dictionary, whose "Cookie" entry is rewritten after every logout and error "506".
// Its requests are form POSTs (or GETs) answered to a target's named slot with the answer text.
class YKHttpEngine : public QObject {
    Q_OBJECT
public:
    static std::unique_ptr<YKHttpEngine> engineWithHeaderParams(const QVariantMap &headers);
    YKHttpEngine();
    ~YKHttpEngine() override;

    double m_timeInterval_timeout = 20.0;
    int m_int_numberOfTimesToRetryOnTimeout = 0;
    bool m_bool_allowCompressedResponse = true;

    QVariantMap m_dict_header() const;
    void setM_dict_header(const QVariantMap &headers);
    void setHeaderValue(const QString &key, const QString &value);
    int runningRequestCount() const { return int(m_requests.size()); }

    // The URL followed by "?k=v" and "&k=v" in the map's key order, without escaping.
    static QString buildGetParamList(const QString &url, const QVariantMap &params);

    // Sends and answers the request id. When it ends, the target's slot named by onFinished
    // (or onFailed) is called with the answer text (empty on failure), if the target has one.
    int startDefaultAsynchronousRequest(const QString &url, const QVariantMap &postParams, QObject *object,
                                        const char *onFinished, const char *onFailed);
    int startDefaultAsynchronousRequestGet(const QString &url, const QVariantMap &getParams, QObject *object,
                                           const char *onFinished, const char *onFailed);
    bool findRequestByRequestID(int requestId) const;
    void cancelRequestByID(int requestId);
    void cancelAllRequest();

private:
    struct Pending {
        int id;
        QPointer<QNetworkReply> reply;
        QPointer<QObject> object;
        QByteArray finishedAction;
        QByteArray failedAction;
        QNetworkRequest request;  // to send again after a time-out
        QByteArray body;
        bool post = true;
        int retriesLeft = 0;
    };
    int send(bool post, const QString &url, const QVariantMap &params, QObject *object,
             const char *onFinished, const char *onFailed);
    void transmit(Pending &pending);
    void finished(int id);

    mutable QMutex m_headerMutex;
    QVariantMap m_headers;
    QList<Pending> m_requests;
    QNetworkAccessManager *m_manager = nullptr;
    int m_nextId = 1;
};
