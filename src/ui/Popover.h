#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/ViewExtensions.h"

class Popover;

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void popoverViewDidDismiss(Popover *) {}
};

// A dark bubble with an optional title and a content view, pointing at a point of a view.
// It stands in the window over everything; a tap outside the bubble dismisses it.
class Popover : public QWidget {
    Q_OBJECT
public:
    Popover();

    void setDelegate(PopoverDelegate *delegate) { m_delegate = delegate; }
    // Shows content (taken over) under title, its arrow on point of view.
    void showAtPoint(const QPoint &point, QWidget *view, const QString &title, QWidget *content);
    void dismiss(bool animated = true);
    QWidget *contentView() const { return m_content; }
    QRect bubbleRect() const { return m_bubble; }
    bool isShowing() const { return m_showing; }

    static QList<Popover *> visiblePopovers();

signals:
    void didDismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    WeakDelegate<PopoverDelegate> m_delegate;
    QPointer<QWidget> m_content;
    QString m_title;
    QRect m_bubble;
    QPoint m_tip;
    bool m_arrowUp = true;
    bool m_showing = false;
};
