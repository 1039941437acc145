#include "platform/SingleInstance.h"

#include "platform/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLocalSocket>

SingleInstance::SingleInstance(const QString &containerRoot, QObject *parent)
    : QObject(parent), m_name(serverName(containerRoot)) {
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // One message per connection, ended by a line break.
                if (!socket->canReadLine()) return;
                const QString message = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("ok\n");
                socket->flush();
                if (!message.isEmpty()) emit messageReceived(message);
            });
        }
    });
}

SingleInstance::~SingleInstance() { m_server.close(); }

QString SingleInstance::serverName(const QString &containerRoot) {
    // One name per container whatever road leads to it (a link, "..", a trailing "/").
    QString canonical = QFileInfo(containerRoot).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir(containerRoot).absolutePath();
    // The socket sits inside the container, which only its owner may enter, so nobody else
    // can take the name first or connect to it. A socket path has a short length limit; a
    // deep container uses the user's own runtime folder (owner-only) instead.
    const QString inside = canonical + QStringLiteral("/Library/channel.sock");
    if (QFile::encodeName(inside).size() < 100) return inside;
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = canonical;  // the caller reports the failure to listen
    return runtime + QStringLiteral("/lanqi-") + QString::fromLatin1(hash.toHex().left(16)) + QStringLiteral(".sock");
}

bool SingleInstance::listen() {
    // Ask first: listening with access options replaces an existing socket file, which would
    // orphan a running instance. A name nobody answers on is a leftover of a crash.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) return false;
    QLocalServer::removeServer(m_name);
    AppPaths::ensureDir(QFileInfo(m_name).absolutePath());
    return m_server.listen(m_name);
}

bool SingleInstance::send(const QString &containerRoot, const QString &message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName(containerRoot));
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray line = message.toUtf8();
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine().trimmed() == "ok";
}
