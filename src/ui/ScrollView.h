#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include "ui/ViewExtensions.h"

class Animator;
class ScrollView;

// The scroll callbacks the screens answer (all optional).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *) {}
    virtual void scrollViewWillBeginDragging(ScrollView *) {}
    virtual void scrollViewDidEndDragging(ScrollView *, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *) {}
};

// A phone scroll view: the direct children are laid out in content coordinates and move with
// the content offset (View::frame/setFrame give and take content coordinates). A finger drag
// (mouse) or the drag driver below moves the offset; a release with speed decelerates, and
// paging snaps to whole pages. With animations off, deceleration ends at once.
class ScrollView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }
    ScrollViewDelegate *delegate() const { return m_delegate.get(); }

    QPointF contentOffset() const { return m_offset; }
    // The offset the children are actually moved by (whole points).
    QPoint childOffset() const { return m_appliedOffset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    // top, left, bottom, right as on the phone; QMarginsF(left, top, right, bottom).
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF &inset);
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isDragging() const { return m_dragging; }
    bool isTracking() const { return m_tracking; }
    bool isDecelerating() const { return m_decelerating; }

    void setPagingEnabled(bool on) { m_paging = on; }
    bool isPagingEnabled() const { return m_paging; }
    void setBounces(bool on) { m_bounces = on; }
    bool bounces() const { return m_bounces; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontal = on; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVertical = on; }
    void setDecelerationRate(qreal rate) { m_decelerationRate = rate; }
    void setDirectionalLockEnabled(bool on) { m_directionalLock = on; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    void scrollRectToVisible(const QRectF &rect, bool animated);

    // A touch that began on a control inside and turned into a drag this view can follow:
    // the control gives it up and the view scrolls with it from then on.
    bool adoptTouch(const QPoint &pressGlobal, const QPoint &nowGlobal);
    void moveTouch(const QPoint &global) { touchMove(global); }
    void endTouch(const QPoint &global) { touchUp(global); }

    // Adds a child at a frame in content coordinates.
    void addSubview(QWidget *child, const QRectF &frame);

    // The drag driver: what a finger does, without timing. Tests and the mouse both use it.
    void beginDragging();
    void dragToOffset(const QPointF &offset);
    // Lets go with a speed in points per second (positive: the content offset grows).
    void endDragging(const QPointF &velocity = {});

signals:
    void didScroll();

protected:
    // Called after the offset or the bounds changed: subclasses place their content here.
    virtual void layoutContent() {}
    // A press and release without a drag, in widget coordinates.
    virtual void tapped(const QPoint &) {}
    virtual void pressed(const QPoint &) {}
    virtual void pressCancelled() {}
    // A horizontal swipe that did not scroll (the table's swipe to delete).
    virtual bool swiped(const QPoint &, qreal) { return false; }

    void applyOffset(const QPointF &offset);
    void notifyDidScroll();
    bool isContentChild(const QWidget *w) const;

    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    friend class TouchArbiter;
    QPointF clamped(const QPointF &offset) const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    void touchDown(const QPoint &global);
    void touchMove(const QPoint &global);
    void touchUp(const QPoint &global);
    QPointF restingTarget(const QPointF &from, const QPointF &velocity) const;
    void scrollTo(const QPointF &target, double duration, bool decelerating);
    void stopAnimation();
    void showIndicators();
    void hideIndicators();

    WeakDelegate<ScrollViewDelegate> m_delegate;
    QPointF m_offset;
    QPoint m_appliedOffset;
    QSizeF m_contentSize;
    QMarginsF m_inset;
    bool m_dragging = false;
    bool m_tracking = false;
    bool m_decelerating = false;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    bool m_showsHorizontal = true;
    bool m_showsVertical = true;
    bool m_directionalLock = false;
    bool m_scrollsToTop = true;
    qreal m_decelerationRate = 0.998;
    QPointer<Animator> m_animation;
    QPointer<QWidget> m_verticalIndicator;
    QPointer<QWidget> m_horizontalIndicator;

    // Finger state.
    QPoint m_pressPos;
    QPoint m_pressGlobal;
    QPointer<ScrollView> m_handoff;
    QPointF m_pressOffset;
    bool m_pressed = false;
    bool m_swipeHandled = false;
    struct Sample {
        double time;
        QPointF offset;
    };
    std::vector<Sample> m_samples;
};
