#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "platform/Error.h"

// How the partners' one-call API clients read an ending: the status and JSON rules and the
// error texts the Kaixin and the Sina clients share.
namespace ShareApiAnswer {

inline constexpr const char *AuthFailedTitle = "Authentication Failed";
inline constexpr const char *AuthFailedDetail = "Wrong username/Email and password combination.";
// The transport code of a cancelled authentication.
inline constexpr int UserCancelledAuthentication = -1012;

struct Outcome {
    bool hasError = false;
    bool authError = false;  // the caller runs its authError
    QString errorMessage;
    QString errorDetail;
    std::optional<QJsonValue> result;  // what the action receives
};

// An answer: serverErrorTitle is the partner's ("kaixin Server Error", "Weibo Server Error").
Outcome answer(int status, const std::optional<QString> &text, const QString &serverErrorTitle);
// No answer came.
Outcome failure(const Error &error);
// The phone's short English text for an HTTP status ("internal server error" for 500).
QString localizedStringForStatusCode(int status);

// The value escaped for an address: UTF-8, and also ";/?:@&=$+{}<>," and "%".
QString encodeString(const QString &text);
// base, then "?" (when prefixed) or nothing before the first pair and "&" between pairs.
QString queryStringWithBase(const QString &base, const QList<QPair<QString, QString>> &parameters,
                            bool prefixed);

// "小琪提示" style alert with the one message both clients show after a failed post.
void showPostTooFastAlert(const QString &title);

}  // namespace ShareApiAnswer
