#include "shell/UITranstNaviView.h"

#include "foundation/LanQiDateUtility.h"

UITranstNaviView::UITranstNaviView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

double UITranstNaviView::systemUptime() { return YK_DateUtility::systemUptime(); }

QWidget *UITranstNaviView::hitTest(const QPoint &point, double eventTimestamp) {
    // The second test of one touch sees the first one's point.
    const QPoint used = systemUptime() - eventTimestamp < 0.1 ? m_lastPoint : point;
    m_lastPoint = point;
    if (!rect().contains(used)) return nullptr;
    // The children are asked from the back-most to the front-most; the first that holds the
    // point answers with its deepest view there.
    for (QObject *object : children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || !child->isVisible() || !child->geometry().contains(used)) continue;
        QWidget *deepest = child->childAt(used - child->pos());
        return deepest ? deepest : child;
    }
    return this;
}
