#pragma once

#include "share/ShareApiClient.h"
#include "share/URLConnection.h"

// One call of the Kaixin open API, signed with the engine's access token. It owns itself once
// its call has started: it reports once through the action, then deletes itself.
class kxClient : public ShareApiClient<URLConnection, kxClient> {
    Q_OBJECT
public:
    using Parameters = QList<QPair<QString, QString>>;

    kxClient(QObject *target, std::shared_ptr<OAuthEngine> engine, Action action);
    static kxClient *initWithTarget(QObject *target, std::shared_ptr<OAuthEngine> engine, Action action) {
        return new kxClient(target, std::move(engine), std::move(action));
    }

    void getUserInfo();
    void getUserFriendList(int start, int num);
    // The picture address goes along when there is one.
    void publishMsg(const QString &text, const QString &pictureURL = QString());

    // "<Kaixin API base><path>", then the parameters ("?" first, "&" between).
    static QString getURL(const QString &path, const Parameters &parameters = {});
    static QString _encodeString(const QString &text);

    // "小琪提示!" whatever the error was.
    void alert();

protected:
    void URLConnectionDidFinishLoading(const std::optional<QString> &text) override;
    void URLConnectionDidFailWithError(const Error &error) override;
};
