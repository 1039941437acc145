#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "partners/PartnerServices.h"

// Stand-ins for the partner apps and hosts, for tests: they answer at once and never touch
// the desktop or the network.

// Records every URL handed over; answers `accepts`, and calls onOpen (for a fake partner app
// that answers through our URL entry).
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QUrl &url) override;
    bool canOpen(const QString &scheme) override { return !refusedSchemes.contains(scheme); }

    QList<QUrl> opened;
    bool accepts = true;
    QStringList refusedSchemes;  // schemes no program is named for
    std::function<void(const QUrl &)> onOpen;
};

// Records every request; answers with `answer` (default: status 200, body "{}"). send()
// answers on the next turn of the event loop, sendSync() at once.
class FakePartnerTransport : public PartnerTransport {
public:
    void send(const PartnerHttpRequest &request, QObject *context, Callback done) override;
    PartnerHttpReply sendSync(const PartnerHttpRequest &request) override;

    QList<PartnerHttpRequest> requests;
    std::function<PartnerHttpReply(const PartnerHttpRequest &)> answer;

    static PartnerHttpReply ok(const QByteArray &body = "{}");
    static PartnerHttpReply failure(int status, const QByteArray &body = {});
    static PartnerHttpReply unreachable();
};

// Installs a recording opener and a fake transport for its lifetime.
class FakePartners {
public:
    FakePartners();
    std::shared_ptr<RecordingUrlOpener> opener;
    std::shared_ptr<FakePartnerTransport> transport;

private:
    PartnerServicesScope m_scope;
};

// Return URLs the other partner apps would open (shapes in WeChat.h and SinaWeibo.h).
namespace PartnerReturns {
QUrl weChatSendMessageResponse(const QString &appId, int errCode);
QUrl weChatAuthResponse(const QString &appId, int errCode, const QString &code);
QUrl weChatGetMessageRequest(const QString &appId);
QUrl sinaLogIn(const QString &appKey, const QString &accessToken, qint64 expiresIn,
               const QString &userID);
QUrl sinaCancel(const QString &appKey);
}  // namespace PartnerReturns
