/*
 * Holds the signed-in user's record. YKUserDataInfo guards its fields with m_mutex and gives
 * itself a new change stamp on every write. YKUserInfoUtility::shareData hands out one utility per
 * container root and application name, loaded from the first stored row. When another holder kept
 * the record store locked at that load, the utility starts empty and a 250 ms main-thread timer
 * retries. Once the store opens, the timer copies the stored fields into the shared record (unless
 * it changed meanwhile), saves it as the one row and posts the login notice. The picture
 * preference lives in UserDefaults under "picopen".
 */
#include "foundation/YKUserDataInfo.h"

#include <QCoreApplication>
#include <QMutex>
#include <QFile>
#include <QMetaProperty>
#include <QTimer>
#include <sqlite3.h>

#include "foundation/RecordStore.h"
#include "foundation/UserRecordWait.h"
#include "foundation/ShellHooks.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace {
// One counter for every record. fetch_add answers the old value, so the first stamp is 1 and the
// stamps rise without repeating. Relaxed order is enough because only uniqueness matters.
std::atomic<quint64> lastStamp{0};
quint64 nextStamp() { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

// Each new record takes its own stamp, so the stamp recorded for one record can never match a
// different record.
YKUserDataInfo::YKUserDataInfo(QObject *parent) : YK_BaseData(parent), m_stamp(nextStamp()) {}

void YKUserDataInfo::changed() { m_stamp.store(nextStamp(), std::memory_order_release); }

// The pointer-to-member lets one locked getter serve every text field. The copy is taken under the
// lock, so a caller never sees a half-written value.
QString YKUserDataInfo::text(const QString YKUserDataInfo::*field) const {
    QMutexLocker locker(&m_mutex);
    return this->*field;
}

void YKUserDataInfo::setText(QString YKUserDataInfo::*field, const QString &value) {
    QMutexLocker locker(&m_mutex);
    this->*field = value;
    changed();
}

QString YKUserDataInfo::mname() const { return text(&YKUserDataInfo::m_name); }
QString YKUserDataInfo::memail() const { return text(&YKUserDataInfo::m_email); }
// The password is never kept: the getter always answers empty and setMpassword drops its argument.
QString YKUserDataInfo::mpassword() const { return QString(); }
QString YKUserDataInfo::maccount() const { return text(&YKUserDataInfo::m_account); }
QString YKUserDataInfo::mnickname() const { return text(&YKUserDataInfo::m_nickname); }
QString YKUserDataInfo::mtk() const { return text(&YKUserDataInfo::m_tk); }
QString YKUserDataInfo::mid() const { return text(&YKUserDataInfo::m_id); }
QString YKUserDataInfo::mprivilege() const { return text(&YKUserDataInfo::m_privilege); }
QString YKUserDataInfo::mbalance() const { return text(&YKUserDataInfo::m_balance); }
QString YKUserDataInfo::mavatar() const { return text(&YKUserDataInfo::m_avatar); }
QString YKUserDataInfo::mphpsessid() const { return text(&YKUserDataInfo::m_phpsessid); }
QString YKUserDataInfo::mjhc() const { return text(&YKUserDataInfo::m_jhc); }

bool YKUserDataInfo::muserstatus() const {
    QMutexLocker locker(&m_mutex);
    return m_userstatus;
}
bool YKUserDataInfo::mautoshare() const {
    QMutexLocker locker(&m_mutex);
    return m_autoshare;
}
bool YKUserDataInfo::mautoinceptmessage() const {
    QMutexLocker locker(&m_mutex);
    return m_autoinceptmessage;
}

void YKUserDataInfo::setMname(const QString &value) { setText(&YKUserDataInfo::m_name, value); }
void YKUserDataInfo::setMemail(const QString &value) { setText(&YKUserDataInfo::m_email, value); }
void YKUserDataInfo::setMpassword(const QString &) {}
void YKUserDataInfo::setMaccount(const QString &value) { setText(&YKUserDataInfo::m_account, value); }
void YKUserDataInfo::setMnickname(const QString &value) { setText(&YKUserDataInfo::m_nickname, value); }
void YKUserDataInfo::setMtk(const QString &value) { setText(&YKUserDataInfo::m_tk, value); }
void YKUserDataInfo::setMid(const QString &value) { setText(&YKUserDataInfo::m_id, value); }
void YKUserDataInfo::setMprivilege(const QString &value) { setText(&YKUserDataInfo::m_privilege, value); }
void YKUserDataInfo::setMbalance(const QString &value) { setText(&YKUserDataInfo::m_balance, value); }
void YKUserDataInfo::setMavatar(const QString &value) { setText(&YKUserDataInfo::m_avatar, value); }
void YKUserDataInfo::setMphpsessid(const QString &value) { setText(&YKUserDataInfo::m_phpsessid, value); }
void YKUserDataInfo::setMjhc(const QString &value) { setText(&YKUserDataInfo::m_jhc, value); }

void YKUserDataInfo::setMuserstatus(bool value) {
    QMutexLocker locker(&m_mutex);
    m_userstatus = value;
    changed();
}
void YKUserDataInfo::setMautoshare(bool value) {
    QMutexLocker locker(&m_mutex);
    m_autoshare = value;
    changed();
}
void YKUserDataInfo::setMautoinceptmessage(bool value) {
    QMutexLocker locker(&m_mutex);
    m_autoinceptmessage = value;
    changed();
}

QVariantMap YKUserDataInfo::snapshot() const {
    // The base snapshot reads every field, so it is taken under the lock to get the fields of a
    // single moment.
    QMutexLocker locker(&m_mutex);
    return YK_BaseData::snapshot();
}

bool YKUserDataInfo::isUserLogin() const {
    QMutexLocker locker(&m_mutex);
    // All three are needed: an account, a token and the status flag.
    return !m_account.isEmpty() && !m_tk.isEmpty() && m_userstatus;
}

bool YKUserDataInfo::isShowPicture2Gor3G() const {
    const UserDefaults &defaults = UserDefaults::standard();
    // A missing key shows pictures. Otherwise only the text "1" does, so "0" answers false.
    return !defaults.contains("picopen") || defaults.string("picopen") == QLatin1String("1");
}

bool YKUserDataInfo::isOpenPic() const {
    // On WiFi, pictures are shown whatever the setting.
    return isShowPicture2Gor3G() ||
           NetworkStatus::currentNetworkStatus() == NetworkStatus::ReachableViaWiFi;
}

void YKUserDataInfo::setOpenPic(int open) {
    UserDefaults &defaults = UserDefaults::standard();
    // Stored as a text, so 1 becomes "1". synchronize() writes it at once.
    defaults.setValue("picopen", QString::number(open));
    defaults.synchronize();
}

void YKUserDataInfo::clearForSessionError() {
    {
        QMutexLocker locker(&m_mutex);
        // Fields become the empty, non-null text. This list includes m_jhc, which clearForLogout
        // keeps. The three flags are left alone in both.
        for (QString *field : {&m_account, &m_nickname, &m_tk, &m_avatar, &m_balance, &m_email,
                               &m_name, &m_jhc, &m_privilege, &m_id})
            *field = QString("");
        changed();
    }
    // save() runs only after the locked block has ended.
    save();
}

void YKUserDataInfo::clearForLogout() {
    {
        QMutexLocker locker(&m_mutex);
        // Same as clearForSessionError except that m_jhc survives a logout.
        for (QString *field : {&m_account, &m_nickname, &m_tk, &m_avatar, &m_balance, &m_email,
                               &m_name, &m_privilege, &m_id})
            *field = QString("");
        changed();
    }
    save();
}

YKUserInfoUtility::YKUserInfoUtility() {
    // The first row in storage order is the record; further rows are ignored.
    const auto rows = YK_BaseData::allObjects<YKUserDataInfo>();
    m_record = rows.isEmpty() ? std::make_shared<YKUserDataInfo>() : rows.first();
}

namespace {

// The shared record made while another holder kept the store locked: it is empty for now and
// takes the stored record once the store opens, unless it was changed meanwhile (a login).
struct StoreWait {
    // A weak pointer, so replacing the utility for a new container lets this wait lapse by itself.
    std::weak_ptr<YKUserInfoUtility> utility;
    // The record's stamp at load. Any later write changes it, which marks the record as changed
    // meanwhile.
    quint64 stampAtLoad = 0;
};
QMutex storeWaitMutex;
std::optional<StoreWait> storeWait;

// Forgets the wait for this utility (a newer one, of another container, stays).
void endWait(const std::shared_ptr<YKUserInfoUtility> &utility) {
    QMutexLocker locker(&storeWaitMutex);
    // Only the wait that belongs to this utility is cleared.
    if (storeWait && storeWait->utility.lock() == utility) storeWait.reset();
}

// Reads the stored record if the store opens now; true once there is nothing more to wait for.
bool takeStoredRecordIfOpen() {
    // The wait is copied out under the lock and the store work runs without it, so isWaiting and
    // shareData are not held up by disk reads.
    std::optional<StoreWait> wait;
    {
        QMutexLocker locker(&storeWaitMutex);
        wait = storeWait;
    }
    const auto utility = wait ? wait->utility.lock() : nullptr;
    if (!utility) return true;
    // This asks whether the store is held right now, without waiting for the lock. A held store
    // means trying again on the next tick.
    if (RecordStore::isHeldElsewhereNow(RecordStore::databasePath())) return false;
    const auto rows = YK_BaseData::allObjects<YKUserDataInfo>();
    // Locked again between the look and the read: later.
    if (rows.isEmpty() && RecordStore::shared().lastOpenWasBusy()) return false;
    endWait(utility);
    YKUserDataInfo *record = utility->m_userDataInfo();
    // No stored row means nothing to take. A changed stamp means a login wrote newer fields, which
    // win. Either way the wait is over.
    if (rows.isEmpty() || !record || record->changeStamp() != wait->stampAtLoad) return true;
    // The stored fields into the record everyone holds, saved as the one row.
    const std::shared_ptr<YKUserDataInfo> stored = rows.first();
    const QMetaObject *meta = &YKUserDataInfo::staticMetaObject;
    // Only properties declared by YKUserDataInfo itself are copied, not inherited ones.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        record->setProperty(meta->property(i).name(), stored->property(meta->property(i).name()));
    // The stored row is deleted only after the shared record saved, so a failed save leaves the
    // old row in place.
    if (record->save()) stored->deleteObject();
    // Posts only if the copied fields make the record logged in.
    utility->NotifyLogin();
    return true;
}

// Looks for the store again and again, on the main thread and without waiting on its lock.
void watchForStore() {
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to retry on, so nothing watches.
    if (!app) return;
    // The queued call makes the timer on the application's thread even when shareData ran on
    // another thread.
    QMetaObject::invokeMethod(app, [app] {
        auto *timer = new QTimer(app);
        timer->setInterval(250);
        // The timer is the slot's context object, so deleting the timer also ends the connection.
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            if (!takeStoredRecordIfOpen()) return;
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
    }, Qt::QueuedConnection);
}

}  // namespace

bool UserRecordWait::isWaiting() {
    QMutexLocker locker(&storeWaitMutex);
    // A wait whose utility has gone counts as not waiting.
    return storeWait.has_value() && !storeWait->utility.expired();
}

std::shared_ptr<YKUserInfoUtility> YKUserInfoUtility::shareData() {
    static QMutex mutex;
    static std::shared_ptr<YKUserInfoUtility> instance;
    static QString loadedRoot, loadedApp;
    // One lock serialises creation, so two first calls cannot build two utilities.
    QMutexLocker locker(&mutex);
    // One record per container: a new container (tests, --home) loads its own. The store's
    // path follows from the root and the application's name; comparing those two touches no
    // disk, and every request asks for the record.
    const QString root = AppPaths::root();
    const QString app = QCoreApplication::applicationName();
    if (!instance || loadedRoot != root || loadedApp != app) {
        instance = std::make_shared<YKUserInfoUtility>();
        loadedRoot = root;
        loadedApp = app;
        // A store another holder keeps locked: the record is read once the lock goes.
        if (!instance->m_userDataInfo()->pk() && RecordStore::shared().lastOpenWasBusy()) {
            QMutexLocker waitLocker(&storeWaitMutex);
            storeWait = StoreWait{instance, instance->m_userDataInfo()->changeStamp()};
            watchForStore();
        }
    }
    return instance;
}

bool YKUserInfoUtility::isUserLogin() {
    const auto utility = shareData();
    return utility->m_userDataInfo() && utility->m_userDataInfo()->isUserLogin();
}

void YKUserInfoUtility::NotifyLogin() const {
    // Posts only for a logged-in record.
    if (m_record && m_record->isUserLogin())
        NotificationCenter::defaultCenter().post("YK_LOGIN_SUCCESS");
}

void YKUserInfoUtility::NotifyLogout() const {
    // Posts when there is no record or it is not logged in.
    if (!m_record || !m_record->isUserLogin())
        NotificationCenter::defaultCenter().post("YK_LOGIN_OUT");
}
