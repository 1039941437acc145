#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>

// A loopback server that answers every request at once with "200 OK", its content type and no
// length, then sends its body a byte at a time, one every intervalMs, and never ends: a load
// bounded only by its time without a byte stays open for ever. It runs on a thread of its own,
// so a load that blocks the test's thread is still served.
class TrickleServer {
public:
    explicit TrickleServer(QByteArray contentType, int intervalMs = 100)
        : m_contentType(std::move(contentType)), m_intervalMs(intervalMs) {
        m_thread.start();
        QMetaObject::invokeMethod(m_context, [this] { listen(); }, Qt::BlockingQueuedConnection);
    }
    ~TrickleServer() {
        QMetaObject::invokeMethod(m_context, [this] {
            for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>()) socket->disconnect();
            delete m_server;
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_context;
    }
    TrickleServer(const TrickleServer &) = delete;
    TrickleServer &operator=(const TrickleServer &) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    // Requests whose answer has started, body bytes sent so far, connections still open.
    int answered() const { return m_answered; }
    int bytesSent() const { return m_bytes; }
    int openConnections() const { return m_open; }
    // Closes every connection (a load that never ends on its own then ends).
    void dropConnections() {
        QMetaObject::invokeMethod(m_context, [this] {
            for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>()) socket->abort();
        }, Qt::BlockingQueuedConnection);
    }

private:
    void listen() {
        m_server = new QTcpServer(m_context);
        m_server->listen(QHostAddress::LocalHost);
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) serve(socket);
        });
    }
    void serve(QTcpSocket *socket) {
        ++m_open;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --m_open;
            m_heads.remove(socket);
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray &head = m_heads[socket];
            const bool started = head.contains("\r\n\r\n");
            head += socket->readAll();
            if (started || !head.contains("\r\n\r\n")) return;
            ++m_answered;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nConnection: close\r\n\r\n");
            auto *drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [this, socket] {
                if (socket->state() != QAbstractSocket::ConnectedState) return;
                socket->write(" ");
                ++m_bytes;
            });
            drip->start(m_intervalMs);
        });
    }

    QByteArray m_contentType;
    int m_intervalMs;
    QThread m_thread;
    QObject *m_context = [this] {
        auto *context = new QObject;
        context->moveToThread(&m_thread);
        return context;
    }();
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_heads;  // what each connection sent, on the server's thread
    std::atomic<quint16> m_port{0};
    std::atomic<int> m_answered{0}, m_bytes{0}, m_open{0};
};
