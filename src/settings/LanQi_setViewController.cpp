/*
 * Builds the settings screen as a grouped table of rows from rowTitles. The table has five
 * sections while the user is logged in and four otherwise, dropping the logout row. Sections 0, 3
 * and 4 are tappable rows (address, city, cache clearing, logout). Sections 1 and 2 carry switches
 * tagged 0–4, whose changes go to shareSwitchIndexChanged or customSwitchIndexChanged. Unbinding,
 * turning notifications off and logging out ask first through alerts, and
 * alertViewDidDismissWithButtonIndex acts on the alert's tag. State lives in the shared user
 * record and in UserDefaults, with members mirroring the flags the switches show. viewDidLoad must
 * build the Sina engines and measure the caches before the table exists, because the table reads
 * both.
 */
#include "settings/LanQi_setViewController.h"

#include <QDir>
#include <QFile>

#include "api/LQNetworkingImageView.h"
#include "api/LQURLCache.h"
#include "api/YKHttpAPIHelper.h"
#include "partners/PartnerKeys.h"
#include "partners/TencentWeibo.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"
#include "views/Controls.h"
#include "views/FormCells.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

namespace {
const QString kLanQiSetPageName = QStringLiteral("设置");
const QString kLanQiSetCellIdentifier = QStringLiteral("cellIdentifier");
// Shown on the cache row right after clearing, until the next measurement in viewDidLoad.
const QString kCacheCleared = QStringLiteral("0.00M");
constexpr qreal kListFootRoom = 20;

// Every read and write of the stored settings flags goes through this shared record. Changes
// persist only where save() is called.
YKUserDataInfo *record() { return YKUserInfoUtility::shareData()->m_userDataInfo(); }

// Sizes the view from the image's device-independent size. A missing image still gets a 10×10
// frame, so the accessory keeps a definite size.
ImageView *accessoryImage(const QString &name) {
    const QPixmap image = Bundle::imageNamed(name);
    auto *view = new ImageView(image);
    const QSizeF size = image.isNull() ? QSizeF(10, 10) : QSizeF(image.deviceIndependentSize());
    View::setFrame(view, QRectF(QPointF(0, 0), size));
    view->setContentMode(ContentMode::ScaleAspectFit);
    return view;
}

// Single source for both the row count and the row titles. For example, section 1 gives three
// rows. Any section outside 0–4 yields an empty list, so it has zero rows.
QStringList rowTitles(int section) {
    switch (section) {
    case 0:
        return {QStringLiteral("收货地址管理"), QStringLiteral("当前分站")};
    case 1:
        return {QStringLiteral("新浪微博"), QStringLiteral("腾讯微博"), QStringLiteral("下单后自动分享")};
    case 2:
        return {QStringLiteral("2G/3G网络显示图片"), QStringLiteral("接收通知")};
    case 3:
        return {QStringLiteral("清除缓存")};
    case 4:
        return {QStringLiteral("登出账号")};
    default:
        return {};
    }
}
}  // namespace

// ---- LanQi_setViewController

const QString LanQi_setViewController::kBundleIdentifier = QStringLiteral("com.lanqi.shop");

LanQi_setViewController::LanQi_setViewController(QWidget *parent) : BaseViewController(parent) {}

// Stops the outstanding cart-clear request and Tencent connection, and removes the sinaLogin
// observer whose handler captures this controller.
LanQi_setViewController::~LanQi_setViewController() {
    ScreenRequests::cancelRequest(m_cartClearAction.data());
    if (m_qqConnection) m_qqConnection->cancel();
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("sinaLogin"));
}

// Returns an empty string when no cache path can be formed. clearImageMemry checks for that before
// deleting anything.
QString LanQi_setViewController::imageCacheFolder() {
    return LQHelper::getPathWithinCacheDir(QStringLiteral("imgcache/ready")).value_or(QString());
}

QString LanQi_setViewController::bundleCacheFolder() {
    return LQHelper::getPathWithinCacheDir(kBundleIdentifier).value_or(QString());
}

void LanQi_setViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kLanQiSetPageName);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));

    // The switches in sections 1 and 2 read these copies. Each handler writes the record, saves
    // it, then reads the value back here so copy and store stay equal.
    m_isAutoSharePay = record()->mautoshare();
    m_isAutoInceptMessage = record()->mautoinceptmessage();
    // The engines come before the list: the Sina switch is made from the binding engine's
    // state, and the list may make its rows as soon as it is set up.
    initSinaWeiBoEngine();
    // Measured before the list exists: the list makes its visible rows as soon as it is set up,
    // and an appearance that skips the reload would keep a cache row made without the size.
    calculateCacheSize();

    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("settingTableView"));
    // Fixed 320-point width. The height is the screen height less 112.
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDelegate(this);
    m_table->setDataSource(this);
    // White room below the last row: scrolled to its end the list does not end flush on the tab bar.
    auto *foot = new QWidget;
    View::setFrame(foot, QRectF(0, 0, 320, kListFootRoom));
    m_table->setTableFooterView(foot);

    openSwipeRightRecognizer();
    // A completed engine log-in handed over by notice (nothing in the app posts it today).
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("sinaLogin"), [this](const Notification &note) {
        // Only a SinaWeiboEngine under the "engine" key is used. A missing or different object
        // leaves the notice ignored.
        auto *engine = qobject_cast<SinaWeiboEngine *>(note.userInfo.value(QStringLiteral("engine")).value<QObject *>());
        if (engine) engineDidLogIn(engine);
    });
}

void LanQi_setViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kLanQiSetPageName);
    UserDefaults &defaults = UserDefaults::standard();
    // The paying screens set it on their way to the order list: this appearance is a pass-through.
    if (defaults.boolean(QStringLiteral("searchOrder"))) {
        defaults.setValue(QStringLiteral("searchOrder"), false);
        defaults.synchronize();
        return;
    }
    // A reload rebuilds the switches and the city and cache rows from current state. For example,
    // a city chosen on the position screen shows up on return.
    if (m_table) m_table->reloadData();
}

void LanQi_setViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kLanQiSetPageName);
}

void LanQi_setViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// With type true, it makes a 14-point left-aligned section title. With false, it makes a 12-point
// light-gray centered hint for footers. The label wraps, since it has unlimited lines, inside a
// 320×30 holder.
QWidget *LanQi_setViewController::createTableViewTitle(const QString &text, bool type) {
    auto *holder = new QWidget;
    View::setFrame(holder, QRectF(0, 0, 320, 30));
    auto *label = new Label(text, holder);
    label->setObjectName(QStringLiteral("titleLabel"));
    View::setFrame(label, QRectF(15, 0, 290, 30));
    label->setNumberOfLines(0);
    label->setBackgroundColor(Color::clear());
    if (type) {
        label->setFont(Fonts::system(14));
        label->setTextAlignment(TextAlignment::Left);
    } else {
        label->setFont(Fonts::system(12));
        label->setTextColor(Color::lightGray());
        label->setTextAlignment(TextAlignment::Center);
    }
    return holder;
}

int LanQi_setViewController::numberOfSectionsInTableView(TableView *) {
    // Section 4, the logout row, exists only for a logged-in user. The reload at the end of logout
    // rebuilds the list from this check.
    return YKUserInfoUtility::isUserLogin() ? 5 : 4;
}

int LanQi_setViewController::numberOfRowsInSection(TableView *, int section) {
    return int(rowTitles(section).size());
}

QWidget *LanQi_setViewController::viewForHeaderInSection(TableView *, int section) {
    switch (section) {
    case 0:
        return createTableViewTitle(QStringLiteral("位置管理"), true);
    case 1:
        return createTableViewTitle(QStringLiteral("分享设置"), true);
    case 2:
        return createTableViewTitle(QStringLiteral("应用设置"), true);
    default:
        return nullptr;
    }
}

// Sections 0–2 have titled headers, while sections 3 and 4 get a zero-height header and no view.
qreal LanQi_setViewController::heightForHeaderInSection(TableView *, int section) { return section <= 2 ? 30 : 0; }

QWidget *LanQi_setViewController::viewForFooterInSection(TableView *, int section) {
    if (section == 0) return createTableViewTitle(QStringLiteral("选择您所在的地区，可以加快商品配送速度"), false);
    if (section == 2) return createTableViewTitle(QStringLiteral("打开通知第一时间接受宝贝信息，不与它擦肩而过"), false);
    return nullptr;
}

// Only sections 0 and 2 carry hint footers, matching viewForFooterInSection.
qreal LanQi_setViewController::heightForFooterInSection(TableView *, int section) {
    return section == 0 || section == 2 ? 30 : 0;
}

// Gives null when the table returns no cell for the index path or when that cell's accessory is
// not a switch. Callers must handle null.
LQCustomSwitch *LanQi_setViewController::switchAt(const IndexPath &indexPath) const {
    TableViewCell *cell = m_table ? m_table->cellForRowAtIndexPath(indexPath) : nullptr;
    return cell ? qobject_cast<LQCustomSwitch *>(cell->accessoryView()) : nullptr;
}

// A reused cell keeps whatever it last showed, so text, detail, accessory and selection style are
// all reset before filling. Otherwise a switch from section 1 could reappear on the cache row.
TableViewCell *LanQi_setViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = table->dequeueReusableCell(kLanQiSetCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kLanQiSetCellIdentifier);
        cell->setBackgroundColor(Color::whiteColor());
        Label *detail = cell->detailTextLabel();
        detail->setFont(Fonts::system(14));
        detail->setTextColor(Color::rgb(244, 10, 88));
        detail->setHighlightedTextColor(Color::rgb(244, 10, 88));
        cell->textLabel()->setFont(Fonts::boldSystem(14));
        cell->textLabel()->setHighlightedTextColor(Color::black());
    }
    cell->textLabel()->setText(QString());
    cell->detailTextLabel()->setText(QString());
    cell->setAccessoryView(nullptr);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Blue);
    cell->setSelectedBackgroundView(nullptr);

    const int section = indexPath.section;
    const int row = indexPath.row;
    // value(row) yields an empty title for a row beyond the section's list instead of failing.
    cell->textLabel()->setText(rowTitles(section).value(row));

    if (section == 0 || section == 3 || section == 4) {
        if (section == 0) cell->setAccessoryView(accessoryImage(QStringLiteral("DisclosureIndicator")));
        if (section == 4) cell->setAccessoryView(accessoryImage(QStringLiteral("Logout")));
        if (section == 0 && row == 1) {
            const QString city = UserDefaults::standard().string(QStringLiteral("startcityname"));
            // An empty stored city name shows "北京".
            cell->detailTextLabel()->setText(city.isEmpty() ? QStringLiteral("北京") : city);
        }
        if (section == 3) cell->detailTextLabel()->setText(m_cacheSizeString);
        // Grouped-look highlight drawn when the row is tapped. It has a 10-point radius.
        auto *selected = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, 42));
        View::setBackgroundColor(selected, Color::white(245.0 / 255));
        selected->setRadius(10);
        // Section 0's two rows split the corner bits: row 0 takes 1|2 and row 1 takes 4|8. The
        // single-row sections 3 and 4 take all four.
        if (section == 0)
            selected->setCorners(row == 0 ? (1 | 2) : (4 | 8));
        else
            selected->setCorners(1 | 2 | 4 | 8);
        cell->setSelectedBackgroundView(selected);
        return cell;
    }

    // Sections 1 and 2: a switch per row, tagged 0-4 in list order.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Maps list order to tags 0–4. Section 1 rows 0–2 become tags 0–2, and section 2 rows 0–1
    // become tags 3–4. For example, IndexPath{2,1} gives tag 4, which the notification alert's
    // cancel path checks for.
    const int tag = section == 1 ? row : 3 + row;
    auto *control = new LQCustomSwitch(QRectF(0, 0, 60, 35));
    View::setTag(control, tag);
    switch (tag) {
    case 0:
        // The two binding switches take their state from the live binding checks and are marked
        // setClickChangeSelected(false). Reloading the share section resets them to the bindings.
        control->setOn(isSinaBound());
        control->setClickChangeSelected(false);
        break;
    case 1:
        control->setOn(isTencentBound());
        control->setClickChangeSelected(false);
        break;
    case 2:
        control->setOn(m_isAutoSharePay);
        break;
    case 3:
        control->setOn(record()->isShowPicture2Gor3G());
        break;
    default:
        control->setOn(m_isAutoInceptMessage);
        break;
    }
    // The captured section decides the handler. Section 1 switches go to the share handler and
    // section 2 switches to the app-settings handler.
    control->addTarget(this, ControlEvent::ValueChanged, [this, section](Control *sender, const TouchEvent &) {
        auto *changed = qobject_cast<LQCustomSwitch *>(sender);
        if (!changed) return;
        if (section == 1)
            shareSwitchIndexChanged(changed);
        else
            customSwitchIndexChanged(changed);
    });
    cell->setAccessoryView(control);
    return cell;
}

void LanQi_setViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
    case 4:
        askLogout();
        break;
    case 3:
        clearImageMemry();
        break;
    case 0:
        if (indexPath.row == 0) {
            // Row 0 goes through showloginViewController, whose callback pushes the address
            // screen. Row 1 pushes the city chooser directly.
            Go2PageUtility::showloginViewController(
                this, [this](const QVariant &) { pushDiliveryAddressView(); }, QVariant(), 0, this);
        } else if (NavigationController *nav = navigationController()) {
            nav->pushViewController(new LanQiPositionViewController(true), true);
        }
        break;
    default:
        break;
    }
}

void LanQi_setViewController::pushDiliveryAddressView() {
    // Source 0: opened from settings, a tap on an address edits it.
    Go2PageUtility::pushAddressManagementController(this, nullptr, 0, QString());
}

// A tap on a bound Weibo switch only asks. Unbinding happens in alertViewDidDismissWithButtonIndex
// after confirmation. An unbound Sina switch logs in through the shared SSO path when
// usessoForshare is set, with usessoLoginFaileshare as the fallback. Otherwise it uses the binding
// engine directly.
void LanQi_setViewController::shareSwitchIndexChanged(LQCustomSwitch *control) {
    switch (View::tag(control)) {
    case 0:
        if (isSinaBound()) {
            auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("您是否确定解除绑定新浪微博?"), this,
                                        QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setTag(kUnbindSinaAlertTag);
            alert->show();
            break;
        }
        Analytics::current().event(QStringLiteral("set_sina_bind"));
        if (LQShare &share = LQShare::Share(); share.usessoForshare()) {
            share.setParentVc(this);
            share.setTarget(this, [this] { usessoLoginFaileshare(); });
            share.setIsBinding(true);
            share.sinaWeiBo()->logIn();
        } else if (m_settingSinaEngine) {
            m_settingSinaEngine->logIn();
        }
        break;
    case 1:
        if (isTencentBound()) {
            auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("您是否确定解除绑定腾讯微博"), this,
                                        QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setTag(kUnbindTencentAlertTag);
            alert->show();
            break;
        }
        Analytics::current().event(QStringLiteral("set_qq_bind"));
        // qqVerifySession returns true only when both stored Tencent tokens exist. Otherwise it
        // presents the verification page, and no user info is fetched on this tap.
        if (qqVerifySession()) getQQUserInfo();
        break;
    case 2:
        // Written, saved, then read back, so m_isAutoSharePay mirrors what was stored.
        record()->setMautoshare(control->isOn());
        record()->save();
        m_isAutoSharePay = record()->mautoshare();
        break;
    default:
        break;
    }
}

void LanQi_setViewController::customSwitchIndexChanged(LQCustomSwitch *control) {
    const int tag = View::tag(control);
    if (tag == 3) {
        // The picture switch is stored as 1 or 0 through setOpenPic. No member mirrors it, because
        // cellForRowAtIndexPath reads the record directly.
        record()->setOpenPic(control->isOn() ? 1 : 0);
        return;
    }
    if (tag != 4) return;
    Analytics::current().endEvent(QStringLiteral("autoMessage_click"));
    // The member still holds the state from before the tap, so true means this tap switched
    // notifications off.
    if (m_isAutoInceptMessage) {
        // Turned off: nothing is stored until the shopper confirms.
        auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("关闭之后可能错过最新宝贝信息，确认关闭吗？"),
                                    this, QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->setTag(kNotificationAlertTag);
        alert->show();
        return;
    }
    // Switching on needs no confirmation: the flag is stored, push notifications are registered,
    // the record is saved and the member is refreshed.
    record()->setMautoinceptmessage(control->isOn());
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->registerPushNotification();
    record()->save();
    m_isAutoInceptMessage = record()->mautoinceptmessage();
}

// Every confirming alert lists "确定" after the "取消" cancel button, so index 1 is the confirm choice
// in each case.
void LanQi_setViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    switch (alert->tag()) {
    case kNotificationAlertTag:
        if (buttonIndex == 1) {
            record()->setMautoinceptmessage(false);
            if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->unregisterPushNotification();
            record()->save();
            m_isAutoInceptMessage = record()->mautoinceptmessage();
        } else if (LQCustomSwitch *control = switchAt(IndexPath{2, 1}); control && View::tag(control) == 4) {
            control->setOn(true, true);
        }
        break;
    case kUnbindSinaAlertTag:
        if (buttonIndex == 1) unbindSina();
        break;
    case kUnbindTencentAlertTag:
        if (buttonIndex == 1) unbindTencent();
        break;
    case kLogoutAlertTag:
        if (buttonIndex == 1) logout();
        break;
    default:
        break;
    }
}

// ---- Caches

void LanQi_setViewController::calculateCacheSize() {
    // Adds the image folder, the bundle folder and the URL cache's disk usage in bytes.
    // stringFromFileSize then turns the total into the text the cache row shows.
    quint32 total = quint32(LQHelper::sizeOfFolder(imageCacheFolder()));
    total += quint32(LQHelper::sizeOfFolder(bundleCacheFolder()));
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) total += quint32(quint64(cache->currentDiskUsage()));
    m_cacheSizeString = LQHelper::stringFromFileSize(qint32(total));
}

// Clears the in-memory images, both cache folders and the URL cache. It reports the amount freed,
// recreates the image folder, and sets the cache row to kCacheCleared without reloading the table.
void LanQi_setViewController::clearImageMemry() {
    Analytics::current().endEvent(QStringLiteral("clearimagememry_click"));
    LQNetworking::ImageMemoryCache::clear();
    const QString images = imageCacheFolder();
    const QString bundle = bundleCacheFolder();
    // A folder that is not there or cannot go is passed over.
    if (!images.isEmpty()) QDir(images).removeRecursively();
    if (!bundle.isEmpty()) QDir(bundle).removeRecursively();
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->removeAllCachedResponses();

    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view(), true);
    if (hud) {
        hud->setMode(ProgressHUD::Text);
        // Must run before m_cacheSizeString is reset below, so the message shows the size measured
        // before clearing.
        hud->setLabelText(QStringLiteral("已清空缓存%1").arg(m_cacheSizeString));
        hud->setYOffset(150);
        hud->hide(true, 2);
    }
    // The image cache folder is recreated empty after removal when it was deleted.
    if (!images.isEmpty() && !QDir(images).exists()) AppPaths::ensureDir(images);

    m_cacheSizeString = kCacheCleared;
    // Only the row's current cell is updated. The stored string keeps later reloads showing
    // kCacheCleared too.
    if (TableViewCell *cell = m_table ? m_table->cellForRowAtIndexPath(IndexPath{3, 0}) : nullptr)
        cell->detailTextLabel()->setText(m_cacheSizeString);
}

// ---- Logout

void LanQi_setViewController::askLogout() {
    Analytics::current().event(QStringLiteral("logoutButton"));
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("确定要退出登录吗？"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

// Clears the session in order: the user record, the saved delivery address, the HTTP and web-view
// cookies, the Sina login engine and its keys, the tab badge, and the remote cart. It then removes
// isFav.txt, reloads the list and posts the login-state notice.
void LanQi_setViewController::logout() {
    Analytics::current().event(QStringLiteral("moreView_logout"));
    // Also drops mjhc, as the session-error clean-up does: no login cookie outlives the logout.
    record()->clearForSessionError();

    UserDefaults &defaults = UserDefaults::standard();
    for (const char *key : {"dilivery_address_address", "dilivery_address_address_id", "dilivery_address_mobile",
                            "dilivery_address_phone", "dilivery_address_receiver_name", "dilivery_address_uid"})
        defaults.remove(QString::fromLatin1(key));
    defaults.synchronize();

    YKHttpAPIHelper::resetCookieInHead();
    // The web engine's store too, in memory and in the container.
    WebView::syncLoginCookies();
    if (m_loginSinaEngine) m_loginSinaEngine->logOut();

    for (const char *key : {"SinaAuthData", "Sina_uid", "Sina_name"}) defaults.remove(QString::fromLatin1(key));
    defaults.synchronize();

    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
        if (DuzIvUduvAdivizerev *tabs = app->mviewController()) tabs->setBadgeNumber(0);

    // Marks a cart clear as pending. Only onCartClearActionSuccess sets it back to false, so a
    // failed request leaves it true.
    defaults.setValue(QStringLiteral("kCancelCart"), true);
    defaults.synchronize();
    sendCartClearAction();

    QFile::remove(AppPaths::documents() + QStringLiteral("/isFav.txt"));
    if (m_table) m_table->reloadData();
    NotificationCenter::defaultCenter().post(QStringLiteral("kFreshenLoginAndLogoutNotitfication"));
}

void LanQi_setViewController::sendCartClearAction() {
    startLoading();
    // The request is kept in m_cartClearAction, which the destructor cancels.
    ScreenRequests::requestFor(m_cartClearAction, this)->startCartClearAction();
}

void LanQi_setViewController::onCartClearActionSuccess() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("kCancelCart"), false);
    defaults.synchronize();
}

// ---- Weibo bindings

void LanQi_setViewController::initSinaWeiBoEngine() {
    // Two engines share keys and redirect but use separate slots. "logIn" is logged out on logout,
    // and "setting" backs the Sina binding switch.
    const auto makeEngine = [this](const QString &slot) {
        auto *engine = new SinaWeiboEngine(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(), slot, this);
        engine->setRootViewController(this);
        engine->setRedirectURI(PartnerKeys::sinaRedirectUri());
        engine->setIsUserExclusive(false);
        return engine;
    };
    m_loginSinaEngine = makeEngine(QStringLiteral("logIn"));
    m_settingSinaEngine = makeEngine(QStringLiteral("setting"));
    if (m_settingSinaEngine->isLoggedIn() && m_settingSinaEngine->isAuthorizeExpired()) {
        // An expired binding is gone from the keychain too; no report is wanted yet.
        m_settingSinaEngine->logOut();
        UserDefaults &defaults = UserDefaults::standard();
        defaults.remove(QStringLiteral("screen_name"));
        defaults.synchronize();
    }
    // Set after the expiry clean-up, so the log-out above reaches no delegate.
    m_settingSinaEngine->setDelegate(this);
}

// Bound while the binding engine reports a login; an expired one is dropped when the screen
// opens (initSinaWeiBoEngine), not while it is shown.
bool LanQi_setViewController::isSinaBound() const { return m_settingSinaEngine && m_settingSinaEngine->isLoggedIn(); }

bool LanQi_setViewController::isTencentBound() { return LanQiStatusUtility::checkUserIsTieTencentWeibo(); }

void LanQi_setViewController::reloadShareSection() {
    // Section 1 is reloaded only when the table has more than one section, so the call is harmless
    // before the list has data.
    if (m_table && m_table->numberOfSections() > 1) m_table->reloadSections({1});
}

void LanQi_setViewController::usessoLoginFaileshare() {
    if (m_settingSinaEngine) m_settingSinaEngine->logIn();
}

// Adopting the SSO token makes isSinaBound true. The profile request's callbacks stop the loading
// indicator, or it stops here when no request could be made.
void LanQi_setViewController::sinaWeiboDidLogIn(SinaWeiboSsoClient *client) {
    if (!client || !m_settingSinaEngine) return;
    m_settingSinaEngine->adoptLogin(client->accessToken(), client->userID(), client->expirationDate());
    startLoading();
    SinaWeiboRequest *request =
        client->request(QStringLiteral("users/show.json"), {{QStringLiteral("uid"), client->userID()}}, "GET", this);
    if (!request) stopLoading();
}

void LanQi_setViewController::requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &result) {
    stopLoading();
    if (!request) return;
    // The query is dropped before matching. For example, the API base plus "users/show.json?uid=5"
    // passes, while any other request is ignored after stopLoading.
    const QString address = request->url().toString(QUrl::RemoveQuery);
    if (!address.startsWith(PartnerKeys::sinaApiBase()) || !address.endsWith(QStringLiteral("users/show.json"))) return;
    if (result.isObject()) {
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setValue(QStringLiteral("screen_name"), result.toObject().value(QStringLiteral("screen_name")).toString());
        defaults.synchronize();
    }
    reloadShareSection();
}

void LanQi_setViewController::requestDidFailWithError(SinaWeiboRequest *, const Error &) { stopLoading(); }

void LanQi_setViewController::engineDidLogIn(SinaWeiboEngine *engine) {
    if (!engine) return;
    engine->setDelegate(this);
    // The reporting engine replaces the binding engine, so isSinaBound follows this engine from
    // now on.
    m_settingSinaEngine = engine;
    engine->loadRequest(QStringLiteral("users/show.json"), "GET", {{QStringLiteral("uid"), engine->userID()}},
                        SinaWeiboEngine::PostDataMultipart);
    reloadShareSection();
}

void LanQi_setViewController::engineDidLogOut(SinaWeiboEngine *engine) {
    if (engine) m_settingSinaEngine = engine;
    reloadShareSection();
}

void LanQi_setViewController::requestDidSucceedWithResult(SinaWeiboEngine *, const QJsonValue &result) {
    UserDefaults &defaults = UserDefaults::standard();
    // A result that is not an object or lacks screen_name stores an empty string here.
    // requestDidFinishLoadingWithResult, by contrast, writes nothing for a non-object.
    defaults.setValue(QStringLiteral("screen_name"), result.toObject().value(QStringLiteral("screen_name")).toString());
    defaults.synchronize();
    reloadShareSection();
}

void LanQi_setViewController::unbindSina() {
    Analytics::current().event(QStringLiteral("set_sina_bind_no"));
    LQShare &share = LQShare::Share();
    // Set back to true, so the next bind tap takes the shared SSO path.
    share.setUsessoForshare(true);
    share.sinaWeiBo()->logOut();
    if (m_settingSinaEngine) m_settingSinaEngine->logOut();
    UserDefaults &defaults = UserDefaults::standard();
    defaults.remove(QStringLiteral("screen_name"));
    defaults.synchronize();
}

// Both stored keys must be non-empty. A missing key reads as an empty string and fails the check.
bool LanQi_setViewController::isQQSessionValid() {
    const UserDefaults &defaults = UserDefaults::standard();
    return !defaults.string(QStringLiteral("QQ_istokenkey")).isEmpty() &&
           !defaults.string(QStringLiteral("QQ_isAppTokenSecret")).isEmpty();
}

// Stores the request token under QQ_tokenkey and QQ_AppTokenSecret. These differ from the
// QQ_istokenkey keys that isQQSessionValid checks. An empty field removes its key, so no token
// from an earlier attempt is left behind.
void LanQi_setViewController::parseTokenKeyWithResponse(const QString &response) {
    const QMap<QString, QString> values = TencentWeiboRequest::parseQueryString(response);
    UserDefaults &defaults = UserDefaults::standard();
    const auto keep = [&](const QString &field, const QString &key) {
        const QString value = values.value(field);
        if (value.isEmpty())
            defaults.remove(key);
        else
            defaults.setValue(key, value);
    };
    keep(QStringLiteral("oauth_token"), QStringLiteral("QQ_tokenkey"));
    keep(QStringLiteral("oauth_token_secret"), QStringLiteral("QQ_AppTokenSecret"));
    defaults.synchronize();
}

bool LanQi_setViewController::qqVerifySession() {
    if (isQQSessionValid()) return true;
    parseTokenKeyWithResponse(
        QWeiboSyncApi::getRequestToken(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret()));
    const UserDefaults &defaults = UserDefaults::standard();
    ViewController *verify = ScreenRegistry::make(
        QStringLiteral("QVerifyWebViewController"),
        {{QStringLiteral("tokenKey"), defaults.string(QStringLiteral("QQ_tokenkey"))},
         {QStringLiteral("tokenSecret"), defaults.string(QStringLiteral("QQ_AppTokenSecret"))}});
    if (!verify) return false;
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Presented from the tab controller when the app has one, otherwise from this screen.
    ViewController *presenter = app && app->mviewController() ? static_cast<ViewController *>(app->mviewController())
                                                                : static_cast<ViewController *>(this);
    presenter->presentModal(verify, true);
    // Returns false after presenting too, so the binding completes outside this call.
    return false;
}

void LanQi_setViewController::getQQUserInfo() {
    const UserDefaults &defaults = UserDefaults::standard();
    // An earlier Tencent user-info connection is cancelled, so at most one is in flight.
    if (m_qqConnection) m_qqConnection->cancel();
    m_qqConnection = QWeiboAsyncApi::getUserInfo(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(),
                                                 defaults.string(QStringLiteral("QQ_istokenkey")),
                                                 defaults.string(QStringLiteral("QQ_isAppTokenSecret")), 1, this);
}

void LanQi_setViewController::saveDefaultKey() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("QQ_AppKey"), PartnerKeys::tencentConsumerKey());
    defaults.synchronize();
    getQQUserInfo();
}

// Each new response starts an empty buffer, and the data callbacks append to it.
void LanQi_setViewController::connectionDidReceiveResponse(QWeiboConnection *, int) { m_qqResponseData.clear(); }

void LanQi_setViewController::connectionDidReceiveData(QWeiboConnection *, const QByteArray &data) {
    m_qqResponseData.append(data);
}

// Failure and completion both drop the connection pointer, so a later call to getQQUserInfo or the
// destructor has nothing stale to cancel.
void LanQi_setViewController::connectionDidFailWithError(QWeiboConnection *, const Error &) { m_qqConnection = nullptr; }

void LanQi_setViewController::connectionDidFinishLoading(QWeiboConnection *) {
    m_qqConnection = nullptr;
    reloadShareSection();
}

void LanQi_setViewController::unbindTencent() {
    Analytics::current().event(QStringLiteral("set_qq_bind_no"));
    UserDefaults &defaults = UserDefaults::standard();
    // Removes both keys isQQSessionValid checks along with the stored name, then reloads the share
    // section so the switch re-reads isTencentBound.
    for (const char *key : {"QQ_istokenkey", "QQ_isAppTokenSecret", "Tencent_name"}) defaults.remove(QString::fromLatin1(key));
    defaults.synchronize();
    reloadShareSection();
}
