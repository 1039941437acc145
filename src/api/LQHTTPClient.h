#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

#include "api/LQFormFields.h"
#include "api/LQURLTypes.h"
#include "platform/Clock.h"
#include "platform/Error.h"

class QNetworkAccessManager;
class QNetworkReply;
class LQHTTPClient;

// The phone platform's URL-loading error domain and the codes the request base tells apart.
namespace LQURLError {
inline const QString Domain = QStringLiteral("NSURLErrorDomain");
constexpr int Cancelled = -999;
constexpr int Unknown = -1;
constexpr int TimedOut = -1001;
constexpr int UnsupportedURL = -1002;
constexpr int CannotFindHost = -1003;
constexpr int CannotConnectToHost = -1004;
constexpr int NetworkConnectionLost = -1005;
constexpr int ResourceUnavailable = -1008;  // a cache-only sending without a stored answer
constexpr int AppTransportSecurityRequiresSecureConnection = -1022;
constexpr int DataLengthExceedsMaximum = -1103;  // an answer over the client's size limit
constexpr int CannotDecodeContentData = -1016;
constexpr int RedirectRefused = -1010;  // a redirect that was refused or could not be followed
constexpr int SecureConnectionFailed = -1200;
}  // namespace LQURLError

// The client's own error for an answer whose status is outside 200 to 299.
namespace LQHTTPClientError {
inline const QString Domain = QStringLiteral("LQHTTPClientErrorDomain");
constexpr int BadServerResponse = -1011;
}  // namespace LQHTTPClientError

// One transfer (or one answer from the response cache). Owned by the client; it deletes
// itself after its handlers ran, so keep it in a QPointer.
class LQHTTPRequestOperation : public QObject {
    Q_OBJECT
public:
    using Success = std::function<void(LQHTTPRequestOperation *operation, const QByteArray &body)>;
    using Failure = std::function<void(LQHTTPRequestOperation *operation, const Error &error)>;

    const LQURLRequest &request() const { return m_request; }
    // The response; statusCode 0 when no HTTP response arrived.
    const LQURLResponse &response() const { return m_response; }
    const QByteArray &responseData() const { return m_body; }
    // The body decoded in the charset the response names, else UTF-8.
    QString responseString() const;
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }
    // Answered from the response cache rather than the network.
    bool isFromCache() const { return m_fromCache; }
    // The answer came after one or more redirects (of the same origin).
    bool isRedirected() const { return m_redirected; }

    // Stops the transfer; neither handler runs.
    void cancel();

private:
    friend class LQHTTPClient;
    LQHTTPRequestOperation(LQHTTPClient *client, LQURLRequest request, Success success,
                           Failure failure);
    void start();
    void onReplyFinished();
    void onTimeout();
    void finishWithSuccess();
    void finishWithError(const Error &error);
    void finishFromCache(const LQCachedURLResponse &cached);
    void onRedirected(const QUrl &target);
    void onReadyRead();
    void abortReply();
    void stopTimeout();
    void timerEvent(QTimerEvent *event) override;

    std::optional<Error> m_refusal;  // fails at once without a transfer
    LQHTTPClient *m_client;
    LQURLRequest m_request;
    Success m_success;
    Failure m_failure;
    LQURLResponse m_response;
    QByteArray m_body;
    QPointer<QNetworkReply> m_reply;
    Timer m_timeoutTimer;  // under a clock other than the system's
    int m_timeoutTimerId = 0;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_fromCache = false;
    bool m_timedOut = false;
    bool m_redirected = false;
    bool m_goesWithReply = false;  // a child of its finished reply, deleted with it
    QUrl m_hopUrl;  // where the last allowed redirect led
    bool m_storesAnswer = true;  // API calls leave storing to the request base
};

// The one HTTP client of the API: one QNetworkAccessManager, bound to the API base URL.
// Every call is a POST of form fields with the fixed headers, the common values in the
// "Cookie" header and a time-out; handlers run on the main thread. The manager's own cache
// and cookie jar are kept out of the way: the response cache (LQURLCache) decides what is
// stored and answered, and the user record decides which cookies are sent.
class LQHTTPClient : public QObject {
    Q_OBJECT
public:
    using Success = LQHTTPRequestOperation::Success;
    using Failure = LQHTTPRequestOperation::Failure;

    // The process's client. The first call reads the user default
    // "changeDevelopmentEnvironment" once; later changes of it do not move the client.
    static LQHTTPClient &sharedClient();
    // The client of picture loads: no base URL, so a picture shown before the API base URL is
    // written cannot bind the API client to a missing one.
    static LQHTTPClient &imageClient();
    // Forgets both shared clients (tests, a new app container); the next calls make new ones.
    static void resetSharedClient();

    // A base URL whose path does not end in "/" gets one.
    explicit LQHTTPClient(const QUrl &baseURL, QObject *parent = nullptr);
    ~LQHTTPClient() override;

    QUrl baseURL() const { return m_baseURL; }
    // The time-out of API calls in seconds (20 by default).
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }
    // Answers larger than this many bytes (as sent or once decoded) are stopped as they arrive.
    qint64 maximumAnswerSize() const { return m_maximumAnswerSize; }
    void setMaximumAnswerSize(qint64 bytes) { m_maximumAnswerSize = bytes; }
    static constexpr qint64 DefaultMaximumAnswerSize = 4 * 1024 * 1024;
    static constexpr qint64 DefaultMaximumPictureSize = 16 * 1024 * 1024;

    // The URL request of an API call: the path resolved against the base URL (an absolute URL
    // stands for itself), POST, the default headers, the form body with its content type (no
    // body for none), the policy, the time-out and the "Cookie" header of the moment.
    LQURLRequest requestWithPath(const QString &path, const std::optional<LQFormFields> &params,
                                 LQCachePolicy policy) const;

    // Builds and sends an API call; the operation is answered at once. maxCacheAge limits the
    // stored answers a ReturnCacheDataElseLoad sending takes (negative: any age).
    LQHTTPRequestOperation *apiPath(const QString &path, const std::optional<LQFormFields> &params,
                                    LQCachePolicy policy, Success success, Failure failure,
                                    double maxCacheAge = -1);
    LQHTTPRequestOperation *apiPath(const QString &path, const std::optional<LQFormFields> &params,
                                    Success success, Failure failure);

    // Sends any request (the image loads use it): answered from the response cache when the
    // policy says so, else transferred, a successful answer then offered to the cache.
    LQHTTPRequestOperation *enqueue(const LQURLRequest &request, Success success,
                                    Failure failure);

    // The cookie text of fresh common values.
    QString cookieHeader() const;
    // The path of a URL relative to the base URL: the URL text with the base URL's text removed.
    QString relativePath(const QUrl &url) const;
    // The same for a URL's text.
    QString relativePath(const QString &urlText) const;
    // API calls carry the login cookies: they go out over TLS, or to this machine (the local
    // sandbox), never in clear text across a network.
    static bool mayCarryCredentials(const QUrl &url);
    // Same scheme, host and port (the scheme's default port when none is written).
    static bool isSameOrigin(const QUrl &a, const QUrl &b);
    // Whether url is on this client's base URL origin, the only one that gets the login values.
    bool isApiOrigin(const QUrl &url) const;

    static QString userAgent();

private:
    friend class LQHTTPRequestOperation;
    LQHTTPRequestOperation *startOperation(LQHTTPRequestOperation *operation);
    // belowBase: the URL is on the API's origin and below its base path (the login values go).
    LQURLRequest makeRequest(const QString &path, const std::optional<LQFormFields> &params,
                             LQCachePolicy policy, bool *belowBase) const;
    QUrl resolvedURL(const QString &path, bool *belowBase) const;
    QUrl joinedURL(const QString &plainPath) const;
    QNetworkRequest preparedRequest(const LQHeaderList &headers);
    QUrl m_baseURL;
    QString m_baseScheme, m_baseHost;
    int m_basePort = -1;  // the scheme's default when none is written
    QString m_baseText;  // FullyEncoded
    QString m_basePath;  // FullyEncoded
    bool m_plainBase = false;
    bool m_baseMayCarryCredentials = false;
    double m_timeoutInterval = 20.0;
    qint64 m_maximumAnswerSize = DefaultMaximumAnswerSize;
    QNetworkAccessManager *m_manager;
    LQHeaderList m_defaultHeaders;
    QNetworkRequest m_requestPrototype;
    // The prototype with the last calls' headers set (see preparedRequest).
    LQHeaderList m_preparedHeaders;
    QNetworkRequest m_prepared;
    bool m_hasPrepared = false;
};
