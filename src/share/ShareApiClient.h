/*
 * Turns one finished or failed request of a connection class into one call of the stored action,
 * then deletes the client. The connection calls finishWith with the decoded answer or failWith
 * with a transport error. Each reads an outcome through ShareApiAnswer, copies its error fields
 * onto the client, reports once and schedules deletion. Client is the concrete subclass handed
 * back to the action, so it must derive from this class.
 */
#pragma once

#include <QJsonValue>
#include <QVariant>
#include <functional>
#include <optional>

#include "share/ShareApiAnswer.h"

// What the partners' one-call API clients share: the error fields, the answer read against the
// error table, one report to the target through the action, then the client deletes itself.
template <class Connection, class Client>
class ShareApiClient : public Connection {
public:
    // The client and the answer (nothing on errors without a readable answer).
    using Action = std::function<void(Client *client, const std::optional<QJsonValue> &result)>;

    template <class... Args>
    explicit ShareApiClient(Action action, Args &&...args)
        : Connection(std::forward<Args>(args)...), m_action(std::move(action)) {}

    QVariant context() const { return m_context; }
    void setContext(const QVariant &context) { m_context = context; }
    bool hasError() const { return m_hasError; }
    void setHasError(bool hasError) { m_hasError = hasError; }
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString &message) { m_errorMessage = message; }
    QString errorDetail() const { return m_errorDetail; }
    void setErrorDetail(const QString &detail) { m_errorDetail = detail; }

    // "Authentication Failed", then the report.
    void authError() {
        m_errorMessage = QString::fromLatin1(ShareApiAnswer::AuthFailedTitle);
        m_errorDetail = QString::fromLatin1(ShareApiAnswer::AuthFailedDetail);
        // When called directly this neither sets hasError nor releases the client.
        report(std::nullopt);
    }

protected:
    void finishWith(const std::optional<QString> &text, const QString &serverError) {
        // The status is the one the connection recorded from the reply.
        const auto outcome = ShareApiAnswer::answer(this->statusCode(), text, serverError);
        take(outcome);
        if (outcome.authError)
            authError();
        else
            report(outcome.result);
        release();
    }
    void failWith(const Error &error) {
        const auto outcome = ShareApiAnswer::failure(error);
        take(outcome);
        if (outcome.authError) {
            // A cancelled authentication is given status 401, so the client reads as refused by
            // the server.
            this->setStatusCode(401);
            authError();
        } else {
            report(std::nullopt);
        }
        release();
    }
    void take(const ShareApiAnswer::Outcome &outcome) {
        // A clean outcome leaves earlier error fields untouched.
        if (!outcome.hasError) return;
        m_hasError = true;
        m_errorMessage = outcome.errorMessage;
        m_errorDetail = outcome.errorDetail;
    }
    void report(const std::optional<QJsonValue> &result) {
        // Without a live delegate or with an empty action nothing is reported, but release still
        // follows.
        if (this->delegate() && m_action) m_action(static_cast<Client *>(this), result);
    }
    void release() {
        // Deletion is scheduled at most once, even if finishing and failing both run.
        if (m_released) return;
        m_released = true;
        this->deleteLater();
    }

    Action m_action;
    QVariant m_context;
    bool m_hasError = false;
    QString m_errorMessage;
    QString m_errorDetail;
    bool m_released = false;
};
