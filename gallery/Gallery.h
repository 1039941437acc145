#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

class Window;
class VedUrEroVuzoziva;
class LanQiLimitBuyViewController;

// What an entry gets: the sandbox's API base URL (empty when no sandbox runs) and the screen.
struct GalleryContext {
    QUrl apiBase;
    QSize screenSize;
    // Runs the event loop until pred holds or timeoutMs passes (screens waiting for the sandbox).
    bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000) const;
};

// One picture: build fills a fresh, shown window of the screen's size; the picture is taken
// once the event loop is idle.
struct GalleryEntry {
    QString name;
    std::function<void(Window &window, const GalleryContext &context)> build;
};

namespace Gallery {
// The shop as a returning shopper reaches it, against apiBase (the built-in address when
// empty): the start-up with the home tab's screens, the launch cover skipped.
VedUrEroVuzoziva *launchShop(Window &window, const QString &apiBase);
// The home tab's screen once the main screens exist.
LanQiLimitBuyViewController *homeScreen(VedUrEroVuzoziva *app);
// Registers an entry; every folder's gallery source adds its own with LANQI_GALLERY_ENTRY.
bool add(const GalleryEntry &entry);
QList<GalleryEntry> entries();
}  // namespace Gallery

#define LANQI_GALLERY_CONCAT2(a, b) a##b
#define LANQI_GALLERY_CONCAT(a, b) LANQI_GALLERY_CONCAT2(a, b)
// LANQI_GALLERY_ENTRY("name", [](Window &window, const GalleryContext &context) { ... });
#define LANQI_GALLERY_ENTRY(name, ...)                                                   \
    static const bool LANQI_GALLERY_CONCAT(galleryEntry_, __COUNTER__) [[maybe_unused]] = \
        Gallery::add(GalleryEntry{name, __VA_ARGS__})
