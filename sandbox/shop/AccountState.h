#pragma once

// What the sandbox keeps of each account for the life of one server: who may log in (the
// password only as a salted hash, in memory), the login tokens it handed out, partner
// bindings, delivery addresses, order states, the phone bound for reminders and balance
// payments with the codes sent to it, subscriptions, magic-box prizes, lottery entries and
// likes. Guests (no "tk" cookie) are the fixtures' shopper.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class SandboxServer;
class ShopState;
struct SandboxRequest;
struct SandboxReply;

struct ShopAccount {
    QString account;  // the user name
    QString uid;
    QString nickname;
    QString email;
    QByteArray passwordSalt;
    QByteArray passwordHash;  // empty: no password login (the fixtures' shopper)
    QMap<QString, QString> partners;  // site name -> partner code

    QList<QJsonObject> addresses;
    bool webPaymentSecond = false;  // its confirmations list web payment before the Alipay client
    std::optional<qint64> balanceCents;  // the balance it starts with; none: the shop's usual
    bool baseLevel = false;              // 普通会员 with nothing bought (a new account); else the fixtures' level
    bool phoneProvedAtLogin = false;     // it starts with the balance's phone check passed
    bool fixtureOrders = false;          // the fixtures' orders are its own (the guest and lanqi_demo)
    QMap<QString, QString> orderStatus;  // order id -> status, over the fixtures' orders
    QStringList comments;                // "order id/product id" of rated lines

    QString phone;  // bound for reminders and balance payments; empty when none
    QString bindTime;
    QString sendHour = QStringLiteral("9");
    QString pendingPhone;  // the number the last check code went to
    QString pendingCode;
    QStringList subscriptions;  // product ids

    QList<QJsonObject> prizes;  // magic-box prizes, "status" "new" until claimed
    int draws = 0;
    QSet<QString> lotteries;  // hash ids joined
    QStringList likes;        // product ids
};

struct ShopAccounts {
    QMap<QString, ShopAccount> byName;
    QMap<QString, QString> tokens;         // login token -> user name
    QMap<QString, QString> partnerLogins;  // "site/token" -> user name
    QMap<QString, QString> lastSessions;   // user name -> the session of its latest login
    int nextUid = 20001;
    int nextAddressID = 6101;
    int prizeCounter = 0;
    QList<QVariantMap> crashReports;  // "time", "client_v" and the size of "log"
    int launches = 0;
    QStringList deviceTokens;
    // The version check's answer: "" none, "optional" or "forced" (a newer version exists).
    QString updateAnswer;

    // The key credentials are deciphered with: the client's setting "desKey". None is built
    // in: the environment variable LANQI_DES_KEY hands it over (scripts/run and the test
    // harness generate one per run); without it every credential is refused.
    QString desKey;
    // Where the sandbox tells the check codes it "sent by SMS"; standard error by default.
    std::function<void(const QString &line)> codeLog;
    QMap<QString, QString> sentCodes;  // phone -> last code sent (tests read it)

    // Forgets every login token of the account: its next request answers error "506".
    void expireLogins(const QString &account);
};

namespace ShopAccountRoad {

constexpr const char *kGuest = "xiaoqi";  // the fixtures' shopper

// The account a request acts for: the guest without a "tk" cookie, none for a token the
// sandbox does not know (the caller answers error "506"). Call under the state's lock.
ShopAccount *accountFor(ShopState &state, const SandboxRequest &request);
SandboxReply sessionExpired();
// A plain-text credential from its DES and Base64 form; none when it does not decipher.
std::optional<QString> decipher(const ShopAccounts &accounts, const QString &text);
// Sends a code of the given digits (six unless the form asks fewer) to the phone (logged, never
// returned in an answer).
QString sendCode(ShopAccounts &accounts, ShopAccount &account, const QString &phone, int digits = 6);
bool isMobile(const QString &text);
// The prize history a shopper starts with: the fixture's rows and one of each state the prize
// list's buttons tell apart.
QList<QJsonObject> samplePrizes(const ShopState &state);

}  // namespace ShopAccountRoad

void registerAccountHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerOrdersHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerSupportHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
void registerLotteryHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state);
