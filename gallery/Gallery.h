#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QObject;
class QPainter;
class QWidget;
class QRectF;
class Window;
class VedUrEroVuzoziva;
class LanQiLimitBuyViewController;
class WebView;

// What an entry gets: the sandbox's API base URL (empty when no sandbox runs) and the screen.
struct GalleryContext {
    QUrl apiBase;
    QSize screenSize;
    // Runs the event loop until pred holds or timeoutMs passes (screens waiting for the sandbox),
    // and the fixed clock's timers with it.
    bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000) const;
};

// One picture: build fills a fresh, shown window of the screen's size; the picture is taken
// once the event loop is idle.
struct GalleryEntry {
    QString name;
    std::function<void(Window &window, const GalleryContext &context)> build;
};

namespace Gallery {
// Every picture is taken at this moment, the sandbox fixtures' server time (2026-12-12 08:00
// UTC), so the fixtures' dates, expiries and countdowns read the same on any day.
inline constexpr double FixedMoment = 1797062400;
// Puts the current environment on a virtual clock standing at FixedMoment; waitUntil runs its
// timers as real time passes while its date stays put.
void useFixedClock();
// The shop as a returning shopper reaches it, against apiBase (the built-in address when
// empty): the start-up with the home tab's screens, the launch cover skipped.
VedUrEroVuzoziva *launchShop(Window &window, const QString &apiBase);
// The home tab's screen once the main screens exist.
LanQiLimitBuyViewController *homeScreen(VedUrEroVuzoziva *app);
// The cart of the shopper the client is now (a new one's is empty) holding what the fixtures'
// cart holds: emptied, then the same products put in through the shop's add road and the mall
// cart's coupon used, each through the client's own requests and so in its own session. Call it
// before the shop starts or once logged in: a guest's start-up requests each make a new guest
// until the client holds one's cookie. A step that does not succeed fails the picture. Nothing
// without a sandbox.
void fillCart(const GalleryContext &context);
// Empties the cart of the shopper the client is now through the client's own request, as the
// shopper might on another device. Nothing without a sandbox.
void emptyCart(const GalleryContext &context);
// Logs the client in as the sandbox's demonstration shopper, through the shop's login road, and
// waits for the answer: the shopper whose orders, trades and prizes the fixtures hold. Nothing
// without a sandbox; a login that does not succeed fails the picture.
void logIn(const GalleryContext &context);
// Fails the picture being made with the reason (the run goes on and ends with status 1): for an
// entry that does not find what it shows.
void fail(const QString &why);
// The reasons given since the last call, emptied.
QStringList takeFailures();
// Whether widget shows inside root's area: shown, and not scrolled or clipped out of sight.
bool inSight(QWidget *widget, QWidget *root);
// Whether text is part of the words shown inside root's area: a shown label's, button title's,
// field's (not a password's), text view's, loaded page's, alert's, toast's or progress note's,
// not scrolled or clipped out of sight (a page's words anywhere in it).
bool showsText(QWidget *root, const QString &text);
// Fails the picture, naming what, unless text shows in root (showsText).
void expectText(QWidget *root, const QString &text, const QString &what);
// Waits until the web view's page is drawn: loaded, and its picture in the window the same on two
// looks a moment apart and not one plain colour (the engine paints after the load ends, and the
// page's pictures after that).
bool waitForPage(const GalleryContext &context, WebView *web, int timeoutMs = 30000);
// Waits until no picture view under root, shown or hidden (the home screen fetches the next
// launch cover into a hidden one), still loads or decodes its picture.
bool waitForPictures(const GalleryContext &context, QWidget *root, int timeoutMs = 20000);
// A host on loopback that takes every request and never answers, owned by owner: its address
// ("http://127.0.0.1:PORT"), or empty when it cannot listen. Shows what a screen does meanwhile.
QString silentHost(QObject *owner);
// Registers an entry; every folder's gallery source adds its own with LANQI_GALLERY_ENTRY.
bool add(const GalleryEntry &entry);
QList<GalleryEntry> entries();

// The demo pictures of products that no sandbox serves: each kind drawn as what it is.
enum class ProductKind { Bottle, Tube, Lipstick, Sachet, Compact };
// The product in its tone on a soft card filling area.
void drawProduct(QPainter &painter, const QRectF &area, const QColor &tone, ProductKind kind);
QPixmap productPicture(ProductKind kind, const QColor &tone);
}  // namespace Gallery

#define LANQI_GALLERY_CONCAT2(a, b) a##b
#define LANQI_GALLERY_CONCAT(a, b) LANQI_GALLERY_CONCAT2(a, b)
// LANQI_GALLERY_ENTRY("name", [](Window &window, const GalleryContext &context) { ... });
#define LANQI_GALLERY_ENTRY(name, ...)                                                   \
    static const bool LANQI_GALLERY_CONCAT(galleryEntry_, __COUNTER__) [[maybe_unused]] = \
        Gallery::add(GalleryEntry{name, __VA_ARGS__})
