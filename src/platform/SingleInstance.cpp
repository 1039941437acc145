#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "platform/AppPaths.h"

namespace {

// What a socket address can hold, without its closing zero.
constexpr qsizetype kAddressBytes = sizeof(sockaddr_un::sun_path) - 1;

QString failureOf(const QString &path, int error) {
    return path + QStringLiteral(": ") + qt_error_string(error);
}

QString cannotMake(const QString &root, const QString &why) {
    return QStringLiteral("the channel of %1 cannot be made (%2)").arg(root, why);
}

QString channelFolder(const QString &containerRoot) {
    // One name per container whatever road leads to it (a link, "..", a trailing "/").
    QString canonical = QFileInfo(containerRoot).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir(containerRoot).absolutePath();
    return canonical + QStringLiteral("/Library");
}

// What bind() and connect() are given for the socket at path: the path itself when it fits a
// socket address, otherwise the same file reached through an open descriptor of its folder,
// which is short however deep the container is. The socket stays inside the container either way.
struct Address {
    QByteArray bytes;
    int folderFd = -1;  // the caller's to close once the address is no longer used
    QString error;
};

Address addressOf(const QString &path) {
    Address address;
    const QByteArray full = QFile::encodeName(path);
    if (full.size() <= kAddressBytes) {
        address.bytes = full;
        return address;
    }
    const QFileInfo info(path);
    address.folderFd =
        ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (address.folderFd < 0) {
        address.error = failureOf(info.path(), errno);
        return address;
    }
    address.bytes = "/proc/self/fd/" + QByteArray::number(address.folderFd) + '/' +
                    QFile::encodeName(info.fileName());
    return address;
}

sockaddr_un socketAddress(const QByteArray &bytes) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A client that closed its end is an answer, not a reason to die of SIGPIPE.
        const ssize_t n =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

QByteArray readAnswer(int fd) {
    QByteArray answer;
    char c = 0;
    while (answer.size() < 16) {
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        answer += c;
    }
    return answer;
}

timeval timeoutOf(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

enum class Delivery { NoChannel, Answered, Unanswered };

// One connection, one line, one answer. A message that went out is never sent again: a holder
// slow to answer may still take it.
Delivery deliver(const QString &containerRoot, const QString &message, int connectMs,
                 int answerMs) {
    QByteArray line = message.toUtf8();
    line.replace('\n', ' ');
    line += '\n';
    const Address address = addressOf(SingleInstance::serverName(containerRoot));
    if (address.bytes.isEmpty()) return Delivery::NoChannel;
    Delivery delivery = Delivery::NoChannel;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        // A full backlog holds connect() and a full buffer send() for at most connectMs.
        const timeval connectLimit = timeoutOf(connectMs);
        const timeval answerLimit = timeoutOf(answerMs);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectLimit, sizeof connectLimit);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &answerLimit, sizeof answerLimit);
        const sockaddr_un name = socketAddress(address.bytes);
        int connected;
        do {
            connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&name), sizeof name);
        } while (connected != 0 && errno == EINTR);
        if (connected == 0)
            delivery = writeAll(fd, line) && readAnswer(fd) == "ok" ? Delivery::Answered
                                                                    : Delivery::Unanswered;
        ::close(fd);
    }
    if (address.folderFd >= 0) ::close(address.folderFd);
    return delivery;
}

}  // namespace

SingleInstance::SingleInstance(const QString &containerRoot, QObject *parent)
    : QObject(parent), m_root(QDir(containerRoot).absolutePath()) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // What the client holds of a connection stays bounded whatever the other end sends.
            socket->setReadBufferSize(MaxMessageBytes + 1);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // One message per connection, ended by a line break.
                if (!socket->canReadLine()) {
                    // Longer than any message can be: dropped with its connection.
                    if (socket->bytesAvailable() > MaxMessageBytes) {
                        socket->abort();
                        socket->deleteLater();
                    }
                    return;
                }
                const QString message = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("ok\n");
                socket->flush();
                if (!message.isEmpty()) emit messageReceived(message);
            });
        }
    });
}

SingleInstance::~SingleInstance() {
    if (m_server.isListening()) {
        m_server.close();
        ::unlink(m_address.constData());
    }
    if (m_folderFd >= 0) ::close(m_folderFd);
    // The lock goes last: no other start may take the name while the socket is still there.
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString SingleInstance::serverName(const QString &containerRoot) {
    return channelFolder(containerRoot) + QStringLiteral("/channel.sock");
}

SingleInstance::Claim SingleInstance::claim(const QString &message, int waitMs) {
    if (m_lockFd >= 0) return Claim::Holder;
    m_error.clear();
    if (message.toUtf8().size() > MaxMessageBytes) {
        m_error = QStringLiteral("the message is longer than the %1 bytes the channel takes")
                      .arg(MaxMessageBytes);
        return Claim::Failed;
    }
    const QString folder = channelFolder(m_root);
    const QString lockPath = folder + QStringLiteral("/channel.lock");
    const QByteArray encodedLock = QFile::encodeName(lockPath);
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        AppPaths::ensureDir(folder);
        const int fd = ::open(encodedLock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = cannotMake(m_root, failureOf(lockPath, errno));
            return Claim::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            return Claim::Holder;
        }
        const int failure = errno;
        ::close(fd);
        if (failure == EINTR) continue;
        if (failure != EWOULDBLOCK) {
            m_error = cannotMake(m_root, failureOf(lockPath, failure));
            return Claim::Failed;
        }
        if (message.isEmpty()) return Claim::Running;
        // The holder may be busy starting: its answer is awaited for the rest of the bound.
        const int answerMs = int(qMax<qint64>(deadline.remainingTime(), 2000));
        switch (deliver(m_root, message, 2000, answerMs)) {
            case Delivery::Answered:
                return Claim::HandedOver;
            case Delivery::Unanswered:
                m_error =
                    QStringLiteral("the client running for %1 did not take the link or payload")
                        .arg(m_root);
                return Claim::Failed;
            case Delivery::NoChannel:
                break;
        }
        if (deadline.hasExpired()) {
            m_error =
                QStringLiteral("the client running for %1 did not open its channel").arg(m_root);
            return Claim::Failed;
        }
        // The holder's channel comes once its application object does.
        QThread::msleep(20);
    }
}

bool SingleInstance::listen() {
    if (m_server.isListening()) return true;
    switch (claim()) {
        case Claim::Holder:
            break;
        case Claim::Running:
            m_error = QStringLiteral("another start holds %1").arg(m_root);
            return false;
        default:
            return false;
    }
    const QString path = serverName(m_root);
    const Address address = addressOf(path);
    if (address.bytes.isEmpty()) {
        m_error = cannotMake(m_root, address.error);
        return false;
    }
    const auto fail = [&](int error) {
        m_error = cannotMake(m_root, failureOf(path, error));
        if (address.folderFd >= 0) ::close(address.folderFd);
        return false;
    };
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(errno);
    // Only the lock's holder gets here: a socket already at the name is a leftover of a start
    // that ended without removing it.
    ::unlink(address.bytes.constData());
    const sockaddr_un name = socketAddress(address.bytes);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&name), sizeof name) != 0 ||
        ::chmod(address.bytes.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int failure = errno;
        ::close(fd);
        ::unlink(address.bytes.constData());
        return fail(failure);
    }
    if (!m_server.listen(fd)) {
        ::close(fd);
        ::unlink(address.bytes.constData());
        m_error = cannotMake(m_root, m_server.errorString());
        if (address.folderFd >= 0) ::close(address.folderFd);
        return false;
    }
    m_address = address.bytes;
    m_folderFd = address.folderFd;
    return true;
}

bool SingleInstance::send(const QString &containerRoot, const QString &message, int timeoutMs) {
    return deliver(containerRoot, message, timeoutMs, timeoutMs) == Delivery::Answered;
}
