// The desktop transport against a one-shot HTTP server on the loopback address.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "partners/PartnerServices.h"
#include "support/TestSupport.h"

namespace {

// Answers every request with `status` and `body`, and keeps the raw requests it read.
class LoopbackServer : public QObject {
public:
    // Listens on a free loopback port chosen at construction; each accepted socket gets a
    // readyRead handler and is deleted once it disconnects.
    explicit LoopbackServer(int status, QByteArray body)
        : m_status(status), m_body(std::move(body)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString &path) const {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // Each entry is one complete raw request, headers and body, in arrival order.
    QList<QByteArray> requests;

private:
    // Data can arrive in pieces, so it accumulates per socket until the blank line ending the
    // headers is seen and the body reaches Content-Length.
    void read(QTcpSocket *socket) {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        // Header names are matched case-insensitively and the value starts after the 15 characters
        // of "content-length:"; with no such header the body length is 0.
        for (const QByteArray &line : buffer.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // Headers ending at offset 120 with Content-Length 30 need at least 154 bytes: 120, plus 4
        // for the blank line, plus 30.
        if (buffer.size() < end + 4 + length) return;
        requests << buffer;
        // Every request gets the same status and body, with the fixed reason phrase X and a close
        // header.
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        // Closing after each answer means one request per connection.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

TEST(NetworkTransportTest, FormPostGoesOutEncodedAndTheAnswerComesBack) {
    LoopbackServer server(200, R"({"id":1})");
    NetworkPartnerTransport transport;
    PartnerHttpRequest request;
    request.method = "POST";
    request.url = server.url("/2/statuses/update.json");
    // The status value mixes non-ASCII text, a space and an ampersand, so the body shows how each
    // is percent-encoded.
    request.form = {{"status", "好物 & more"}, {"access_token", "t"}};
    std::optional<PartnerHttpReply> reply;
    transport.send(request, nullptr, [&](const PartnerHttpReply &r) { reply = r; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"id":1})");
    EXPECT_FALSE(reply->error);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.first().startsWith("POST /2/statuses/update.json "));
    EXPECT_TRUE(
        server.requests.first().endsWith("status=%E5%A5%BD%E7%89%A9%20%26%20more&access_token=t"));

    PartnerHttpRequest get;
    get.url = server.url("/2/users/show.json?source=app");
    get.form = {{"uid", "42"}, {"access_token", "a/b"}};
    // A GET appends the form after the URL's existing query, with the / in the token encoded as
    // %2F.
    EXPECT_EQ(transport.sendSync(get).status, 200);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests.last().startsWith(
        "GET /2/users/show.json?source=app&uid=42&access_token=a%2Fb "));
}

TEST(NetworkTransportTest, UploadsMakeAMultipartBodyAndErrorStatusesStayAnswers) {
    LoopbackServer server(400, R"({"error_code":21327})");
    NetworkPartnerTransport transport;
    PartnerHttpRequest request;
    request.method = "POST";
    request.url = server.url("/api/t/add_pic");
    request.form = {{"content", "x"}};
    request.uploads = {{"pic", "myFile.jpeg", "image/jpeg", QByteArray("\xff\xd8jpeg", 6)}};
    const PartnerHttpReply reply = transport.sendSync(request);
    EXPECT_EQ(reply.status, 400);
    // A 400 comes back as an answer carrying its status, not as an error.
    EXPECT_FALSE(reply.error);
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray &raw = server.requests.first();
    EXPECT_TRUE(raw.contains("multipart/form-data; boundary="));
    EXPECT_TRUE(raw.contains("name=\"pic\"; filename=\"myFile.jpeg\""));
    // The text field is a separate part of the multipart body, next to the file part.
    EXPECT_TRUE(raw.contains("name=\"content\"\r\n\r\nx\r\n"));
}

TEST(NetworkTransportTest, UnreachableHostFailsCleanly) {
    quint16 port = 0;
    {
        QTcpServer probe;  // a port that was free a moment ago and is closed now
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
    }
    PartnerHttpRequest request;
    request.url = QUrl(QString("http://127.0.0.1:%1/users/show.json").arg(port));
    request.form = {{"uid", "1"}};
    const PartnerHttpReply reply = NetworkPartnerTransport().sendSync(request);
    // With no connection there is no HTTP status, so status is 0 and the error carries the
    // PartnerTransport domain.
    EXPECT_EQ(reply.status, 0);
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->domain, "PartnerTransport");
}

}  // namespace
