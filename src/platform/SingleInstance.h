#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running client per app container. A second start hands its message (a deep link, a
// push payload) to the running one over a local socket and exits, so links and payloads take
// the same road as on the phone.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &containerRoot, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Starts listening; false when another instance of the same container already does.
    bool listen();
    // Sends message to the running instance of containerRoot; false when none answered.
    static bool send(const QString &containerRoot, const QString &message, int timeoutMs = 2000);
    // The channel's socket path, from the container's canonical path.
    static QString serverName(const QString &containerRoot);

signals:
    void messageReceived(const QString &message);

private:
    const QString m_name;
    QLocalServer m_server;
};
