#pragma once

#include <QJsonValue>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "api/LQFormFields.h"
#include "api/LQHTTPClient.h"
#include "api/LQURLTypes.h"
#include "platform/Error.h"

class YKUserDataInfo;

// The loading and error callbacks every screen answers. All optional: the bodies are empty.
// A delegate is a QObject that also implements this interface (the screen base does); the
// request holds it weakly, so a screen that went away is never called.
class LanqiBaseActionDelegate {
public:
    virtual ~LanqiBaseActionDelegate() = default;
    virtual void startLoading() {}
    virtual void stopLoading() {}
    virtual void onRequestError(const Error &error) {}
    // The login has expired (error "506"); the user record is already cleared.
    virtual void reLogInWithError(const Error &error) {}
};

// A delegate held without owning it: answers the object only while it lives, and only as the
// interface asked for (a delegate "answers" an operation when it implements that interface).
class LQWeakDelegate {
public:
    LQWeakDelegate() = default;
    LQWeakDelegate(QObject *object) : m_object(object) {}
    LQWeakDelegate &operator=(QObject *object) {
        m_object = object;
        return *this;
    }
    QObject *object() const { return m_object.data(); }
    explicit operator bool() const { return !m_object.isNull(); }
    template <class Interface>
    Interface *as() const {
        return dynamic_cast<Interface *>(m_object.data());
    }

private:
    QPointer<QObject> m_object;
};

namespace LanqiRequestError {
inline const QString NetworkDomain = QStringLiteral("网络错误");
inline const QString LoginDomain = QStringLiteral("未登录");
constexpr int NotJSONObject = 30001;
constexpr int ServerError = 10500;
constexpr int NotFound = 10404;
constexpr int Forbidden = 10403;
constexpr int TransferFailed = 20001;
// "当前网络异常，请稍后刷新!" and, on a second line, "(错误代码:<code>)".
QString storedText(int code);
}  // namespace LanqiRequestError

// Base of every API request. A screen makes a request with itself as delegate and starts it;
// the base sends the POST through the shared client, answers from the response cache when its
// flags say so, keeps the login cookies, reads the envelope ("result", "error", "message",
// "data"), clears the login on error "506" and turns every failure into a coded error. Then
// the request class's onRequestFinish() builds its model and calls its own delegate.
//
// Writing a request class (one per API call):
//
//   class LanqiFooActionDelegate {             // the class's own callbacks
//   public:
//       virtual ~LanqiFooActionDelegate() = default;
//       virtual void onFooActionSuccess(const LQ_FooData &data) = 0;
//   };
//
//   class LanqiFooAction : public LanqiBaseAction {
//   public:
//       explicit LanqiFooAction(QObject *delegate)
//           : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}
//       void setActionDelegate(QObject *d) { m_actionDelegate = d; }
//       void startFoo(const QString &id, const QString &page) {
//           // Ordered pairs: a none value (QVariant() or an Undefined QJsonValue) ends the list.
//           const LQFormFields fields{{"id", id}, {"page", page}};
//           setRequestID(startLoad(urlWithPath("foo/bar.json"), fields));  // usual start
//           // or startLoad(url, fields, 1, 0) for the full start, or
//           // startLoadUseSDCache(url, fields, 1, 1, 1, 0, 300) for the cached start.
//       }
//   protected:
//       void onRequestFinish(const QString &text) override {
//           LanqiBaseAction::onRequestFinish(text);
//           if (retResult() != "1") return;
//           if (auto *d = m_actionDelegate.as<LanqiFooActionDelegate>())
//               d->onFooActionSuccess(LQ_FooData(retData()));
//       }
//       void cancelRequest() override { m_actionDelegate = nullptr; LanqiBaseAction::cancelRequest(); }
//   private:
//       LQWeakDelegate m_actionDelegate;
//   };
//
// Failures reach the screen through the base delegate alone (onRequestError, reLogInWithError).
class LanqiBaseAction : public QObject {
    Q_OBJECT
public:
    using SuccessHandler = std::function<void(LQHTTPRequestOperation *, const QByteArray &)>;
    using FailureHandler = std::function<void(LQHTTPRequestOperation *, const Error &)>;
    // What the screen can do with the data of an answer whose result is "1".
    enum class AnswerUse {
        Keep,      // shown, and stored when the request reads its cache back
        ShowOnly,  // shown but never stored (an empty page)
        Refuse,    // the shared message (30001) instead of onRequestFinish; never stored
    };

    // initWithDelegate: both error flags 1, both cache flags 0, not requesting.
    explicit LanqiBaseAction(QObject *delegate, QObject *parent = nullptr);
    ~LanqiBaseAction() override;

    // The API base URL (user default "changeDevelopmentEnvironment") followed by the path.
    static QString urlWithPath(const QString &path);

    // The usual start: both error flags 1. Answers the request id (always 1).
    int startLoad(const QString &url, const std::optional<LQFormFields> &extraParams);
    // The full start with the error flags: only the value 1 lets errors reach the delegate.
    int startLoad(const QString &url, const std::optional<LQFormFields> &extraParams,
                  int requestErrorAble, int resultErrorCauseErrorAble);
    // The cached start: OnlyAfterFaidUseCache 1 falls back to the stored answer after a failed
    // transfer; FirstRequestUseCache 1 takes a stored answer not older than
    // maxCacheTimeSecond seconds (0 or less: any age) instead of the network.
    int startLoadUseSDCache(const QString &url, const std::optional<LQFormFields> &extraParams,
                            int requestErrorAble, int resultErrorCauseErrorAble,
                            int onlyAfterFaidUseCache, int firstRequestUseCache,
                            int maxCacheTimeSecond);
    // Both cache flags 1, then the full start.
    int startLoadUseCacheOnlyAfterFaild(const QString &url, int requestErrorAble,
                                        int resultErrorCauseErrorAble,
                                        const std::optional<LQFormFields> &extraParams);

    // The network alone, no stored answer in its place after a failure; a good answer is still
    // stored for later cached starts (a shopper's pull: a failure must show as one).
    int startLoadFreshKeepingAnswer(const QString &url, const std::optional<LQFormFields> &extraParams,
                                    int requestErrorAble, int resultErrorCauseErrorAble);

    // Only sets flags, as on the phone: FirstRequestUseCache off and, for policy 9, the
    // fallback after a failure on. Sends nothing.
    void apiPath(const QString &path, const std::optional<LQFormFields> &parameters, int cachePolicy);

    // Stops this request's own transfer and forgets the delegate: nobody is called. Other
    // requests of the same path go on. The request can be started again.
    virtual void cancelRequest();
    // Removes the stored answer of the last sending from the response cache.
    void RemoveCurrCache();

    // The envelope of the last answer: never none except retData, which is none (Undefined)
    // for an absent or null "data". A body that is not a JSON object reads as empty.
    QJsonValue retData() const;
    QString retError() const;
    QString retResult() const;
    QString retMessage() const;

    int requestID() const { return m_requestID; }
    void setRequestID(int id) { m_requestID = id; }
    // The parsed JSON of the last answer; Undefined before the first one.
    QJsonValue responseData() const { return m_responseData; }
    // The last answer came from the response cache, not from the server.
    bool isStoredAnswer() const { return m_storedAnswer; }
    void setResponseData(const QJsonValue &data) { m_responseData = data; }
    QObject *baseActionDelegate() const { return m_baseActionDelegate.object(); }
    void setBaseActionDelegate(QObject *delegate) { m_baseActionDelegate = delegate; }
    int isSynchronous() const { return m_isSynchronous; }
    void setIsSynchronous(int value) { m_isSynchronous = value; }
    const LQURLRequest &request() const { return m_request; }
    void setRequest(const LQURLRequest &request) { m_request = request; }
    bool isRequesting() const { return m_isRequesting; }
    void setIsRequesting(bool value) { m_isRequesting = value; }
    int debug() const { return m_debug; }

    // The retry wrapper: count attempts through the client, then the failure handler with the
    // last failed operation and error. Cancelled operations reach neither handler.
    void requestRetryingNumberOfTimes(unsigned count, const QString &path,
                                      const std::optional<LQFormFields> &parameters,
                                      LQCachePolicy policy, LQHTTPRequestOperation *operation,
                                      const std::optional<Error> &error, SuccessHandler success,
                                      FailureHandler failure);

    // Waits until the deferred saves of the user record have run (tests, shutdown).
    static void waitForPendingSaves();

protected:
    // The request class's check of its answer (responseData() holds it): one per request, so
    // every screen of the request is spared what it cannot draw.
    virtual AnswerUse judgeAnswer() const { return AnswerUse::Keep; }
    // The data as its screens get it, before judgeAnswer: a request whose lists leave out the rows
    // they cannot draw answers it without them, so every index a screen uses is a shown row's.
    virtual QJsonValue keptData(const QJsonValue &data) const { return data; }
    // What the base does with an answer whose result is "1": the kept data in place of the
    // answer's, then the request's check.
    AnswerUse keepAndJudgeAnswer();

    // Hooks of the request classes; an override calls the base's first.
    virtual void onRequestFinish(const QString &responseText);
    virtual void onRequestFailed(const QString &text);
    // Whether completion sends stopLoading; the Sina-bind login keeps its indicator.
    virtual bool sendsStopLoadingOnCompletion() const { return true; }

    // The completion steps, in the order the base runs them.
    void successWithOperation(LQHTTPRequestOperation *operation);
    void failedWithOperation(LQHTTPRequestOperation *operation, const Error &error);
    void onRequestCompleteStart();
    void onRequestCompleteEnd();
    void onRequestFinishDefault(LQHTTPRequestOperation *operation);
    void onRequestFailedDeault(LQHTTPRequestOperation *operation, const Error &error);
    void buildCookies(const QList<QNetworkCookie> &cookies);
    static void cookiesave(YKUserDataInfo *record);

    LanqiBaseActionDelegate *delegateInterface() const {
        return m_baseActionDelegate.as<LanqiBaseActionDelegate>();
    }

private:
    void fullStartFailure(const QString &path, const std::optional<LQFormFields> &parameters,
                          LQHTTPRequestOperation *operation, const Error &error);
    void logOutAfterSessionError();
    void keepOperation(LQHTTPRequestOperation *operation);
    // The age limit of stored answers a sending with policy takes (negative: any).
    double maxCacheAge(LQCachePolicy policy) const;
    static void storeAnswerLater(LQHTTPRequestOperation *operation);

    int m_requestID = 0;
    QJsonValue m_responseData = QJsonValue(QJsonValue::Undefined);
    LQWeakDelegate m_baseActionDelegate;
    int m_debug = 0;
    int m_isSynchronous = 0;
    int m_RequestErrorAble = 1;
    int m_ResultErrorCauseErrorAble = 1;
    int m_isSaveRespTOSD = 0;
    int m_isAfterFaidUseCache = 0;
    int m_maxCacheTimeSecond = 0;
    bool m_keepsFreshAnswer = false;  // startLoadFreshKeepingAnswer's sending
    LQURLRequest m_request;
    bool m_isRequesting = false;
    bool m_storeAnswer = false;  // the answer being completed is good and may be stored
    bool m_refusedAnswer = false;  // judgeAnswer refused the answer being completed
    bool m_storedAnswer = false;
    QPointer<LQHTTPRequestOperation> m_operation;
};
