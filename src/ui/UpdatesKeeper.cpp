/*
 * Installs one application-wide filter that watches widgets being given a new parent. A non-window
 * widget that arrives with updates held off only by inheritance gets them back, together with its
 * likewise-inherited descendants. This does not happen when the new ancestry has updates forced
 * off. The filter never consumes an event.
 */
#include "ui/UpdatesKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Clears the held-off state of view and of the descendants that only copied it.
void giveBack(QWidget *view) {
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QObject *object : view->children()) {
        if (!object->isWidgetType()) continue;
        auto *child = static_cast<QWidget *>(object);
        // Children that had their updates switched off themselves keep that state, and so does
        // their subtree.
        if (!child->isWindow() && child->testAttribute(Qt::WA_UpdatesDisabled) &&
            !child->testAttribute(Qt::WA_ForceUpdatesDisabled))
            giveBack(child);
    }
}

class Keeper : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ParentChange || !watched->isWidgetType()) return false;
        auto *view = static_cast<QWidget *>(watched);
        if (view->isWindow() || !view->testAttribute(Qt::WA_UpdatesDisabled) ||
            view->testAttribute(Qt::WA_ForceUpdatesDisabled))
            return false;
        // Checked from the new parent, since the view's own force flag was already ruled out
        // above.
        if (!UpdatesKeeper::switchedOff(view->parentWidget())) giveBack(view);
        return false;
    }
};

void installAtStart() { UpdatesKeeper::install(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installAtStart)

namespace UpdatesKeeper {

void install() {
    static Keeper *keeper = [] {
        auto *k = new Keeper;
        k->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(k);
        return k;
    }();
    (void)keeper;
}

bool switchedOff(const QWidget *view) {
    // Climbs up to and including the window, so a setUpdatesEnabled(false) anywhere on that path
    // counts; a null view gives false.
    for (const QWidget *w = view; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceUpdatesDisabled)) return true;
    return false;
}

}  // namespace UpdatesKeeper
