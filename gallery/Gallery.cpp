/*
 * Shared helpers for the gallery's pictures. Entries collect in a registry through add, and checks
 * record problems in a failure list that takeFailures hands over and empties. Text checks look for
 * visible widgets under a root that show a given string. Waits pump the event loop and, once
 * useFixedClock is in place, move the fixed clock forward with real time. When a context has an
 * apiBase, the login and cart steps run the client's own requests against that server and fail the
 * picture if they are refused or get no answer.
 */
#include "Gallery.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <memory>
#include <optional>
#include <utility>

#include "api/HJImageUtility.h"
#include "api/LQNetworkingImageView.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/coupon/CouponRequests.h"
#include "app/AllScreens.h"
#include "foundation/YKUserDataInfo.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Toast.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

namespace {
// Made on first use, so an add that runs while another file's statics are being set up still finds
// the list; entries keep the order in which add was called.
QList<GalleryEntry> &registry() {
    static QList<GalleryEntry> entries;
    return entries;
}
QStringList &failures() {
    static QStringList reasons;
    return reasons;
}
}  // namespace

void Gallery::fail(const QString &why) { failures().append(why); }

// std::exchange returns the gathered reasons and leaves the list empty, so each reason is handed
// over once.
QStringList Gallery::takeFailures() { return std::exchange(failures(), {}); }

// Some of it is left after every ancestor's bounds up to root clip it (a row scrolled out of its
// list is not).
bool Gallery::inSight(QWidget *widget, QWidget *root) {
    // Anything hidden under root, or a widget without a root, is out of sight before any clipping
    // is done.
    if (!widget || !root || !widget->isVisibleTo(root)) return false;
    QRect area = widget->rect();
    // Each step moves the rectangle into the parent's coordinates and cuts it to the parent's
    // rect: a 100×40 row at y 300 in a 200×250 list becomes (0,300,100,40) & (0,0,200,250), which
    // is empty, so the row is out of sight.
    for (QWidget *at = widget; at != root; at = at->parentWidget()) {
        // A top-level widget reached before root means the widget is not under root at all.
        if (!at->parentWidget()) return false;
        area = area.translated(at->pos()) & at->parentWidget()->rect();
        if (area.isEmpty()) return false;
    }
    return true;
}

// A match is a substring of any one widget's text; an empty text is contained in every string, so
// it matches any kind listed here that is in sight. Password fields, web views still loading and
// fading toasts never count. Alerts are found through AlertView's own list and need only sit under
// root, not pass inSight.
bool Gallery::showsText(QWidget *root, const QString &text) {
    if (!root) return false;
    const auto holds = [&text](const QString &shown) { return shown.contains(text); };
    for (Label *label : root->findChildren<Label *>())
        if (holds(label->text()) && inSight(label, root)) return true;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (holds(label->text()) && inSight(label, root)) return true;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (holds(button->text()) && inSight(button, root)) return true;
    for (Button *button : root->findChildren<Button *>())
        if (holds(button->currentTitle()) && inSight(button, root)) return true;
    for (QLineEdit *field : root->findChildren<QLineEdit *>())
        if (holds(field->text()) && field->echoMode() == QLineEdit::Normal && inSight(field, root)) return true;
    for (TextView *view : root->findChildren<TextView *>())
        if (holds(view->text()) && inSight(view, root)) return true;
    for (WebView *web : root->findChildren<WebView *>())
        if (!web->isLoading() && holds(web->text()) && inSight(web, root)) return true;
    for (ProgressHUD *hud : root->findChildren<ProgressHUD *>())
        if (holds(hud->labelText()) && inSight(hud, root)) return true;
    for (Toast *toast : root->findChildren<Toast *>())
        if (holds(toast->text()) && !toast->isFading() && inSight(toast, root)) return true;
    for (AlertView *alert : AlertView::visibleAlerts())
        if ((holds(alert->title()) || holds(alert->message())) && (alert == root || root->isAncestorOf(alert)))
            return true;
    return false;
}

void Gallery::expectText(QWidget *root, const QString &text, const QString &what) {
    // With what "cart" and text "Total" the reason reads: cart: "Total" is not on screen.
    if (!showsText(root, text)) fail(QStringLiteral("%1: \"%2\" is not on screen").arg(what, text));
}

// Listens on a port the system picks and accepts connections without ever answering them, so
// requests sent there hang until they time out. Each socket is parented to the server, which owner
// keeps; an empty string comes back when listening fails.
QString Gallery::silentHost(QObject *owner) {
    auto *silent = new QTcpServer(owner);
    if (!silent->listen(QHostAddress::LocalHost)) return {};
    QObject::connect(silent, &QTcpServer::newConnection, silent, [silent] {
        while (QTcpSocket *socket = silent->nextPendingConnection()) socket->setParent(silent);
    });
    return QStringLiteral("http://127.0.0.1:%1").arg(silent->serverPort());
}

// Always returns true, which lets a registering file call it in the initialiser of a static.
bool Gallery::add(const GalleryEntry &entry) {
    registry().append(entry);
    return true;
}

QList<GalleryEntry> Gallery::entries() { return registry(); }

namespace {
// The fixed clock's uptime when made and the real time since: its timers fall due as they
// would on the system's clock.
struct FixedClockStart {
    // The fixed clock's uptime at the moment useFixedClock installed it.
    double uptime = 0;
    // Started in useFixedClock; waitUntil compares real time passed against the clock's uptime
    // gain.
    QElapsedTimer age;
};
FixedClockStart &fixedClockStart() {
    static FixedClockStart start;
    return start;
}
}  // namespace

// Must run before the waits whose timers should keep pace, since waitUntil measures from the
// values recorded here.
void Gallery::useFixedClock() {
    auto clock = std::make_shared<VirtualClock>(FixedMoment);
    Environment::current().clock = clock;
    fixedClockStart().uptime = clock->uptime();
    fixedClockStart().age.start();
}

// The predicate is checked before any events are processed, so one that already holds returns at
// once. Each round processes events for up to 20 ms and then sleeps 5 ms; the timeout is tested
// only at the start of a round, so a wait can run one round past timeoutMs. The result is false on
// timeout.
bool GalleryContext::waitUntil(const std::function<bool()> &pred, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
        if (auto *clock = dynamic_cast<VirtualClock *>(&Clock::current())) {
            const FixedClockStart &start = fixedClockStart();
            // Closes the gap between real and virtual time: 2.5 s of real time since start against
            // 2.4 s of clock uptime advances the clock by 0.1 s, so its timers fall due when real
            // ones would.
            clock->advance(start.age.elapsed() / 1000.0 - (clock->uptime() - start.uptime));
            // Keeps the clock's current time at FixedMoment after each step while its uptime goes
            // on moving.
            clock->setNow(Gallery::FixedMoment);
        }
    }
    return true;
}

// Screens are registered and the API override and defaults are written before the app is created
// and launched.
VedUrEroVuzoziva *Gallery::launchShop(Window &window, const QString &apiBase) {
    registerAllScreens();
    if (!apiBase.isEmpty())
        Settings::current().setOverride(Settings::ApiBase, apiBase);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("kVersion", QStringLiteral("2.0"));
    defaults.setValue("firststart", QStringLiteral("1"));
    auto *app = new VedUrEroVuzoziva(&window, &window);
    app->setBundleVersion(QStringLiteral("2.0"));
    app->applicationDidFinishLaunchingWithOptions({});
    app->showFrontCoverEnd();
    return app;
}

namespace {
// Hears how one of the client's own cart requests ended.
class GalleryCartWaiter : public QObject,
                          public LanqiCartClearActionDelegate,
                          public LanqiCartAddActionDelegate,
                          public LanqiUseCouponActionDelegate,
                          public LanqiBaseActionDelegate {
public:
    // One waiter serves all three cart actions: any of their success callbacks sets succeeded.
    void onCartClearActionSuccess() override { succeeded = true; }
    void onCartAddActionSuccessWithData(const LQ_CartAddData &) override { succeeded = true; }
    void onUseCouponActionSuccess() override { succeeded = true; }
    // An error whose description is empty leaves refusal empty, and the step is then reported as
    // "did not succeed".
    void onRequestError(const Error &error) override { refusal = error.description; }
    void reLogInWithError(const Error &error) override { refusal = error.description; }
    bool succeeded = false;
    QString refusal;
};

// Runs one request of the client to its end; fails the picture, naming the step, unless it succeeded.
template <class Action>
void runCartStep(const GalleryContext &context, const QString &step, const std::function<void(Action &)> &start) {
    // Waiter and action live on this frame, so both outlast the wait below.
    GalleryCartWaiter waiter;
    Action action(&waiter);
    // Set as both the action's delegate and its base delegate, so success and error callbacks
    // reach the same waiter.
    action.setBaseActionDelegate(&waiter);
    start(action);
    // Ends on success, on a refusal, when the action stops requesting, or after 10 s; only
    // succeeded decides the outcome.
    context.waitUntil([&] { return waiter.succeeded || !waiter.refusal.isEmpty() || !action.isRequesting(); }, 10000);
    if (!waiter.succeeded)
        Gallery::fail(QStringLiteral("the cart: %1 %2").arg(step, waiter.refusal.isEmpty() ? QStringLiteral("did not succeed")
                                                                                              : "was refused: " + waiter.refusal));
}
}  // namespace

// Without a server there is no cart to change, so nothing is done and nothing fails.
void Gallery::emptyCart(const GalleryContext &context) {
    if (context.apiBase.isEmpty()) return;
    runCartStep<LanqiCartClearAction>(context, QStringLiteral("emptying it"), [](auto &action) { action.startCartClearAction(); });
}

// Emptying first leaves the cart holding only these goods. Each step reports its own failure, and
// the later steps still run after an earlier one fails.
void Gallery::fillCart(const GalleryContext &context) {
    if (context.apiBase.isEmpty()) return;
    emptyCart(context);
    runCartStep<LanqiCartAddAction>(context, QStringLiteral("adding the goods"), [](auto &action) {
        action.startCartAddActionWithItems(QStringLiteral("SKU2001,hd1001,2;SKU2007-05,hd1007,1;SKU3002,,1;SKU8001,hg8001,1"),
                                           std::nullopt);
    });
    runCartStep<LanqiUseCouponAction>(context, QStringLiteral("using the mall cart's coupon"), [](auto &action) {
        action.startUseCouponActionWithCardNO(QStringLiteral("LQ20261201"), QStringLiteral("mall_2"));
    });
}

namespace {
// ended is set by every callback, loggedIn only by a successful login, which lets the failure text
// tell a refusal from no answer.
class GalleryLoginWaiter : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    void loginSuccessWithUserInfo(const LQ_UserData &) override { ended = loggedIn = true; }
    void onRequestError(const Error &error) override { end(error); }
    void reLogInWithError(const Error &error) override { end(error); }
    void end(const Error &error) {
        ended = true;
        refusal = error.description;
    }
    bool ended = false;
    bool loggedIn = false;
    QString refusal;
};
}  // namespace

void Gallery::logIn(const GalleryContext &context) {
    if (context.apiBase.isEmpty()) return;
    GalleryLoginWaiter waiter;
    LanqiUserLoginAction login(&waiter);
    login.setBaseActionDelegate(&waiter);
    login.startLoginActionWithname(LanqiCredentials::encipher(QStringLiteral("lanqi_demo")),
                                   LanqiCredentials::encipher(QStringLiteral("lanqi123")));
    // Waits up to 20 s; a timeout leaves ended false and the reason reads "had no answer".
    context.waitUntil([&waiter] { return waiter.ended; }, 20000);
    if (!waiter.loggedIn)
        Gallery::fail(QStringLiteral("the demo shopper's login %1").arg(waiter.ended ? "was refused: " + waiter.refusal
                                                                                    : QStringLiteral("had no answer")));
}

namespace {
// Whether a picture shows more than one colour.
bool showsSomething(const QImage &image) {
    // A null image has no first pixel to compare, so it shows nothing.
    if (image.isNull()) return false;
    // Converted so every scan line can be read as 32-bit QRgb values.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Every pixel is compared with the top-left one: a blank white page gives false, and one
    // differing pixel gives true.
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (line[x] != first) return true;
    }
    return false;
}
}  // namespace

// Three phases share one budget through left(): the load ends, the page reports its pictures
// complete, then two grabs at least 150 ms apart match and are not one plain colour. The view
// being deleted ends the first two phases with false.
bool Gallery::waitForPage(const GalleryContext &context, WebView *web, int timeoutMs) {
    QElapsedTimer spent;
    spent.start();
    const auto left = [&spent, timeoutMs] { return std::max(0, timeoutMs - int(spent.elapsed())); };
    QPointer<WebView> view(web);
    if (!context.waitUntil([view] { return !view || !view->isLoading(); }, left()) || !view) return false;
    // The page's own pictures have come (a page that runs no script answers nothing: no question).
    for (;;) {
        // The answer is shared with the callback, so a result that arrives after this function has
        // returned still writes to live storage.
        auto answer = std::make_shared<std::optional<QVariant>>();
        view->evaluateJavaScript(
            QStringLiteral("Array.prototype.every.call(document.images, function (i) { return i.complete; }) && "
                           "document.readyState === 'complete'"),
            [answer](const QVariant &value) { *answer = value; });
        if (!context.waitUntil([answer, view] { return answer->has_value() || !view; }, left()) || !view) return false;
        // An invalid answer, from a page that runs no script, counts the same as true.
        if (!(*answer)->isValid() || (*answer)->toBool()) break;
        // A predicate that never holds makes this a 100 ms pause that keeps processing events.
        context.waitUntil([] { return false; }, 100);
        if (left() == 0) return false;
    }
    // The engine has painted it: the same picture twice running, and not one plain colour.
    QImage last;
    QElapsedTimer sinceLook;
    return context.waitUntil(
        [&] {
            if (!view) return true;
            // sinceLook is invalid before the first grab, so the first look comes at once and
            // later looks come at least 150 ms apart.
            if (sinceLook.isValid() && sinceLook.elapsed() < 150) return false;
            sinceLook.start();
            const QImage now = view->grab().toImage();
            // last starts as a null image, so the first grab is never steady; two equal grabs in a
            // row that show more than one colour are.
            const bool steady = showsSomething(now) && now == last;
            last = now;
            return steady;
        },
        left());
}

// True once no ImageView under root has a network load pending or shows a loading wheel, or once
// root is deleted; false on timeout.
bool Gallery::waitForPictures(const GalleryContext &context, QWidget *root, int timeoutMs) {
    QPointer<QWidget> guarded(root);
    return context.waitUntil(
        [guarded] {
            if (!guarded) return true;
            for (ImageView *view : guarded->findChildren<ImageView *>())
                if (LQNetworking::hasPendingLoad(view) || HJImageUtility::showsLoadingWheel(view)) return false;
            return true;
        },
        timeoutMs);
}

// The root screen of the first tab, or null when the tab controller, its first navigation
// controller or a LanQiLimitBuyViewController at index 0 is missing; value(0) gives null on an
// empty list.
LanQiLimitBuyViewController *Gallery::homeScreen(VedUrEroVuzoziva *app) {
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    return nav ? dynamic_cast<LanQiLimitBuyViewController *>(nav->viewControllers().value(0))
               : nullptr;
}

// Paints a pink rounded ground and then one product shape in the given tone. save and restore
// return the painter to the caller's state.
void Gallery::drawProduct(QPainter &p, const QRectF &area, const QColor &tone, ProductKind kind) {
    p.save();
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0, QColor(255, 247, 250));
    ground.setColorAt(1, QColor(250, 232, 240));
    p.setPen(QPen(QColor(240, 215, 226), 1));
    p.setBrush(ground);
    p.drawRoundedRect(area, 6, 6);
    p.setPen(Qt::NoPen);
    // u comes from the width alone, so the shapes keep their proportions: with width 200, u is 2
    // and at(30,38,40,50) is an 80×100 rect at (60,76) from the top-left.
    const qreal u = area.width() / 100.0;  // the shapes below are on a 100-unit square
    auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(area.left() + x * u, area.top() + y * u, w * u, h * u);
    };
    // The body shades from a lighter tone on the left to a darker one on the right.
    QLinearGradient glass(area.topLeft(), area.topRight());
    glass.setColorAt(0, tone.lighter(125));
    glass.setColorAt(0.5, tone);
    glass.setColorAt(1, tone.darker(115));
    const QColor cap(70, 60, 65);
    const QColor gold(214, 176, 92);
    QRectF shine;
    switch (kind) {
    case ProductKind::Bottle:
        p.setBrush(cap);
        p.drawRoundedRect(at(39, 16, 22, 22), 2 * u, 2 * u);
        p.setBrush(glass);
        p.drawRoundedRect(at(30, 38, 40, 50), 6 * u, 6 * u);
        shine = at(35, 45, 5, 36);
        break;
    case ProductKind::Tube:
        p.setBrush(tone.lighter(112));
        p.drawRect(at(30, 14, 40, 5));
        p.setBrush(glass);
        p.drawRoundedRect(at(32, 17, 36, 56), 5 * u, 5 * u);
        p.setBrush(cap);
        p.drawRoundedRect(at(40, 72, 20, 16), 3 * u, 3 * u);
        shine = at(36, 22, 4, 44);
        break;
    case ProductKind::Lipstick:
        p.setBrush(cap);
        p.drawRoundedRect(at(36, 56, 28, 34), 3 * u, 3 * u);
        p.setBrush(gold);
        p.drawRect(at(38, 44, 24, 13));
        p.setBrush(tone);
        p.drawPolygon(QPolygonF({area.topLeft() + QPointF(41 * u, 44 * u), area.topLeft() + QPointF(59 * u, 44 * u),
                                 area.topLeft() + QPointF(59 * u, 14 * u), area.topLeft() + QPointF(41 * u, 24 * u)}));
        shine = at(57, 58, 3, 28);
        break;
    case ProductKind::Sachet:
        p.setBrush(glass);
        p.drawRoundedRect(at(24, 12, 52, 76), 4 * u, 4 * u);
        p.setBrush(tone.lighter(115));
        p.drawRect(at(24, 12, 52, 7));
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(at(38, 30, 24, 28));
        p.setBrush(tone.darker(130));
        p.drawEllipse(at(43, 39, 4, 4));
        p.drawEllipse(at(53, 39, 4, 4));
        shine = at(70, 24, 3, 56);
        break;
    case ProductKind::Compact:
        p.setBrush(cap);
        p.drawEllipse(at(20, 12, 60, 38));
        p.setBrush(QColor(226, 232, 240));
        p.drawEllipse(at(26, 17, 48, 28));
        p.setBrush(cap);
        p.drawEllipse(at(16, 46, 68, 42));
        p.setBrush(glass);
        p.drawEllipse(at(23, 51, 54, 32));
        shine = at(32, 21, 16, 3);
        break;
    }
    // A half-white strip over the body, drawn after the shape, whichever kind chose its place.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(shine, 2, 2);
    p.restore();
}

QPixmap Gallery::productPicture(ProductKind kind, const QColor &tone) {
    QPixmap pixmap(100, 100);
    pixmap.fill(QColor(253, 244, 248));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 0.5 puts the ground's one-pixel border on pixel centres; with a width of 99, u
    // is 0.99.
    drawProduct(painter, QRectF(0.5, 0.5, 99, 99), tone, kind);
    return pixmap;
}
