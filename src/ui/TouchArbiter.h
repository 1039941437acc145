#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;
class ScrollView;

// Who owns the finger. A touch that starts on any content of a scroll view and moves past a
// small slop becomes the drag of the innermost scroll view that can move that way (a
// horizontal carousel takes sideways drags, the list around it vertical ones); the content
// then gets a cancel event instead of its release, so no tap fires. Content that must keep
// its drags sets the widget property "lanqi_keepsTouches".
class TouchArbiter : public QObject {
    Q_OBJECT
public:
    static TouchArbiter &instance();
    // Sent to the widget whose touch a scroll view took (highlight off, no tap).
    static QEvent::Type cancelEventType();
    // How far a finger moves before a scroll view may take it.
    static constexpr qreal kSlop = 10;

    // The current touch (or the one that just ended) was taken by a scroll view.
    bool touchTaken() const { return m_taken; }
    bool isTouching() const { return m_down; }
    QPointF pressGlobal() const { return m_press; }
    // A scroll view tracking its own touch began to drag it.
    void noteTaken() {
        if (m_down) m_taken = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchArbiter() = default;
    ScrollView *scrollViewFor(QWidget *content, bool horizontal) const;

    bool m_down = false;
    bool m_decided = false;
    bool m_taken = false;
    QPointF m_press;
    QPointer<QWidget> m_receiver;
    QPointer<ScrollView> m_scroll;
};
