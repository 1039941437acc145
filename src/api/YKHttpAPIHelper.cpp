/*
 * Builds the common request values from the device, the user defaults and the logged-in user's
 * record, turns them into cookie text, and owns the single legacy engine. getHttpHeadDic gathers
 * the values, calling sourceId and deviceIdentifier (sourceId may write defaults on the way).
 * cookieText filters and joins those values, and resetCookieInHead stores the result as the
 * engine's "Cookie" header entry; startLoadYK does this before every POST. The engine lives in a
 * function-local static created under engineMutex, while deviceIdentifier caches its digest under
 * a mutex of its own. getFinalpostParams signs a parameter map on its own, apart from the rest.
 */
#include "api/YKHttpAPIHelper.h"

#include <QCoreApplication>
#include <QMutex>
#include <algorithm>

#include "api/YKHttpEngine.h"
#include "foundation/YKStringUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

namespace {

// Guards only the creation in shareHttpEngine; the slot itself is a function-local static, built
// on first use.
QMutex engineMutex;
std::unique_ptr<YKHttpEngine> &engineSlot() {
    static std::unique_ptr<YKHttpEngine> engine;
    return engine;
}

// Scale 1.0 or less gives "320*480"; otherwise the height chooses, e.g. 568 gives "640*1136" and
// 480 gives "640*960".
QString resolution() {
    const DeviceInfo &device = DeviceInfo::current();
    if (device.scale <= 1.0) return QStringLiteral("320*480");
    return device.screenSize.height() > 500 ? QStringLiteral("640*1136") : QStringLiteral("640*960");
}

}  // namespace

QString YKHttpAPIHelper::sourceId() {
    // Only a missing id is filled in, so a stored channel survives (the shell's rule too).
    UserDefaults &defaults = UserDefaults::standard();
    const QString fallback = QStringLiteral("AppstoreI1");
    QString source = defaults.string("sourceid");
    if (source.isEmpty()) {
        source = fallback;
        defaults.setValue("sourceid", source);
    }
    // Checked apart from sourceid: a stored sourceid with an empty subsourceid still gets the
    // fallback here, not the sourceid value.
    if (defaults.string("subsourceid").isEmpty()) defaults.setValue("subsourceid", fallback);
    return source;
}

QString YKHttpAPIHelper::deviceIdentifier() {
    const QString mac = DeviceInfo::current().macAddress.toUpper();
    if (mac.isEmpty()) return {};
    // Asked for by every request: the digest of the last address is kept.
    static QMutex mutex;
    static QString lastMac, lastDigest;
    // The compare and the update run under one lock, so two threads can't pair one address with
    // the other's digest.
    QMutexLocker lock(&mutex);
    if (mac != lastMac) {
        lastDigest = YKStringUtility::YKMD5(mac);
        lastMac = mac;
    }
    return lastDigest;
}

YKHttpHeadValues YKHttpAPIHelper::getHttpHeadDic() {
    const DeviceInfo &device = DeviceInfo::current();
    UserDefaults &defaults = UserDefaults::standard();
    const QStringList languages = defaults.stringArray("AppleLanguages");
    // A stored "AppleLanguages" list wins; otherwise value(0) of the device's list gives an empty
    // string when that list is empty.
    const QString language = languages.isEmpty() ? device.preferredLanguages.value(0) : languages.first();

    QString phpsessid, jhc, nickname, account, tk;
    // With no user record, the five login strings stay empty and addWhenSet below drops them.
    if (YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo()) {
        phpsessid = record->mphpsessid();
        jhc = record->mjhc();
        nickname = record->mnickname();
        account = record->maccount();
        tk = record->mtk();
    }

    YKHttpHeadValues values;
    const auto add = [&](const QString &key, const QString &value) { values.append(std::make_pair(key, value)); };
    add(QStringLiteral("platform"), QStringLiteral("iphone"));
    add(QStringLiteral("client_v"), QStringLiteral("2.0"));
    add(QStringLiteral("model"), device.model);
    add(QStringLiteral("imei"), deviceIdentifier());
    add(QStringLiteral("source"), sourceId());
    add(QStringLiteral("language"), language);
    add(QStringLiteral("product"), QStringLiteral("lanqi"));
    // Always sent, with an empty value.
    add(QStringLiteral("last_use_duration"), QString(""));
    // Tested by presence, not content: an empty stored startcityid still adds "postcode" with an
    // empty value.
    if (defaults.contains("startcityid")) add(QStringLiteral("postcode"), defaults.string("startcityid"));
    const auto addWhenSet = [&](const char *key, const QString &value) {
        if (!value.isEmpty()) add(QString::fromLatin1(key), value);
    };
    addWhenSet("PHPSESSID", phpsessid);
    addWhenSet("platform_v", device.systemVersion);
    addWhenSet("JHC", jhc);
    addWhenSet("nickname", nickname);
    addWhenSet("account", account);
    addWhenSet("tk", tk);
    add(QStringLiteral("resolution"), resolution());
    addWhenSet("idfa", device.advertisingId);
    addWhenSet("idfv", device.vendorId);
    return values;
}

// The first pair with that name wins when names repeat; an absent name gives an empty string.
QString YKHttpAPIHelper::valueOf(const YKHttpHeadValues &values, const QString &key) {
    for (const auto &[name, value] : values)
        if (name == key) return value;
    return {};
}

bool YKHttpAPIHelper::isSafeCookieValue(const QString &value) {
    return std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        // Refuses C0 controls, DEL, other Unicode control characters and the line and paragraph
        // separators; an empty value passes.
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

bool YKHttpAPIHelper::isLoginValue(const QString &name) {
    static const QStringList names = {QStringLiteral("PHPSESSID"), QStringLiteral("JHC"), QStringLiteral("nickname"),
                                      QStringLiteral("account"), QStringLiteral("tk")};
    return names.contains(name);
}

YKHttpHeadValues YKHttpAPIHelper::withoutLoginValues(const YKHttpHeadValues &values) {
    YKHttpHeadValues out;
    for (const auto &pair : values)
        if (!isLoginValue(pair.first)) out.append(pair);
    return out;
}

bool YKHttpAPIHelper::isAcceptableCookieValue(const QByteArray &value) {
    // Measured in bytes before decoding, so 513 bytes are refused even when they decode to fewer
    // characters.
    if (value.size() > MaxCookieValueLength) return false;
    return std::none_of(value.cbegin(), value.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The byte check also refuses ';', which would start a new cookie pair; the decoded text
        // then gets the Unicode check as well.
        return u < 0x20 || u == 0x7F || c == ';';
    }) && isSafeCookieValue(QString::fromUtf8(value));
}

QString YKHttpAPIHelper::cookieText(const YKHttpHeadValues &values) {
    QString text;
    for (const auto &[name, value] : values) {
        // A pair is dropped whole when either its name or its value fails, and "; " goes only
        // between kept pairs: [a=1, b="x\ny", c=3] gives "a=1; c=3".
        if (!isSafeCookieValue(value) || !isSafeCookieValue(name)) continue;
        if (!text.isEmpty()) text += QStringLiteral("; ");
        text += name + '=' + value;
    }
    return text;
}

YKHttpEngine *YKHttpAPIHelper::shareHttpEngine() {
    QMutexLocker lock(&engineMutex);
    auto &engine = engineSlot();
    if (!engine) {
        // The engine starts with an empty header map and is moved to the application's thread, so
        // its reply handling runs there; with no QCoreApplication it stays on the creating thread.
        engine = YKHttpEngine::engineWithHeaderParams(QVariantMap{});
        if (QCoreApplication::instance()) engine->moveToThread(QCoreApplication::instance()->thread());
    }
    return engine.get();
}

void YKHttpAPIHelper::resetCookieInHead() {
    // getHttpHeadDic runs anew each time, so the cookie reflects the user record at this moment.
    shareHttpEngine()->setHeaderValue(QStringLiteral("Cookie"), cookieText(getHttpHeadDic()));
}

int YKHttpAPIHelper::startLoadYK(const QString &url, const QVariantMap &extraParams, QObject *object,
                                 const char *onAction, const char *failAction) {
    resetCookieInHead();
    return shareHttpEngine()->startDefaultAsynchronousRequest(url, extraParams, object, onAction, failAction);
}

void YKHttpAPIHelper::cancelRequestByID(int requestId) { shareHttpEngine()->cancelRequestByID(requestId); }

void YKHttpAPIHelper::cancelAllRequest() { shareHttpEngine()->cancelAllRequest(); }

QVariantMap YKHttpAPIHelper::getFinalpostParams(const QVariantMap &params) {
    // An empty map returns an empty map, with no "sign".
    if (params.isEmpty()) return {};
    QList<PostParamsData> pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        pairs.append(PostParamsData(it.key(), it.value().toString()));
    pairs.append(PostParamsData(QStringLiteral("authtype"), QStringLiteral("md5")));
    // An ordinal, case-sensitive order. If the params already hold "authtype", both values enter
    // the signed text and the appended "md5" wins in the result.
    std::stable_sort(pairs.begin(), pairs.end(), [](const PostParamsData &a, const PostParamsData &b) {
        return a.myCompareMethodWithData(b) < 0;
    });
    QString signedText;
    QVariantMap result;
    for (const PostParamsData &pair : pairs) {
        // Values are joined with no separator and without keys: {b:"2", a:"1"} sorts to a,
        // authtype, b, so "sign" is MD5 of "1md52".
        signedText += pair.m_value();
        if (pair.m_key() != QLatin1String("weblogid") && pair.m_key() != QLatin1String("userid"))
            result.insert(pair.m_key(), pair.m_value());
    }
    result.insert(QStringLiteral("sign"), YKStringUtility::YKMD5(signedText));
    return result;
}
