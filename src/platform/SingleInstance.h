#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running client per app container. A second start hands its message (a deep link, a
// push payload) to the running one over a local socket and exits, so links and payloads take
// the same road as on the phone.
//
// The container's lock (Library/channel.lock) decides who runs: the start that holds it for
// its life is the only one that may remove a leftover socket and listen; every other start
// hands its message over or learns that the container is in use. The channel is always
// Library/channel.sock inside the container, which only its owner may enter, so nobody else
// can take the name first or hear it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The longest line the channel takes: longer than any link or push payload can be.
    static constexpr qint64 MaxMessageBytes = 64 * 1024;

    enum class Claim {
        Holder,      // this start holds the container: it runs (and may listen)
        HandedOver,  // the message went to the running client
        Running,     // another start holds the container and there was nothing to hand over
        Failed,      // the lock or the hand-over could not be made; errorString() says why
    };

    explicit SingleInstance(const QString &containerRoot, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the container's lock for this object's life; needs no application object, so a
    // start that only hands over needs no display. Without the lock, a message that is not
    // empty goes to the holder, waiting up to waitMs for its channel to appear (it may still
    // be starting); a holder that ends meanwhile leaves the lock to this start.
    Claim claim(const QString &message = {}, int waitMs = 10000);
    // The holder's channel (claims first when that is not done yet); needs the application
    // object's event loop. False when another start holds the container or the channel cannot
    // be made (errorString() says why).
    bool listen();
    QString errorString() const { return m_error; }

    // Sends message to the running instance of containerRoot; false when none answered.
    // Plain sockets: it needs no application object and may run on any thread.
    static bool send(const QString &containerRoot, const QString &message, int timeoutMs = 2000);
    // Where the channel's socket is: Library/channel.sock of the container's canonical path.
    static QString serverName(const QString &containerRoot);

signals:
    void messageReceived(const QString &message);

private:
    const QString m_root;
    QString m_error;
    int m_lockFd = -1;
    // Held while listening: the short road to the socket of a container too deep for a
    // socket address.
    int m_folderFd = -1;
    QByteArray m_address;  // what the socket was bound to
    QLocalServer m_server;
};
