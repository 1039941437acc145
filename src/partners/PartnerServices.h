#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Error.h"

// Partner apps are reached by opening a URL of their scheme; they answer by opening ours,
// which arrives through the single-instance channel. Tests swap in a recording opener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Answers whether some program took the URL.
    virtual bool open(const QUrl &url) = 0;
    // Whether some program is named for links of this scheme. Qt reports a link as opened
    // as soon as the desktop's opener starts, so a composer asks this first.
    virtual bool canOpen(const QString &scheme) { return true; }
};

// QDesktopServices. Headless (the offscreen platform) there is no desktop to hand over to,
// so nothing is opened and the answer is false.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl &url) override;
    // Asks the desktop's MIME database (`xdg-mime query default x-scheme-handler/SCHEME`).
    bool canOpen(const QString &scheme) override;
};

// One HTTP exchange with a partner's open API.
struct PartnerHttpRequest {
    struct Upload {
        QString name;         // form field
        QString fileName;     // file name sent with the part
        QString contentType;  // e.g. "image/jpeg"
        QByteArray data;
    };
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QString, QString>> form;  // query for GET, body for POST
    QList<Upload> uploads;                // any entry makes the POST body multipart
    QList<QPair<QByteArray, QByteArray>> headers;
    // The answer is read up to this many bytes; a longer one is aborted as it comes in.
    qint64 maxBytes = kMaxAnswerBytes;
    static constexpr qint64 kMaxAnswerBytes = 512 * 1024;  // a partner API's JSON or form answer
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;
};

struct PartnerHttpReply {
    int status = 0;  // HTTP status, 0 when no answer came
    QByteArray body;
    std::optional<Error> error;  // transport failure (no answer)
};

// How partner requests travel. The desktop default speaks HTTP with QNetworkAccessManager;
// the partners' real hosts are not reachable from here, so it fails cleanly. Tests install a
// fake that answers at once.
class PartnerTransport {
public:
    using Callback = std::function<void(const PartnerHttpReply &)>;
    virtual ~PartnerTransport() = default;
    // Answers later on the main thread, unless context has gone by then (the transfer is then
    // aborted).
    virtual void send(const PartnerHttpRequest &request, QObject *context, Callback done) = 0;
    // Blocks until the answer is in (the partners' synchronous calls need this).
    virtual PartnerHttpReply sendSync(const PartnerHttpRequest &request) = 0;
};

class NetworkPartnerTransport : public PartnerTransport {
public:
    void send(const PartnerHttpRequest &request, QObject *context, Callback done) override;
    PartnerHttpReply sendSync(const PartnerHttpRequest &request) override;
};

// What the partner stand-ins take from outside. Defaults: the desktop opener and the
// network transport.
struct PartnerServices {
    std::shared_ptr<UrlOpener> opener;
    std::shared_ptr<PartnerTransport> transport;

    static std::shared_ptr<UrlOpener> urlOpener();
    static std::shared_ptr<PartnerTransport> httpTransport();
    static PartnerServices current();
    static void replace(PartnerServices services);
};

// Swaps the partner services for a scope (tests).
class PartnerServicesScope {
public:
    explicit PartnerServicesScope(PartnerServices services);
    ~PartnerServicesScope();
    PartnerServicesScope(const PartnerServicesScope &) = delete;
    PartnerServicesScope &operator=(const PartnerServicesScope &) = delete;

private:
    PartnerServices m_saved;
};

// A delegate that is not owned: when the object behind the interface is a QObject, a
// delegate that has gone away is never called.
template <typename T>
class DelegateRef {
public:
    DelegateRef() = default;
    DelegateRef(T *delegate) { reset(delegate); }  // NOLINT: plain assignment reads better
    void reset(T *delegate) {
        m_delegate = delegate;
        m_guard = dynamic_cast<QObject *>(delegate);
        m_guarded = !m_guard.isNull();
    }
    T *get() const { return m_guarded && m_guard.isNull() ? nullptr : m_delegate; }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};

namespace PartnerHttp {
// "a=1&b=2" with RFC 3986 escaping (what the partners' form bodies expect).
QByteArray formEncode(const QList<QPair<QString, QString>> &form);
}  // namespace PartnerHttp
