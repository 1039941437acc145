/*
 * Turns link text into pages: the DeepLinks functions read a "riziduriv" link into a Route (page,
 * argument, path) through a platform test and a prefix table, and build links from push page
 * codes. DeepLinkRouter acts on a Route: it refuses with a toast, goes home, defers to gotoView
 * when a source application is named, runs the magic gate, or pushes the page at once, each push
 * going onto tab 0's navigation stack through ScreenRegistry. handlePush stores the label, sets
 * the icon badge and feeds its link to openURL, while the token functions read or make the stored
 * token and upload it.
 */
#include "shell/DeepLinks.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/iToast.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"

namespace DeepLinks {

namespace {

// One path table row: a path starting with word opens page, and its argument is read after needle.
struct PathRule {
    const char *word;
    Page page;
    const char *needle;  // null: no value
};

// Tested in this order, each as a prefix.
const PathRule kPaths[] = {
    {"dealdetail", Page::DealDetail, "hashid="}, {"deallist", Page::DealList, "label="},
    {"malldetail", Page::MallDetail, "productid="}, {"malllist", Page::MallList, "label="},
    {"homepage", Page::Homepage, nullptr},       {"magic", Page::Magic, nullptr},
    {"mallbrand", Page::MallBrand, "brandid="},   {"search", Page::Search, "search="},
};

// One push code row: a page code starting with code becomes format, with the argument put in place
// of %1 when format has one.
struct CodeRule {
    const char *code;
    const char *format;  // %1 is the argument
};

// Every code is two distinct letters, so at most one row matches; only hp and mg have no %1 and
// drop any argument.
const CodeRule kCodes[] = {
    {"hp", "riziduriv://page/homepage?platform=iphone"},
    {"dd", "riziduriv://page/dealdetail?platform=iphone&hashid=%1"},
    {"dl", "riziduriv://page/deallist?platform=iphone&label=%1"},
    {"md", "riziduriv://page/malldetail?platform=iphone&productid=%1"},
    {"ml", "riziduriv://page/malllist?platform=iphone&label=%1"},
    {"mg", "riziduriv://page/magic?platform=iphone"},
    {"mb", "riziduriv://page/mallbrand?platform=iphone&brandid=%1"},
    {"sr", "riziduriv://page/search?platform=iphone&search=%1"},
};

}  // namespace

// Example: text "deallist?platform=iphone&label=a%20b" with needle "label=" finds the needle, sees
// no later "&", takes "a%20b" to the end and answers "a b". The empty-needle test is needed
// because indexOf finds an empty needle at 0.
std::optional<QString> getStringFromUrl(const QString &text, const QString &needle) {
    const qsizetype at = text.indexOf(needle);
    if (at < 0 || needle.isEmpty())
        return std::nullopt;
    const qsizetype start = at + needle.size();
    const qsizetype end = text.indexOf(QLatin1Char('&'), start);
    const QString raw = text.mid(start, end < 0 ? -1 : end - start);
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

// Example: "dlxyza b" matches dl, its argument from index 5 is "a b", and the link ends
// "label=a%20b"; "dlxyza%20b" builds the same link. An empty or unknown code matches no row and
// answers empty.
QString creatUrlString(const QString &pageCode) {
    for (const CodeRule &rule : kCodes) {
        if (!pageCode.startsWith(QLatin1String(rule.code)))
            continue;
        const QString format = QString::fromLatin1(rule.format);
        if (!format.contains(QLatin1String("%1")))
            return format;
        // The argument goes into a query: escape it, without escaping an already escaped one
        // twice.
        const QString argument = pageCode.mid(5);
        const QByteArray escaped =
            QUrl::toPercentEncoding(QUrl::fromPercentEncoding(argument.toUtf8()));
        return format.arg(QString::fromLatin1(escaped));
    }
    return {};
}

// Rows are tried in table order, and no word is a prefix of another, so the first match is the
// only one. A path that matches no word, or whose needle is missing or has an empty value, keeps
// the default page Invalid; path is set either way so handle can pass it on to gotoView.
Route parsePath(const QString &path) {
    Route route;
    route.path = path;
    for (const PathRule &rule : kPaths) {
        if (!path.startsWith(QLatin1String(rule.word)))
            continue;
        if (!rule.needle) {
            route.page = rule.page;
            return route;
        }
        const auto value = getStringFromUrl(path, QString::fromLatin1(rule.needle));
        if (!value || value->isEmpty())
            return route;  // Invalid
        route.page = rule.page;
        route.value = *value;
        return route;
    }
    return route;
}

// Links not starting with "riziduriv" stay Invalid, except WeChat and Sina returns, which are
// Ignored. A link that mentions "platform" anywhere goes on only with platform=iphone: android and
// ipad get their own pages, and any other value, or "platform" with no "=" after it, stays
// Invalid.
Route parse(const QString &url) {
    Route route;
    if (!url.startsWith(QLatin1String("riziduriv"))) {
        if (url.startsWith(QLatin1String("wx")) || url.startsWith(QLatin1String("sinaweibosso")))
            route.page = Page::Ignored;
        return route;
    }
    if (url.contains(QLatin1String("platform"))) {
        const auto platform = getStringFromUrl(url, QStringLiteral("platform="));
        if (platform != QStringLiteral("iphone")) {
            if (platform == QStringLiteral("android"))
                route.page = Page::Android;
            else if (platform == QStringLiteral("ipad"))
                route.page = Page::Ipad;
            return route;
        }
    }
    // Only "riziduriv" itself was checked, so the next PrefixLength characters are dropped
    // whatever they are; a link no longer than that has no path and stays Invalid.
    if (url.size() <= PrefixLength)
        return route;
    const QString path = url.mid(PrefixLength);
    // The router reads values from the whole link, gotoView from the path; both start after
    // the prefix, so reading the path gives the same value.
    return parsePath(path);
}

// Invalid has its own toast; Ignored and every page that opens fall to default and answer empty,
// which handle reads as permission to go on.
QString toastText(Page page) {
    switch (page) {
    case Page::Android:
        return QStringLiteral("您的iPhone设备暂不支持本次Android活动");
    case Page::Ipad:
        return QStringLiteral("您的iPhone设备暂不支持本次ipad活动");
    case Page::Invalid:
        return QStringLiteral("此链接无效，或当前的客户端版本过低，请升级蓝琪客户端到最新版。");
    default:
        return {};
    }
}

}  // namespace DeepLinks

using DeepLinks::Page;
using DeepLinks::Route;

namespace {

// What a push needs: the class name given to ScreenRegistry, the screen's property values and
// whether the push animates.
struct PageSpec {
    QString className;
    QVariantMap values;
    bool animated = true;
};

// Both detail pages open one screen told apart by pageSource, and both lists open one screen told
// apart by type 0 or 1. Homepage, Magic and the refused pages answer nothing.
std::optional<PageSpec> pageOf(const Route &route) {
    switch (route.page) {
    case Page::DealDetail:
    case Page::MallDetail:
        return PageSpec{"LanQiProductDetailViewController",
                        {{"hashId", route.value},
                         {"pageSource", route.page == Page::DealDetail ? "deal" : "mall"},
                         {"categoryType", "product"}},
                        false};
    case Page::DealList:
    case Page::MallList:
        return PageSpec{"LanQiPeriodSaleViewController",
                        {{"type", route.page == Page::DealList ? 0 : 1}, {"label", route.value}},
                        false};
    case Page::MallBrand:
        return PageSpec{"LanQiProductListViewController",
                        {{"hotkeys", QString()},
                         {"brandID", route.value},
                         {"categoryID", QString()},
                         {"functionID", QString()},
                         {"typeName", QStringLiteral("品牌旗舰店")}},
                        true};
    case Page::Search:
        return PageSpec{"LQSearchListViewController",
                        {{"keyWords", route.value}, {"tag", 1}},
                        true};
    default:
        return std::nullopt;
    }
}

}  // namespace

// openURL starts as a loop back to handle, so handlePush opens its link here unless the owner
// repoints it.
DeepLinkRouter::DeepLinkRouter(QObject *parent, TabBarSource tabBar)
    : QObject(parent), m_tabBar(std::move(tabBar)) {
    openURL = [this](const QString &url, const QString &source) { handle(url, source); };
}

void DeepLinkRouter::showToast(int position, const QString &text) {
    iToast *toast = iToast::makeToast(text);
    toast->setToastPosition(position);
    toast->setToastDuration(4000);
    toast->show();
}

// The steps run in this order: a refusal ends with a toast before any screen changes, the side
// panel closes, Homepage switches tabs even when no tab bar exists yet, and only after that does a
// missing tab bar stop the link.
void DeepLinkRouter::handle(const QString &url, const QString &source) {
    const Route route = DeepLinks::parse(url);
    if (route.page == Page::Ignored)
        return;
    const QString toast = DeepLinks::toastText(route.page);
    if (!toast.isEmpty()) {
        showToast(1, toast);
        return;
    }
    DuzIvUduvAdivizerev *tabs = m_tabBar ? m_tabBar() : nullptr;
    // A search panel open beside the tabs closes first: what the link opens would lie under it.
    VedUrEroVuzoziva *app = tabs ? VedUrEroVuzoziva::shared() : nullptr;
    if (SidePanelController *deck = app ? app->deckController() : nullptr)
        deck->closeRight(false);
    if (route.page == Page::Homepage) {
        Go2PageUtility::go2ViewControllerByIndex(0);
        return;
    }
    if (!tabs)
        return;  // no main screens yet: the delegate replays the stored link later
    // A named source application takes the replay road: tab 0 is popped to its root without
    // animation and selected, and gotoView runs later from the event loop, after these changes,
    // reading the page from route.path again. On this road Magic links also reach the login gate,
    // through gotoView.
    if (!source.isEmpty()) {
        if (NavigationController *nav = tabs->navigationControllerAt(0))
            nav->popToRootViewController(false);
        tabs->setSelectedIndex(0);
        const QString path = route.path;
        performAfterDelay(0, this, [this, path] { gotoView(path); });
        return;
    }
    // Without a source, Magic goes to the login gate and every other page is pushed at once by
    // openNow.
    if (route.page == Page::Magic) {
        runMagicGate();
        return;
    }
    openNow(route);
}

// Uses the spec's own flag: detail and list pages appear without animation, while brand and search
// slide in. Nothing happens when the route has no spec or tab 0 has no navigation controller.
void DeepLinkRouter::openNow(const Route &route) {
    const auto rule = pageOf(route);
    DuzIvUduvAdivizerev *tabs = m_tabBar ? m_tabBar() : nullptr;
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    if (!rule || !nav)
        return;
    nav->pushViewController(ScreenRegistry::make(rule->className, rule->values), rule->animated);
}

// Example of the differing flags: a deal detail link pushed here slides in, while through openNow
// it appears at once.
void DeepLinkRouter::gotoView(const QString &path) {
    const Route route = DeepLinks::parsePath(path);
    if (route.page == Page::Magic) {
        runMagicGate();
        return;
    }
    auto rule = pageOf(route);
    if (!rule)
        return;
    // On this road every page but the period-sale lists slides in.
    rule->animated = route.page != Page::DealList && route.page != Page::MallList;
    DuzIvUduvAdivizerev *tabs = m_tabBar ? m_tabBar() : nullptr;
    if (NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr)
        nav->pushViewController(ScreenRegistry::make(rule->className, rule->values),
                                rule->animated);
}

// The prize request starts only from the callback handed to
// Go2PageUtility::showloginViewController, never directly here.
void DeepLinkRouter::runMagicGate() {
    Go2PageUtility::showloginViewController(
        this, [this](const QVariant &) { GotoMagicBox(); }, QVariant(), 0);
}

// One prize action is kept and reused; the QPointer goes null if it is destroyed, and a new one is
// made on the next call.
void DeepLinkRouter::GotoMagicBox() {
    if (!m_magicPrizeAction)
        m_magicPrizeAction = new LanqiMagicPrizeAction(this);
    m_magicPrizeAction->startMagicPrize();
}

// The tab bar is hidden before the magic box is pushed; missing winners pass as an empty list.
void DeepLinkRouter::onStartMagicPrizeActionSuccessWithData(
    const std::optional<QStringList> &winners, const QJsonValue &moment) {
    DuzIvUduvAdivizerev *tabs = m_tabBar ? m_tabBar() : nullptr;
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    if (!nav)
        return;
    tabs->hidesTabBar(true, true);
    nav->pushViewController(
        ScreenRegistry::make("LanQiMagicBoxViewController",
                             {{"moment", moment.toVariant()},
                              {"bottomArray", winners.value_or(QStringList())}}),
        true);
}

QString DeepLinkRouter::handlePush(const QVariantMap &payload) {
    auto &defaults = UserDefaults::standard();
    if (payload.contains("l"))
        defaults.setValue("pushMassage", payload.value("l"));
    else
        defaults.remove("pushMassage");
    defaults.synchronize();
    const QString link = DeepLinks::creatUrlString(payload.value("p").toString());
    DuzIvUduvAdivizerev *tabs = m_tabBar ? m_tabBar() : nullptr;
    // The icon badge copies the tab badge value, with negatives raised to 0, and is 0 when there
    // is no tab bar or badge view.
    const int badge = tabs && tabs->m_badgeView() ? tabs->m_badgeView()->badgeValue() : 0;
    VedUrEroVuzoziva::setApplicationIconBadgeNumber(badge < 0 ? 0 : badge);
    const QVariant alert = payload.value("aps").toMap().value("alert");
    if (alert.isValid() && !alert.isNull() && link.startsWith(QLatin1String("riziduriv")) &&
        openURL)
        openURL(link, QStringLiteral("push"));
    return link;
}

QString DeepLinkRouter::deviceTokenText(const QByteArray &token) {
    return QString::fromLatin1(token.toHex());
}

// Order: the icon badge is cleared, the token is read or made, then the upload is tried, which may
// skip it.
QString DeepLinkRouter::registerPushNotification() {
    VedUrEroVuzoziva::setApplicationIconBadgeNumber(0);
    const QString token = deviceTokenText(PushNotifications::deviceToken());
    requestSubmitDeviceToken(token);
    return token;
}

// The upload needs a non-empty token and the "changeDevelopmentEnvironment" key present in user
// defaults, whatever its value. Any earlier token action is scheduled for deletion before the new
// one starts, so only the newest is held.
void DeepLinkRouter::requestSubmitDeviceToken(const QString &token) {
    if (token.isEmpty() || !UserDefaults::standard().contains("changeDevelopmentEnvironment"))
        return;
    if (m_action_deviceToken)
        m_action_deviceToken->deleteLater();
    m_action_deviceToken = new LanqiDeviceTokenAction(this);
    m_action_deviceToken->startDeviceTokenActionWithToken(token);
}

// Errors are dropped when no requestError handler is set.
void DeepLinkRouter::onRequestError(const Error &error) {
    if (requestError)
        requestError(error);
}

// A stored token is used only when its file decodes to exactly 32 bytes. A missing, unreadable or
// wrong-length file leads to fresh bytes from the system generator, and their hex text overwrites
// the file, so later calls read the same token back.
QByteArray PushNotifications::deviceToken() {
    AppPaths::ensureDir(AppPaths::preferences());
    const QString path = AppPaths::preferences() + QStringLiteral("/devicetoken");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray stored = QByteArray::fromHex(file.readAll().trimmed());
        if (stored.size() == 32)
            return stored;
        file.close();
    }
    QByteArray token(32, '\0');
    for (char &byte : token)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    WholeFile::save(path, token.toHex());
    return token;
}
