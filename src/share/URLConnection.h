#pragma once

#include <QMap>
#include <memory>

#include "share/OAuthEngine.h"
#include "share/ShareConnection.h"

// One exchange with the Kaixin open API, signed with the engine's consumer and access token
// when the call needs it.
class URLConnection : public ShareConnection {
    Q_OBJECT
public:
    URLConnection(QObject *delegate, std::shared_ptr<OAuthEngine> engine, QObject *parent = nullptr);
    static URLConnection *initWithDelegate(QObject *delegate, std::shared_ptr<OAuthEngine> engine);

    const std::shared_ptr<OAuthEngine> &engine() const { return m_engine; }

    // The address already carries the parameters as its query; signed calls also sign them.
    void get(const QString &address, const QMap<QString, QString> &queryParameters = {});
    void post(const QString &address, const std::optional<QString> &body);
    void postData(const QString &address, const QByteArray &data);

private:
    std::shared_ptr<OAuthEngine> m_engine;
};
