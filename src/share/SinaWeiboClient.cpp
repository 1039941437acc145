/*
 * Wraps the Sina Weibo version 1 endpoints as one-shot calls. Each public method fills a path
 * pattern with the json format, collects its parameters and hands off to a GET, a form POST or a
 * multipart POST on the connection. Reads go through getting, which signs unless it is told not
 * to. Writes go through formPost, which turns signing on. Picture posts build their own multipart
 * body. Both client classes pass the answer text or error to finishWith or failWith of the shared
 * client base, with a fixed server-error message.
 */
#include "share/SinaWeiboClient.h"

#include "partners/PartnerKeys.h"
#include "share/NSStringUtils.h"
#include "share/ShareApiAnswer.h"

namespace {

const QString Format = QStringLiteral("json");
const QString ServerError = QStringLiteral("Weibo Server Error");

// Fills %1 with the format, e.g. "users/show.%1" becomes "users/show.json".
QString path(const char *pattern) { return QString::fromLatin1(pattern).arg(Format); }

}  // namespace

namespace SinaWeiboApi {

QString getURL(const QString &path, const Parameters &parameters) {
    // Joins the base and the path with "/", so a path that already starts with "/" would give a
    // double slash.
    const QString base = PartnerKeys::sinaV1ApiBase() + QChar('/') + path;
    return ShareApiAnswer::queryStringWithBase(base, parameters, true);
}

// Each pair becomes one multipart part: a boundary line, a Content-Disposition header naming the
// field, a blank line, the UTF-8 value and CRLF. For example, {status, hi} gives
// "--B\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\nhi\r\n". No closing boundary is
// written here.
QByteArray nameValString(const Parameters &parameters) {
    QByteArray out;
    for (const auto &[name, value] : parameters)
        out += "--" + QByteArray(ShareConnection::Boundary) +
               "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" +
               value.toUtf8() + "\r\n";
    return out;
}

QByteArray uploadBody(const QByteArray &jpeg, const QString &status, const QString &source) {
    QByteArray body = nameValString({{QStringLiteral("status"), status}, {QStringLiteral("source"), source}});
    // The JPEG part comes after the status and source parts, and only this function writes the
    // closing "--B--" line, so the picture is always the last part.
    body += "--" + QByteArray(ShareConnection::Boundary) +
            "\r\nContent-Disposition: form-data; name=\"pic\";filename=\"image.jpg\"\r\n"
            "Content-Type: image/jpeg\r\n\r\n";
    body += jpeg;
    // The leading CRLF ends the raw JPEG bytes; the field parts written by nameValString already
    // end with their own CRLF.
    body += "\r\n--" + QByteArray(ShareConnection::Boundary) + "--\r\n";
    return body;
}

}  // namespace SinaWeiboApi

SinaWeiboClient::SinaWeiboClient(QObject *target, std::shared_ptr<SinaOAuthEngine> engine,
                                 Action action)
    : ShareApiClient(std::move(action), target, std::move(engine)) {}

void SinaWeiboClient::getting(const QString &p, const SinaWeiboApi::Parameters &parameters,
                              bool signedCall) {
    // Only getPublicTimeline passes false, so every other read in this file is signed.
    setNeedAuth(signedCall);
    get(SinaWeiboApi::getURL(p, parameters));
}

void SinaWeiboClient::formPost(const QString &p, const std::optional<QString> &body) {
    setNeedAuth(true);
    // The base is named explicitly because this class declares its own post(status), which hides
    // the inherited post.
    SinaConnectionBase::post(SinaWeiboApi::getURL(p), body);
}

void SinaWeiboClient::getPublicTimeline() { getting(path("statuses/public_timeline.%1"), {}, false); }

// Only positive values are sent. For example, sinceID 0, maxID 500, page 2 and count 0 send just
// max_id=500 and page=2; the wrappers below pass 0 to leave one bound out.
void SinaWeiboClient::timeline(const QString &p, qint64 sinceID, qint64 maxID, int page, int count) {
    SinaWeiboApi::Parameters parameters;
    if (sinceID > 0) parameters.append({"since_id", QString::number(sinceID)});
    if (maxID > 0) parameters.append({"max_id", QString::number(maxID)});
    if (page > 0) parameters.append({"page", QString::number(page)});
    if (count > 0) parameters.append({"count", QString::number(count)});
    getting(p, parameters);
}

void SinaWeiboClient::getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(
    qint64 sinceID, qint64 maxID, int page, int count) {
    timeline(path("statuses/friends_timeline.%1"), sinceID, maxID, page, count);
}
void SinaWeiboClient::getFollowedTimelineMaximumID(qint64 maxID, int page, int count) {
    getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(0, maxID, page, count);
}
void SinaWeiboClient::getFollowedTimelineSinceIDStartingAtPageCount(qint64 sinceID, int page, int count) {
    getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(sinceID, 0, page, count);
}
void SinaWeiboClient::getMentionsSinceIDWithMaximumIDStartingAtPageCount(qint64 sinceID,
                                                                        qint64 maxID, int page,
                                                                        int count) {
    timeline(path("statuses/mentions.%1"), sinceID, maxID, page, count);
}
void SinaWeiboClient::getMentionsMaximumID(qint64 maxID, int page, int count) {
    getMentionsSinceIDWithMaximumIDStartingAtPageCount(0, maxID, page, count);
}
void SinaWeiboClient::getMentionsSinceIDStartingAtPageCount(qint64 sinceID, int page, int count) {
    getMentionsSinceIDWithMaximumIDStartingAtPageCount(sinceID, 0, page, count);
}

void SinaWeiboClient::favorite(qint64 statusID) {
    formPost(path("favorites/create.%1"), QStringLiteral("id=%1").arg(statusID));
}
void SinaWeiboClient::unfavorite(qint64 statusID) {
    // The id goes in the path rather than the body. The body is nullopt, so the base post sends
    // only "source=KEY".
    formPost(QStringLiteral("favorites/destroy/%1.%2").arg(statusID).arg(Format), std::nullopt);
}

// At most 100 ids are sent. Each id is reparsed as a 64-bit number, so a non-numeric id becomes 0;
// e.g. ["12", "x"] gives "12,0".
void SinaWeiboClient::getCommentCounts(const QStringList &ids) {
    QStringList written;
    for (const QString &id : ids) {
        if (written.size() == 100) break;
        written << QString::number(id.toLongLong());
    }
    getting(path("statuses/counts.%1"), {{"ids", written.join(',')}});
}

void SinaWeiboClient::getComments(qint64 statusID, int page, int count) {
    SinaWeiboApi::Parameters parameters{{"id", QString::number(statusID)}};
    if (page > 0) parameters.append({"page", QString::number(page)});
    if (count > 0) parameters.append({"count", QString::number(count)});
    getting(path("statuses/comments.%1"), parameters);
}

void SinaWeiboClient::getFriends(int userID, int cursor, int count) {
    SinaWeiboApi::Parameters parameters{{"user_id", QString::number(userID)},
                                        {"cursor", QString::number(cursor)}};
    if (count > 0) parameters.append({"count", QString::number(count)});
    getting(path("statuses/friends.%1"), parameters);
}

void SinaWeiboClient::getFollowers(int userID, int cursor, int count) {
    SinaWeiboApi::Parameters parameters{{"user_id", QString::number(userID)},
                                        {"cursor", QString::number(cursor)}};
    if (count > 0) parameters.append({"count", QString::number(count)});
    getting(path("statuses/followers.%1"), parameters);
}

void SinaWeiboClient::getUser(const QVariant &userID) {
    // The variant is turned into text, so either a number or a string id can be given.
    getting(path("users/show.%1"), {{"user_id", userID.toString()}});
}
void SinaWeiboClient::getUserByScreenName(const QString &screenName) {
    getting(path("users/show.%1"), {{"screen_name", screenName}});
}
void SinaWeiboClient::getFriendship(int targetID) {
    getting(path("friendships/show.%1"), {{"target_id", QString::number(targetID)}});
}
void SinaWeiboClient::follow(int userID) {
    formPost(path("friendships/create.%1"), QStringLiteral("user_id=%1").arg(userID));
}
void SinaWeiboClient::unfollow(int userID) {
    formPost(path("friendships/destroy.%1"), QStringLiteral("user_id=%1").arg(userID));
}
// The status is URI-encoded before it goes into the form body, so an "&" or "=" in the text cannot
// split the fields.
void SinaWeiboClient::post(const QString &status) {
    formPost(path("statuses/update.%1"),
             QStringLiteral("status=%1").arg(NSStringUtils::encodeAsURIComponent(status)));
}

// Signing is on, but the multipart data goes to sign without parameters. Status and source are
// sent both in the query and in the body. Without an engine, source is empty.
void SinaWeiboClient::upload(const QByteArray &jpeg, const QString &status) {
    setNeedAuth(true);
    const QString source = engine() ? engine()->consumerKey() : QString();
    postData(SinaWeiboApi::getURL(path("statuses/upload.%1"), {{"source", source}, {"status", status}}),
             SinaWeiboApi::uploadBody(jpeg, status, source));
}

void SinaWeiboClient::repost(qint64 statusID, const QString &tweet) {
    formPost(path("statuses/repost.%1"), QStringLiteral("id=%1&status=%2")
                                             .arg(statusID)
                                             .arg(NSStringUtils::encodeAsURIComponent(tweet)));
}

void SinaWeiboClient::comment(qint64 statusID, qint64 commentID, const QString &text) {
    const QString escaped = NSStringUtils::encodeAsURIComponent(text);
    // A non-zero commentID adds cid: 7, 3, "ok" gives "id=7&cid=3&comment=ok", while commentID 0
    // gives "id=7&comment=ok".
    formPost(path("statuses/comment.%1"),
             commentID != 0
                 ? QStringLiteral("id=%1&cid=%2&comment=%3").arg(statusID).arg(commentID).arg(escaped)
                 : QStringLiteral("id=%1&comment=%2").arg(statusID).arg(escaped));
}

void SinaWeiboClient::sendDirectMessage(const QString &text, int userID) {
    formPost(path("direct_messages/new.%1"),
             QStringLiteral("text=%1&user_id=%2").arg(NSStringUtils::encodeAsURIComponent(text)).arg(userID));
}

void SinaWeiboClient::alert() { ShareApiAnswer::showPostTooFastAlert(QStringLiteral("小琪提示")); }

void SinaWeiboClient::URLConnectionDidFinishLoading(const std::optional<QString> &text) {
    // The fixed ServerError text is passed to finishWith together with the answer, which may be
    // absent.
    finishWith(text, ServerError);
}

void SinaWeiboClient::URLConnectionDidFailWithError(const Error &error) { failWith(error); }

// Built with an empty Action and no engine; its connection type signs with the consumer made from
// the application key and secret.
SinaWeiBoCustomClient::SinaWeiBoCustomClient(QObject *target)
    : ShareApiClient(Action(), target) {}

void SinaWeiBoCustomClient::upload(const QByteArray &jpeg, const QString &status) {
    setNeedAuth(true);
    // Unlike SinaWeiboClient::upload, the source here is always the application key and never
    // depends on an engine.
    const QString source = PartnerKeys::sinaAppKey();
    postData(SinaWeiboApi::getURL(path("statuses/upload.%1"), {{"source", source}, {"status", status}}),
             SinaWeiboApi::uploadBody(jpeg, status, source));
}

void SinaWeiBoCustomClient::alert() { ShareApiAnswer::showPostTooFastAlert(QStringLiteral("小琪提示")); }

// Reports to nobody: only the error fields are kept until it goes.
void SinaWeiBoCustomClient::URLConnectionDidFinishLoading(const std::optional<QString> &text) {
    finishWith(text, ServerError);
}

void SinaWeiBoCustomClient::URLConnectionDidFailWithError(const Error &error) { failWith(error); }
