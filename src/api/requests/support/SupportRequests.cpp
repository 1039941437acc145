/*
 * Requests on the shared action base for help-centre pages, the update check, the push token
 * upload, feedback, launch counting, crash-log upload and a list of other apps. Each start method
 * builds form fields and calls startLoad. Starts that need an argument test it with given() and
 * call refuse on the delegate instead of sending when it is missing. The update and launch starts
 * may be called off the object's thread and post themselves back through handedToOwnerThread. On
 * finish the base handler runs first, then most classes report to their delegate only after the
 * succeeded check; the crash report request instead deletes its file on success and has no
 * callback.
 */
#include "api/requests/support/SupportRequests.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

using LQRequestSupport::given;
using LQRequestSupport::value;
using LQRequestSupport::refuse;
using LQRequestSupport::succeeded;

namespace {


// The first tab starts some requests from short-lived threads; the request object belongs to
// the main thread, so the start is handed over there instead of touching it here.
bool handedToOwnerThread(QObject *request, std::function<void()> start) {
    // On the object's own thread the caller goes on and starts the request itself.
    if (QThread::currentThread() == request->thread()) return false;
    // The closure re-runs the same start method, and on the owner thread this check returns false,
    // so the request is sent once; the closure holds the object, which must still exist when it
    // runs.
    performOnMainThread(request, std::move(start));
    return true;
}

// Help, about and the third help-centre page share this one endpoint; only the "label" field tells
// them apart.
const QString kHelpPagePath = QStringLiteral("help_center/get_page.json");

}  // namespace

// ---- help centre -----------------------------------------------------------------------

LanqiGetHelpAction::LanqiGetHelpAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiGetHelpAction::~LanqiGetHelpAction() { m_delegate = nullptr; }

void LanqiGetHelpAction::startGetHelper(const std::optional<QString> &label) {
    // A missing label sends nothing and reports the refusal through the delegate instead.
    if (!given(label)) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath(kHelpPagePath), LQFormFields{{"label", *label}}));
}

// A help page is an object (its text may be empty).
LanqiBaseAction::AnswerUse LanqiGetHelpAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void LanqiGetHelpAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_GetHelpData data(retData());
    if (!succeeded(*this)) return;
    // The data is built before the succeeded check, so the delegate sees it only when that check
    // passes.
    if (auto *d = m_delegate.as<LanqiGetHelpActionDelegate>()) d->onGetHelpActionSuccessWithData(data);
}

lanqiAboutAction::lanqiAboutAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

lanqiAboutAction::~lanqiAboutAction() { m_delegate = nullptr; }

void lanqiAboutAction::startGetAbout(const std::optional<QString> &label) {
    // Uses the same path and label rule as the help action; only the delegate interface below
    // differs.
    if (!given(label)) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath(kHelpPagePath), LQFormFields{{"label", *label}}));
}

LanqiBaseAction::AnswerUse lanqiAboutAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void lanqiAboutAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_GetHelpData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiGetAboutActionDelegate>()) d->onGetAboutActionSuccessWithData(data);
}

LanqiSeverAction::LanqiSeverAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSeverAction::~LanqiSeverAction() { m_delegate = nullptr; }

void LanqiSeverAction::startGetSever(const std::optional<QString> &label) {
    // Uses the same path and label rule again, reporting to a third interface.
    if (!given(label)) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath(kHelpPagePath), LQFormFields{{"label", *label}}));
}

LanqiBaseAction::AnswerUse LanqiSeverAction::judgeAnswer() const { return AnswerChecks::object(retData()); }

void LanqiSeverAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_GetHelpData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiGetSeverActionDelegate>()) d->onGetSeverActionSuccessWithData(data);
}

// ---- LanqiUpdateAction -----------------------------------------------------------------

LanqiUpdateAction::LanqiUpdateAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiUpdateAction::~LanqiUpdateAction() { m_delegate = nullptr; }

void LanqiUpdateAction::startUpdateAction(int requestErrorAble) {
    // Off the owner thread the call is posted again with the same argument and returns here
    // without sending.
    if (handedToOwnerThread(this, [this, requestErrorAble] { startUpdateAction(requestErrorAble); })) return;
    setRequestID(startLoad(urlWithPath("account/check_for_update.json"), std::nullopt, requestErrorAble, 1));
}

LanqiBaseAction::AnswerUse LanqiUpdateAction::judgeAnswer() const {
    // "1" offers the update; "0" or none says up to date. Anything else is no answer to the check.
    const QJsonValue hasUpdate = LQ_UpdateData(retData()).m_Dictionary().value(QLatin1String("has_update"));
    // Both reads build LQ_UpdateData from retData(): the raw value decides blankness, and the
    // trimmed text must be exactly "0" or "1", e.g. " 1 " passes while "2" refuses the whole
    // answer.
    const QString flag = LQ_UpdateData(retData()).has_update().trimmed();
    const bool says = AnswerChecks::isBlank(hasUpdate) || flag == QLatin1String("0") || flag == QLatin1String("1");
    // Keep needs both conditions; && binds tighter than ?:, so the whole conjunction picks the
    // branch.
    return AnswerChecks::object(retData()) == AnswerUse::Keep && says ? AnswerUse::Keep : AnswerUse::Refuse;
}

void LanqiUpdateAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_UpdateData data(retData());
    if (!succeeded(*this)) return;
    // The envelope's message is passed on along with the data.
    if (auto *d = m_delegate.as<LanqiUpdateActionDelegate>()) d->onUpdateActionSuccessWithData(data, retMessage());
}

// ---- LanqiDeviceTokenAction ------------------------------------------------------------

LanqiDeviceTokenAction::LanqiDeviceTokenAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

// An upload still running when its object goes away is cancelled.
LanqiDeviceTokenAction::~LanqiDeviceTokenAction() {
    cancelRequest();
    m_delegate = nullptr;
}

void LanqiDeviceTokenAction::startDeviceTokenActionWithToken(const std::optional<QString> &token) {
    if (!given(token)) return refuse(m_delegate);
    // An absent token sends nothing and goes to refuse instead.
    setRequestID(startLoad(urlWithPath("account/save_device_token.json"), LQFormFields{{"device_token", *token}}, 0, 0));
}

void LanqiDeviceTokenAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // There is no succeeded check, so the delegate hears of every finished upload, whatever the
    // answer said.
    if (auto *d = m_delegate.as<LanqiDeviceTokenActionDelegate>()) d->onDeviceTokenActionSuccess();
}

// ---- LanQiUserFeedBackAction -----------------------------------------------------------

LanQiUserFeedBackAction::LanQiUserFeedBackAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiUserFeedBackAction::~LanQiUserFeedBackAction() { m_delegate = nullptr; }

void LanQiUserFeedBackAction::startRequestUserFeedBack(const std::optional<QString> &comments,
                                                       const std::optional<QString> &contact,
                                                       const std::optional<QString> &type) {
    // All three keys are always sent, in the order comments, type, contact, which differs from the
    // parameter order.
    const LQFormFields fields{{"comments", value(comments)}, {"type", value(type)}, {"contact", value(contact)}};
    setRequestID(startLoad(urlWithPath("account/feedback.json"), fields));
}

void LanQiUserFeedBackAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiUserFeedBackActionDelegate>()) d->OnSuccessUserFeedBack();
}

// ---- LanqiLogAction --------------------------------------------------------------------

LanqiLogAction::LanqiLogAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiLogAction::~LanqiLogAction() { m_delegate = nullptr; }

// Gives the next launch number to send without changing the stored value.
QString LanqiLogAction::nextLaunchNumber() {
    UserDefaults &defaults = UserDefaults::standard();
    // Before any launch is recorded the number is "1".
    if (!defaults.contains("sendlog")) return QStringLiteral("1");
    // Otherwise it is the stored count plus one, e.g. a stored 5 gives "6".
    return QString::number(defaults.integer("sendlog") + 1);
}

void LanqiLogAction::recordAcceptedLaunch() {
    UserDefaults &defaults = UserDefaults::standard();
    // Stores the number just sent (stored count plus one) and flushes it; two calls for one launch
    // would count it twice.
    defaults.setValue("sendlog", nextLaunchNumber());
    defaults.synchronize();
}

void LanqiLogAction::startLog(const std::optional<QString> &launchTimes) {
    // Off the owner thread, this posts itself back with the same count and returns.
    if (handedToOwnerThread(this, [this, launchTimes] { startLog(launchTimes); })) return;
    // An absent count sends nothing and goes to refuse.
    if (!given(launchTimes)) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath("tracker/launch.json"), LQFormFields{{"launch_times", *launchTimes}}, 0, 0));
}

void LanqiLogAction::startLogFailed() {
    // Each failure adds one to m_inttimes.
    ++m_inttimes;
    // A retry with a freshly computed number follows only while the count stays at or below 4;
    // after that, failures start nothing.
    if (m_inttimes <= 4) startLog(nextLaunchNumber());
}

void LanqiLogAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ResBaseData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiStartLogActionDelegate>()) d->onStartLogActionSuccessWithData(data);
}

// ---- LQSendErrLogRequest ---------------------------------------------------------------

LQSendErrLogRequest::LQSendErrLogRequest(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQSendErrLogRequest::~LQSendErrLogRequest() { m_delegate = nullptr; }

QString LQSendErrLogRequest::crashReportPath() {
    // Sending and removal both use this one fixed path in the documents folder.
    return QDir(AppPaths::documents()).filePath(QStringLiteral("CrashException.txt"));
}

void LQSendErrLogRequest::startSendErrLogRequest() {
    const QString path = crashReportPath();
    QFile file(path);
    // If the report is missing or cannot be opened, nothing is sent and no callback runs.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    file.close();

    // Bytes that do not parse as an XML property list give an empty map, so time and client_v are
    // left out but the log is still sent.
    const QVariantMap report = PropertyList::fromXml(bytes).value_or(QVariant()).toMap();
    LQFormFields fields;
    // The report's crashtime and crashclient_v go into the form as time and client_v.
    if (report.contains("crashtime")) fields.set("time", report.value("crashtime").toString());
    if (report.contains("crashclient_v")) fields.set("client_v", report.value("crashclient_v").toString());
    // Bytes that are not UTF-8 go with replacement characters rather than not at all.
    fields.set("log", QString::fromUtf8(bytes));
    // The form always has "log"; time and client_v appear only when the report had them.
    setRequestID(startLoad(urlWithPath("tracker/error.json"), fields));
}

void LQSendErrLogRequest::cancelRequest() {
    // The delegate is cleared before the base cancel runs.
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

void LQSendErrLogRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Only an accepted report is gone for good; anything else is sent again next time.
    if (succeeded(*this)) QFile::remove(crashReportPath());
}

// A failed transfer keeps the file; nothing to report beyond the base's error delivery.
void LQSendErrLogRequest::onRequestFailed(const QString &) {}

// Maps a model string to a readable name, e.g. "iPhone4,1" gives "iPhone 4S".
QString LQSendErrLogRequest::deviceString(const QString &machine) {
    static const QHash<QString, QString> names{
        {"iPhone1,1", "iPhone 1G"},        {"iPhone1,2", "iPhone 3G"},     {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},         {"iPhone4,1", "iPhone 4S"},     {"iPhone5,2", "iPhone 5"},
        {"iPhone3,2", "Verizon iPhone 4"}, {"iPod1,1", "iPod Touch 1G"},   {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},      {"iPod4,1", "iPod Touch 4G"},   {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},      {"iPad2,2", "iPad 2 (GSM)"},    {"iPad2,3", "iPad 2 (CDMA)"},
        {"i386", "Simulator"},             {"x86_64", "Simulator"}};
    // A model not in the table, such as "iPad3,1", comes back unchanged.
    return names.value(machine, machine);
}

// ---- LanqiSoftAction -------------------------------------------------------------------

LanqiSoftAction::LanqiSoftAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSoftAction::~LanqiSoftAction() { m_delegate = nullptr; }

void LanqiSoftAction::startOtherSoft() {
    LQFormFields fields;
    // A single fixed page of up to 200 rows is requested; no further pages are asked for.
    fields.set("page", "1");
    fields.set("rows_per_page", "200");
    setRequestID(startLoad(urlWithPath("poster/friend_link.json"), fields));
}

// An answer without a list is the empty list; a list that is no list is refused.
LanqiBaseAction::AnswerUse LanqiSoftAction::judgeAnswer() const {
    const QJsonValue data = retData();
    // A non-object answer is refused before the page check runs.
    if (AnswerChecks::object(data) == AnswerUse::Refuse) return AnswerUse::Refuse;
    const QJsonValue rows = data.toObject().value(QLatin1String("rows"));
    // The page check on "rows" is combined with the whole answer by withNumbers, as for the
    // subscription list.
    return AnswerChecks::withNumbers(AnswerChecks::page(data, "rows", {}), retData());
}

void LanqiSoftAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_OtherSoft data(retData());
    if (!succeeded(*this)) return;
    // The delegate gets the parsed list only when the succeeded check passes.
    if (auto *d = m_delegate.as<LanqiStartSoftActionDelegate>()) d->onStartSoftActionSuccessWithData(data);
}
