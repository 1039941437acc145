#pragma once

#include "share/ShareApiClient.h"
#include "share/SinaURLConnection.h"

namespace SinaWeiboApi {
using Parameters = QList<QPair<QString, QString>>;
// "<API host>/<path>", then the parameters with "?" and "&".
QString getURL(const QString &path, const Parameters &parameters = {});
// The multipart field parts of the pairs, in order.
QByteArray nameValString(const Parameters &parameters);
// The whole picture-post body: the fields, then the JPEG part and the closing boundary.
QByteArray uploadBody(const QByteArray &jpeg, const QString &status, const QString &source);
}  // namespace SinaWeiboApi

// One call of the Sina Weibo version 1 open API. The client owns itself once its call has
// started: it reports once to its target through the action, then deletes itself.
class SinaWeiboClient : public ShareApiClient<SinaURLConnection, SinaWeiboClient> {
    Q_OBJECT
public:
    SinaWeiboClient(QObject *target, std::shared_ptr<SinaOAuthEngine> engine, Action action);
    static SinaWeiboClient *initWithTarget(QObject *target, std::shared_ptr<SinaOAuthEngine> engine,
                                           Action action) {
        return new SinaWeiboClient(target, std::move(engine), std::move(action));
    }

    void getPublicTimeline();
    void getFollowedTimelineSinceIDWithMaximumIDStartingAtPageCount(qint64 sinceID, qint64 maxID,
                                                                   int page, int count);
    void getFollowedTimelineMaximumID(qint64 maxID, int page, int count);
    void getFollowedTimelineSinceIDStartingAtPageCount(qint64 sinceID, int page, int count);
    void getMentionsSinceIDWithMaximumIDStartingAtPageCount(qint64 sinceID, qint64 maxID, int page,
                                                           int count);
    void getMentionsMaximumID(qint64 maxID, int page, int count);
    void getMentionsSinceIDStartingAtPageCount(qint64 sinceID, int page, int count);
    void favorite(qint64 statusID);
    void unfavorite(qint64 statusID);
    void getCommentCounts(const QStringList &ids);
    void getComments(qint64 statusID, int page, int count);
    void getFriends(int userID, int cursor, int count);
    void getFollowers(int userID, int cursor, int count);
    void getUser(const QVariant &userID);
    void getUserByScreenName(const QString &screenName);
    void getFriendship(int targetID);
    void follow(int userID);
    void unfollow(int userID);
    void post(const QString &status);
    void upload(const QByteArray &jpeg, const QString &status);
    void repost(qint64 statusID, const QString &tweet);
    void comment(qint64 statusID, qint64 commentID, const QString &comment);
    void sendDirectMessage(const QString &text, int userID);

    void alert();

protected:
    void URLConnectionDidFinishLoading(const std::optional<QString> &text) override;
    void URLConnectionDidFailWithError(const Error &error) override;

private:
    void timeline(const QString &path, qint64 sinceID, qint64 maxID, int page, int count);
    void getting(const QString &path, const SinaWeiboApi::Parameters &parameters, bool signedCall = true);
    void formPost(const QString &path, const std::optional<QString> &body);
};

// The picture post alone, signed with the system's own Sina key; reports to nobody.
class SinaWeiBoCustomClient : public ShareApiClient<SinaURLCustomConnection, SinaWeiBoCustomClient> {
    Q_OBJECT
public:
    explicit SinaWeiBoCustomClient(QObject *target);
    static SinaWeiBoCustomClient *initWithTarget(QObject *target) { return new SinaWeiBoCustomClient(target); }

    void upload(const QByteArray &jpeg, const QString &status);
    void alert();

protected:
    void URLConnectionDidFinishLoading(const std::optional<QString> &text) override;
    void URLConnectionDidFailWithError(const Error &error) override;
};
