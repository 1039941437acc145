/*
 * Starts API calls through the shared HTTP client and turns their outcome into delegate calls,
 * cookie updates and stored answers. The start variants set three cache flags, plus the
 * fresh-answer flag, and startLoad derives the cache policy and the maximum age from them.
 * fullStartFailure may retry from the cache alone, and onRequestCompleteEnd clears all four flags
 * when a completion ends. A success runs in a fixed order: onRequestCompleteStart, then
 * onRequestFinishDefault (cookies, JSON parsing, session error, judging), then the subclass's
 * onRequestFinish, then the deferred cache store. Any of these hooks may end with this object
 * deleted, which is why QPointer guards follow each one.
 */
#include "api/LanqiBaseAction.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>
#include <QThreadPool>
#include <utility>

#include "api/AnswerWords.h"
#include "api/LQURLCache.h"
#include "api/YKHttpAPIHelper.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "ui/WebView.h"

namespace {

// Deferred saves of the user record run one at a time, off the main thread; each save takes a
// consistent copy of the record under the record's own lock.
QThreadPool &saveQueue() {
    // The pool is built on first use and never deleted, and its single thread runs the queued
    // saves in the order they were started.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// Anything but an object, such as an array answer or Undefined, becomes an empty object, so the
// ret* readers give empty strings for it.
QJsonObject envelope(const QJsonValue &data) { return data.isObject() ? data.toObject() : QJsonObject(); }

}  // namespace

// The shared network-error message with the given code filled in, so each error kind differs only
// by its number.
QString LanqiRequestError::storedText(int code) {
    return QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:%1)").arg(code);
}

Error LanqiRequestError::unusableAnswer() { return Error{NetworkDomain, NotJSONObject, storedText(NotJSONObject)}; }

// A blank or whitespace-only description is replaced by the unusable-answer error; any other error
// passes through unchanged.
Error LanqiRequestError::worded(const Error &error) {
    return error.description.trimmed().isEmpty() ? unusableAnswer() : error;
}

LanqiBaseAction::LanqiBaseAction(QObject *delegate, QObject *parent)
    : QObject(parent), m_baseActionDelegate(delegate) {}

// Clears the delegate and cancels the outstanding operation, so no result of it is reported after
// destruction.
LanqiBaseAction::~LanqiBaseAction() { cancelRequest(); }

QString LanqiBaseAction::urlWithPath(const QString &path) {
    // The base is the string held in the defaults under changeDevelopmentEnvironment, joined by
    // plain concatenation with no separator added.
    return UserDefaults::standard().string("changeDevelopmentEnvironment") + path;
}

// Blocks until every queued cookie save has run.
void LanqiBaseAction::waitForPendingSaves() { saveQueue().waitForDone(); }

// ---- starts ----------------------------------------------------------------------------

int LanqiBaseAction::startLoad(const QString &url, const std::optional<LQFormFields> &extraParams) {
    // Both error flags are 1, so transfer errors and refusals in the result reach the delegate.
    return startLoad(url, extraParams, 1, 1);
}

int LanqiBaseAction::startLoad(const QString &url, const std::optional<LQFormFields> &extraParams,
                               int requestErrorAble, int resultErrorCauseErrorAble) {
    m_isRequesting = true;
    m_RequestErrorAble = requestErrorAble;
    m_ResultErrorCauseErrorAble = resultErrorCauseErrorAble;

    // A URL on the API base becomes a path relative to it; another host's URL stays absolute.
    const QString path = LQHTTPClient::sharedClient().relativePath(url);
    // Only the first-use-cache flag makes the first attempt read the cache; the after-failure flag
    // alone still loads from the network and is checked later in fullStartFailure.
    const LQCachePolicy policy = m_isSaveRespTOSD >= 1 ? LQCachePolicy::ReturnCacheDataElseLoad
                                                        : LQCachePolicy::UseProtocolCachePolicy;
    // One attempt, as requestRetryingNumberOfTimes(1, ...) makes it, without its wrapping.
    QPointer<LanqiBaseAction> self(this);
    // Keeping the operation lets cancelRequest cancel it and RemoveCurrCache find its request.
    keepOperation(LQHTTPClient::sharedClient().apiPath(
        path, extraParams, policy,
        [self](LQHTTPRequestOperation *operation, const QByteArray &) {
            // A deleted or cancelled action gets no callback.
            if (self && !operation->isCancelled()) self->successWithOperation(operation);
        },
        [self, path, extraParams](LQHTTPRequestOperation *operation, const Error &error) {
            if (self && !operation->isCancelled()) self->fullStartFailure(path, extraParams, operation, error);
        },
        maxCacheAge(policy)));
    // Always returns 1; a failure is reported later through the handlers, never through this
    // value.
    return 1;
}

double LanqiBaseAction::maxCacheAge(LQCachePolicy policy) const {
    // Example: ReturnCacheDataElseLoad with m_maxCacheTimeSecond 600 gives 600. Any other policy,
    // or a limit of 0 or less, gives -1, which the cache reads as any age.
    return policy == LQCachePolicy::ReturnCacheDataElseLoad && m_maxCacheTimeSecond > 0 ? double(m_maxCacheTimeSecond)
                                                                                        : -1.0;
}

int LanqiBaseAction::startLoadUseSDCache(const QString &url, const std::optional<LQFormFields> &extraParams,
                                         int requestErrorAble, int resultErrorCauseErrorAble,
                                         int onlyAfterFaidUseCache, int firstRequestUseCache,
                                         int maxCacheTimeSecond) {
    // These values last only until onRequestCompleteEnd clears them at the end of this call's
    // completion.
    m_isSaveRespTOSD = firstRequestUseCache;
    m_isAfterFaidUseCache = onlyAfterFaidUseCache;
    m_maxCacheTimeSecond = maxCacheTimeSecond;
    return startLoad(url, extraParams, requestErrorAble, resultErrorCauseErrorAble);
}

int LanqiBaseAction::startLoadFreshKeepingAnswer(const QString &url, const std::optional<LQFormFields> &extraParams,
                                                 int requestErrorAble, int resultErrorCauseErrorAble) {
    // No cache read and no fallback, yet m_keepsFreshAnswer alone satisfies the storing condition
    // in onRequestFinishDefault, so a good answer is still stored.
    m_isSaveRespTOSD = 0;
    m_isAfterFaidUseCache = 0;
    m_maxCacheTimeSecond = 0;
    m_keepsFreshAnswer = true;
    return startLoad(url, extraParams, requestErrorAble, resultErrorCauseErrorAble);
}

int LanqiBaseAction::startLoadUseCacheOnlyAfterFaild(const QString &url, int requestErrorAble,
                                                     int resultErrorCauseErrorAble,
                                                     const std::optional<LQFormFields> &extraParams) {
    // With both flags at 1, the first attempt already uses ReturnCacheDataElseLoad, and a failure
    // also falls back to a cache-only read.
    m_isSaveRespTOSD = 1;
    m_isAfterFaidUseCache = 1;
    m_maxCacheTimeSecond = 0;
    return startLoad(url, extraParams, requestErrorAble, resultErrorCauseErrorAble);
}

// Starts nothing: it only clears the first-use-cache flag and, for a cachePolicy of 9, sets the
// after-failure flag for the next start.
void LanqiBaseAction::apiPath(const QString &, const std::optional<LQFormFields> &, int cachePolicy) {
    m_isSaveRespTOSD = 0;
    if (cachePolicy == 9) m_isAfterFaidUseCache = 1;
}

void LanqiBaseAction::keepOperation(LQHTTPRequestOperation *operation) {
    m_operation = operation;
    if (operation) m_request = operation->request();
}

// With a failure handler, count is the number of attempts. Example: count 2 tries once, fails and
// calls itself with 1, tries again, fails and calls itself with 0, which hands the last operation
// and error to failure.
void LanqiBaseAction::requestRetryingNumberOfTimes(unsigned count, const QString &path,
                                                   const std::optional<LQFormFields> &parameters,
                                                   LQCachePolicy policy, LQHTTPRequestOperation *operation,
                                                   const std::optional<Error> &error, SuccessHandler success,
                                                   FailureHandler failure) {
    if (count != 0 || !failure) {
        QPointer<LanqiBaseAction> self(this);
        const double maxAge = maxCacheAge(policy);
        keepOperation(LQHTTPClient::sharedClient().apiPath(
            path, parameters, policy,
            [self, success](LQHTTPRequestOperation *op, const QByteArray &body) {
                if (!self || op->isCancelled()) return;
                if (success) success(op, body);
            },
            [self, count, path, parameters, policy, success, failure](LQHTTPRequestOperation *op,
                                                                      const Error &err) {
                if (!self || op->isCancelled()) return;
                self->requestRetryingNumberOfTimes(count == 0 ? 0 : count - 1, path, parameters, policy, op,
                                                   err, success, failure);
            },
            maxAge));
        return;
    }
    // When first called with count 0, this is reached without any attempt, and an empty Error
    // stands in for the absent one.
    failure(operation, error.value_or(Error{}));
}

void LanqiBaseAction::fullStartFailure(const QString &path, const std::optional<LQFormFields> &parameters,
                                       LQHTTPRequestOperation *operation, const Error &error) {
    // Sent with ReturnCacheDataDontLoad, so the retry reads only the cache, and its result alone
    // decides between success and failure.
    if (m_isAfterFaidUseCache >= 1) {
        // The failed attempt completes nothing: the stored answer (or its absence) does.
        QPointer<LanqiBaseAction> self(this);
        keepOperation(LQHTTPClient::sharedClient().apiPath(
            path, parameters, LQCachePolicy::ReturnCacheDataDontLoad,
            [self](LQHTTPRequestOperation *op, const QByteArray &) {
                if (self) self->successWithOperation(op);
            },
            [self](LQHTTPRequestOperation *op, const Error &err) {
                if (self) self->failedWithOperation(op, err);
            }));
        return;
    }
    // Without the after-failure flag, the network error is reported as it is.
    failedWithOperation(operation, error);
}

// ---- completion ------------------------------------------------------------------------

void LanqiBaseAction::successWithOperation(LQHTTPRequestOperation *operation) {
    // A hook may delete this object, so self is checked after each one before any member is used
    // again.
    QPointer<LanqiBaseAction> self(this);
    onRequestCompleteStart();
    if (!self) return;
    onRequestFinishDefault(operation);
    if (!self) return;
    // Reading and resetting in one step keeps a later completion from inheriting this answer's
    // decision.
    const bool keep = std::exchange(m_storeAnswer, false);
    // A refused answer skips the subclass hook and the store but still resets the flags.
    if (std::exchange(m_refusedAnswer, false)) {
        onRequestCompleteEnd();
        return;
    }
    onRequestFinish(operation->responseString());
    // The store comes only after the subclass has used the answer, and only if
    // onRequestFinishDefault and keepAndJudgeAnswer allowed it.
    if (keep) storeAnswerLater(operation);
    if (!self) return;
    onRequestCompleteEnd();
}

void LanqiBaseAction::storeAnswerLater(LQHTTPRequestOperation *operation) {
    // The storage policy stays at its default, Allowed, and userInfo stays empty.
    LQCachedURLResponse cached;
    cached.response = operation->response();
    cached.data = operation->responseData();
    // The screen has its answer; the cache takes it on a later turn of the loop, and its
    // disk write runs on the cache's own thread.
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->storeCachedResponseLater(cached, operation->request());
}

void LanqiBaseAction::failedWithOperation(LQHTTPRequestOperation *operation, const Error &error) {
    QPointer<LanqiBaseAction> self(this);
    onRequestCompleteStart();
    if (!self) return;
    onRequestFailedDeault(operation, error);
    if (!self) return;
    onRequestFailed(QString());
    if (!self) return;
    onRequestCompleteEnd();
}

void LanqiBaseAction::onRequestCompleteStart() {
    // The operation is forgotten before any hook runs, so a cancelRequest from a hook leaves the
    // finished operation alone.
    m_isRequesting = false;
    m_operation = nullptr;
    // The delegate's stopLoading is called only when sendsStopLoadingOnCompletion() allows it.
    if (!sendsStopLoadingOnCompletion()) return;
    if (LanqiBaseActionDelegate *delegate = delegateInterface()) delegate->stopLoading();
}

void LanqiBaseAction::onRequestCompleteEnd() {
    // Once these are reset, a plain startLoad that follows uses UseProtocolCachePolicy and neither
    // stores answers nor falls back to the cache.
    m_isSaveRespTOSD = 0;
    m_isAfterFaidUseCache = 0;
    m_maxCacheTimeSecond = 0;
    m_keepsFreshAnswer = false;
}

void LanqiBaseAction::onRequestFinish(const QString &) {}

void LanqiBaseAction::onRequestFailed(const QString &) {}

void LanqiBaseAction::onRequestFinishDefault(LQHTTPRequestOperation *operation) {
    // Both decisions start false, so an early return below means no store and no refusal.
    m_storeAnswer = false;
    m_refusedAnswer = false;
    m_storedAnswer = operation->isFromCache();
    // A stored answer never writes login cookies: a logout must not be undone by it. Nor does
    // an answer of another host (the review host): only the API's origin sets the login.
    const LQHTTPClient &client = LQHTTPClient::sharedClient();
    // Cookies are taken only from a network answer to an API-origin request, and only when the
    // final response URL is empty or also on the API origin.
    if (!operation->isFromCache() && client.isApiOrigin(operation->request().url) &&
        (operation->response().url.isEmpty() || client.isApiOrigin(operation->response().url))) {
        QList<QNetworkCookie> cookies;
        // Every Set-Cookie header counts, even when there are several, and one header may parse
        // into more than one cookie.
        for (const auto &[name, value] : operation->response().headers)
            if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) cookies += QNetworkCookie::parseCookies(value);
        buildCookies(cookies);
    }

    QJsonParseError parseError;
    // UTF-8 bodies (nearly all) are parsed as they came, without a round trip through UTF-16.
    const QString charset = operation->response().textEncoding.toLower();
    // An empty charset counts as UTF-8.
    const bool utf8 = charset.isEmpty() || charset == QLatin1String("utf-8") || charset == QLatin1String("utf8");
    const QJsonDocument document = QJsonDocument::fromJson(
        utf8 ? operation->responseData() : operation->responseString().toUtf8(), &parseError);
    // A document counts as parsed only when it has no parse error and is not null.
    const bool parsed = parseError.error == QJsonParseError::NoError && !document.isNull();
    QPointer<LanqiBaseAction> self(this);
    // When the body is not a JSON object and errors are reported, the delegate hears NotJSONObject
    // and nothing else happens. Without a delegate, or with reporting off, a parsed array goes on
    // below.
    if (!parsed || !document.isObject()) {
        if (m_RequestErrorAble == 1) {
            if (LanqiBaseActionDelegate *delegate = delegateInterface()) {
                // The hook that runs next must not read the previous answer as this one's.
                m_responseData = QJsonValue(QJsonValue::Undefined);
                delegate->onRequestError(Error{LanqiRequestError::NetworkDomain, LanqiRequestError::NotJSONObject,
                                               LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)});
                return;
            }
        }
    }
    if (!parsed) {
        m_responseData = QJsonValue(QJsonValue::Undefined);
        return;
    }
    // An array is kept as the answer, but envelope() turns it into an empty object, so its result
    // is empty and it ends in the refusal branch below without being stored.
    m_responseData = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());

    const QString result = retResult();
    const QString message = retMessage();
    const QString errorText = retError();
    // Only a good answer may replace a stored one, and only a request that reads the cache
    // back (a cache flag) stores at all: personal answers never reach the disk.
    m_storeAnswer = document.isObject() && result == QLatin1String("1") && errorText != QLatin1String("506") &&
                    (m_isSaveRespTOSD >= 1 || m_isAfterFaidUseCache >= 1 || m_keepsFreshAnswer) &&
                    !operation->isFromCache() &&
                    !operation->isRedirected();
    // Error "506" is a lost session: the login is cleared, and this check comes before the result
    // check, so result "1" does not save it.
    if (errorText == QLatin1String("506")) {
        logOutAfterSessionError();
        if (!self) return;
        if (m_RequestErrorAble == 1) {
            if (LanqiBaseActionDelegate *delegate = delegateInterface())
                delegate->reLogInWithError(
                    Error{LanqiRequestError::LoginDomain, TextNumbers::intValue(result), message});
        }
        return;
    }
    if (result == QLatin1String("1")) {
        // Keep lets the store go ahead; any other verdict stops it, and only Refuse goes on to the
        // steps below.
        const AnswerUse use = keepAndJudgeAnswer();
        if (use != AnswerUse::Keep) m_storeAnswer = false;
        if (use != AnswerUse::Refuse) return;
        m_refusedAnswer = true;
        // A refused answer kept by an earlier run is dropped: the next opening asks the server.
        if (operation->isFromCache())
            if (LQURLCache *cache = LQURLCache::sharedURLCache())
                cache->removeCachedResponseForRequest(operation->request());
        // A refusal is reported only when both error flags are 1.
        if (m_RequestErrorAble == 1 && m_ResultErrorCauseErrorAble == 1)
            if (LanqiBaseActionDelegate *delegate = delegateInterface())
                delegate->onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // A refusal without words of its own (or with no result at all) reaches every screen as
    // the shared message.
    if (m_RequestErrorAble == 1 && m_ResultErrorCauseErrorAble == 1) {
        if (LanqiBaseActionDelegate *delegate = delegateInterface()) {
            // The result becomes the error code; a non-numeric or empty result goes through
            // TextNumbers::intValue as it stands.
            Error refusal{LanqiRequestError::NetworkDomain, TextNumbers::intValue(result), message};
            // The code stays: some refusals (402) are told apart by it.
            if (message.trimmed().isEmpty())
                refusal.description = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
            delegate->onRequestError(refusal);
        }
    }
}

void LanqiBaseAction::onRequestFailedDeault(LQHTTPRequestOperation *operation, const Error &error) {
    // A missing operation counts as status 0 and so takes none of the status mappings.
    const int status = operation ? operation->response().statusCode : 0;
    Error delivered = error;
    // Example: status 404 becomes NotFound with the shared message. A URL-domain error with any
    // other status becomes TransferFailed, and any other error is delivered unchanged.
    if (status == 500 || status == 404 || status == 403) {
        const int code = status == 500 ? LanqiRequestError::ServerError
                         : status == 404 ? LanqiRequestError::NotFound
                                         : LanqiRequestError::Forbidden;
        delivered = Error{LanqiRequestError::NetworkDomain, code, LanqiRequestError::storedText(code)};
    } else if (error.domain == LQURLError::Domain) {
        delivered = Error{LQURLError::Domain, LanqiRequestError::TransferFailed,
                          LanqiRequestError::storedText(LanqiRequestError::TransferFailed)};
    }
    if (m_RequestErrorAble == 1) {
        if (LanqiBaseActionDelegate *delegate = delegateInterface()) delegate->onRequestError(delivered);
    }
}

void LanqiBaseAction::logOutAfterSessionError() {
    // The record is cleared only when there is one, but the cookie, web and address steps below
    // run either way.
    if (YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo())
        record->clearForSessionError();  // the eleven fields, saved at once
    YKHttpAPIHelper::resetCookieInHead();
    // Nor does the web engine keep the lost login for its pages' own requests.
    WebView::syncLoginCookies();
    UserDefaults &defaults = UserDefaults::standard();
    // The saved delivery-address keys are removed as well, so the next login does not show the
    // lost account's address.
    for (const char *key : {"dilivery_address_address", "dilivery_address_address_id", "dilivery_address_mobile",
                            "dilivery_address_phone", "dilivery_address_receiver_name", "dilivery_address_uid"})
        defaults.remove(QString::fromLatin1(key));
    defaults.synchronize();
    // The screens hear of it as of a logout: the user centre's head would keep the lost login.
    NotificationCenter::defaultCenter().post(QStringLiteral("kFreshenLoginAndLogoutNotitfication"));
}

void LanqiBaseAction::buildCookies(const QList<QNetworkCookie> &cookies) {
    if (cookies.isEmpty()) return;
    const auto utility = YKUserInfoUtility::shareData();
    YKUserDataInfo *record = utility->m_userDataInfo();
    if (!record) return;
    struct Field {
        const char *cookie;
        QString (YKUserDataInfo::*get)() const;
        void (YKUserDataInfo::*set)(const QString &);
    };
    // Each row links a cookie name to the user-record field it fills, through that field's getter
    // and setter.
    static const Field fields[] = {
        {"PHPSESSID", &YKUserDataInfo::mphpsessid, &YKUserDataInfo::setMphpsessid},
        {"uid", &YKUserDataInfo::mid, &YKUserDataInfo::setMid},
        {"account", &YKUserDataInfo::maccount, &YKUserDataInfo::setMaccount},
        {"tk", &YKUserDataInfo::mtk, &YKUserDataInfo::setMtk},
        {"nickname", &YKUserDataInfo::mnickname, &YKUserDataInfo::setMnickname},
        {"JHC", &YKUserDataInfo::mjhc, &YKUserDataInfo::setMjhc},
    };
    bool changed = false;
    for (const QNetworkCookie &cookie : cookies) {
        for (const Field &field : fields) {
            // Names are compared case-sensitively against the table, so a cookie must match a
            // row's spelling exactly.
            if (cookie.name() != field.cookie) continue;
            // Refused on arrival: a value that could never be sent back would silently end
            // the session, and an oversized one would go out with every call.
            if (!YKHttpAPIHelper::isAcceptableCookieValue(cookie.value())) continue;
            const QString value = QString::fromUtf8(cookie.value());
            // An empty value never clears a field, and an unchanged value does not count as a
            // change, so a repeated cookie causes no save.
            if (!value.isEmpty() && value != (record->*field.get)()) {
                (record->*field.set)(value);
                changed = true;
            }
        }
    }
    if (!changed) return;
    // In debug or synchronous mode the record is saved on this thread before the method returns.
    // Otherwise the save is queued and reads the record through the captured utility when it runs.
    if (m_debug != 0 || m_isSynchronous != 0) {
        cookiesave(record);
    } else {
        saveQueue().start([utility] { cookiesave(utility->m_userDataInfo()); });
    }
}

void LanqiBaseAction::cookiesave(YKUserDataInfo *record) {
    // A null record is skipped.
    if (record) record->save();
}

// ---- cancel, cache, envelope -----------------------------------------------------------

void LanqiBaseAction::cancelRequest() {
    // The delegate is cleared first, so nothing the operation still delivers can reach it.
    m_baseActionDelegate = nullptr;
    if (m_operation) m_operation->cancel();
    m_operation = nullptr;
    m_isRequesting = false;
}

void LanqiBaseAction::RemoveCurrCache() {
    // m_request is set only by keepOperation, so before any start it is invalid and nothing is
    // removed.
    if (!m_request.isValid()) return;
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->removeCachedResponseForRequest(m_request);
}

LanqiBaseAction::AnswerUse LanqiBaseAction::keepAndJudgeAnswer() {
    // keptData may rewrite the "data" member; the answer is rebuilt only when the result differs,
    // so judgeAnswer and later readers see the kept version.
    if (m_responseData.isObject()) {
        QJsonObject answer = m_responseData.toObject();
        const QJsonValue data = answer.value(QLatin1String("data"));
        const QJsonValue kept = keptData(data);
        if (kept != data) {
            answer.insert(QLatin1String("data"), kept);
            m_responseData = answer;
        }
    }
    return judgeAnswer();
}

QJsonValue LanqiBaseAction::retData() const {
    const QJsonValue data = envelope(m_responseData).value(QLatin1String("data"));
    // A JSON null becomes Undefined, so callers see an absent "data" and a null one the same way.
    if (data.isNull()) return QJsonValue(QJsonValue::Undefined);
    return data;
}

QString LanqiBaseAction::retError() const {
    return YKStringHelper::strOrEmpty(envelope(m_responseData).value(QLatin1String("error")));
}

QString LanqiBaseAction::retResult() const {
    return YKStringHelper::strOrEmpty(envelope(m_responseData).value(QLatin1String("result")));
}

QString LanqiBaseAction::retMessage() const {
    return YKStringHelper::strOrEmpty(envelope(m_responseData).value(QLatin1String("message")));
}
