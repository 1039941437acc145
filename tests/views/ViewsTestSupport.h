/*
 * Shared helpers for the view tests. Finger maps points given in a widget's own coordinates into
 * the top-level window and sends synchronous mouse events to its window handle, so Qt's own hit
 * testing and mouse grab pick the receiver. TestWindow sets a 320-wide device screen, then builds
 * and shows a Window, and offers its content view, or the window itself, as a parent for views
 * under test. RecordingShellHooks registers itself as the shell hooks for its lifetime and writes
 * each route request into calls as one pipe-separated string, so tests can compare plain text.
 */
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/DeviceInfo.h"
#include "ui/ViewController.h"
#include "views/ViewShellHooks.h"

// A finger on a shown widget: events go through the window, so Qt picks the widget under the
// point and keeps the pressed one as the receiver until release.
class Finger {
public:
    explicit Finger(QWidget *root) : m_root(root) {}
    void press(const QPointF &at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void move(const QPointF &at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(const QPointF &at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void tap(const QPointF &at) {
        press(at);
        release(at);
    }
    // Moves are spread evenly along the line: from (0,0) to (80,0) with 8 steps the moves land at
    // x 10, 20, … 80, the last one exactly on to. With steps of 0 or less the loop sends no move,
    // only press and release.
    void drag(const QPointF &from, const QPointF &to, int steps = 8) {
        press(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * i / steps);
        release(to);
    }

private:
    // The point is rounded to whole pixels twice, once when mapping into the window and once when
    // mapping to global coordinates. The root must sit in a shown window: Qt gives no window
    // handle to a widget that has no native window.
    void send(QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget *window = m_root->window();
        const QPointF local = m_root->mapTo(window, at.toPoint());
        const QPointF global = window->mapToGlobal(local.toPoint());
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
    QWidget *m_root;
};

// A shown phone-sized window to put views in.
struct TestWindow {
    explicit TestWindow(int height = 480) {
        // The screen size is set before the Window is built and shown. processEvents then lets the
        // show be handled before a test sends any event.
        DeviceInfo::current().screenSize = QSize(320, height);
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        QCoreApplication::processEvents();
    }
    // Falls back to the window itself when it has no content view.
    QWidget *host() const { return window->contentView() ? window->contentView() : window.get(); }
    std::unique_ptr<Window> window;
};

// Records the routes the views ask the shell for.
class RecordingShellHooks : public ViewShellHooks {
public:
    // Only one hook object is registered at a time; the destructor clears it so no dangling
    // pointer stays registered after the recorder is gone.
    RecordingShellHooks() { ViewShellHooks::registerHooks(this); }
    ~RecordingShellHooks() override { ViewShellHooks::registerHooks(nullptr); }

    static QString text(const std::optional<QString> &value) { return value ? *value : QStringLiteral("<none>"); }

    void go2ProductDetailController(ViewController *, const QString &hashId, const QString &pageSource,
                                    const QString &categoryType, bool fromeDetail,
                                    const std::optional<QString> &frome) override {
        calls << QStringLiteral("detail|%1|%2|%3|%4|%5")
                     .arg(hashId, pageSource, categoryType, fromeDetail ? "yes" : "no", text(frome));
    }
    void go2HomeProductListViewController(ViewController *, int type, const QString &label) override {
        calls << QStringLiteral("activity|%1|%2").arg(type).arg(label);
    }
    void go2MallListController(ViewController *, const std::optional<QString> &brandID,
                               const std::optional<QString> &categoryID, const std::optional<QString> &functionID,
                               const std::optional<QString> &navTitle) override {
        calls << QStringLiteral("malllist|%1|%2|%3|%4")
                     .arg(text(brandID), text(categoryID), text(functionID), text(navTitle));
    }
    void showFlagshipStoreViewController(const QString &storeDomain, const std::optional<QString> &brandId,
                                         ViewController *) override {
        calls << QStringLiteral("store|%1|%2").arg(storeDomain, text(brandId));
    }
    void showAdTypeImgUrlViewController(const QString &url, ViewController *) override {
        calls << QStringLiteral("imgurl|%1").arg(url);
    }
    void showAdTypeImgViewController(const QString &img, ViewController *) override {
        calls << QStringLiteral("img|%1").arg(img);
    }
    // Returns whatever the test stored in cartButton; null until a test sets it.
    QWidget *cartTabButton() override { return cartButton; }

    QStringList calls;
    QWidget *cartButton = nullptr;
};
