#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

#include "ui/ViewExtensions.h"

class GestureRecognizer;

// Optional questions a recognizer asks its delegate.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer *) { return true; }
    // touchedView is the deepest widget under the finger.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) {
        return true;
    }
};

enum class GestureState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5
};

// A recognizer attached to a view: it watches the touches (mouse presses) that land on the view
// or anything inside it, without taking them from the widgets there, and calls its action as
// the gesture is recognized (discrete gestures once, on Ended; continuous ones on Began,
// Changed and Ended). It lives as a child of the view.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(GestureRecognizer *)>;
    ~GestureRecognizer() override;

    QWidget *view() const { return m_view; }
    GestureState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    void setDelegate(GestureRecognizerDelegate *delegate) { m_delegate = delegate; }
    void addAction(Action action) { m_actions.push_back(std::move(action)); }
    // The finger in a view's coordinates (the recognizer's view when null).
    QPointF locationInView(const QWidget *view = nullptr) const;
    int numberOfTouches() const { return m_down ? 1 : 0; }

protected:
    GestureRecognizer(QWidget *view, Action action);
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void touchBegan(const QPointF &global) = 0;
    virtual void touchMoved(const QPointF &global) = 0;
    virtual void touchEnded(const QPointF &global) = 0;
    // Moves to a state and calls the actions when the state reports progress.
    void setState(GestureState state);
    bool shouldBegin();

    QPointer<QWidget> m_view;
    QPointF m_start;
    QPointF m_last;
    bool m_down = false;

private:
    WeakDelegate<GestureRecognizerDelegate> m_delegate;
    std::vector<Action> m_actions;
    GestureState m_state = GestureState::Possible;
    bool m_enabled = true;
    int m_lastType = 0;
    QPointF m_lastGlobal;
};

class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    TapGestureRecognizer(QWidget *view, Action action = {});
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps; }

protected:
    void touchBegan(const QPointF &) override;
    void touchMoved(const QPointF &) override;
    void touchEnded(const QPointF &) override;

private:
    int m_tapsRequired = 1;
    int m_taps = 0;
    double m_lastTapTime = 0;
    bool m_moved = false;
};

class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    PanGestureRecognizer(QWidget *view, Action action = {});
    // The finger's travel since the gesture began (or since the last setTranslation).
    QPointF translationInView(const QWidget *view = nullptr) const;
    void setTranslation(const QPointF &translation, const QWidget *view = nullptr);
    // Points per second, from the last moves.
    QPointF velocityInView(const QWidget *view = nullptr) const;

protected:
    void touchBegan(const QPointF &) override;
    void touchMoved(const QPointF &) override;
    void touchEnded(const QPointF &) override;

private:
    QPointF m_origin;
    QPointF m_previous;
    QPointF m_velocity;
    double m_lastTime = 0;
};

class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    SwipeGestureRecognizer(QWidget *view, Action action = {});
    void setDirection(int directions) { m_direction = directions; }
    int direction() const { return m_direction; }

protected:
    void touchBegan(const QPointF &) override;
    void touchMoved(const QPointF &) override;
    void touchEnded(const QPointF &) override;

private:
    int m_direction = Right;
    bool m_done = false;
};

class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    LongPressGestureRecognizer(QWidget *view, Action action = {});
    void setMinimumPressDuration(double seconds) { m_duration = seconds; }

protected:
    void touchBegan(const QPointF &) override;
    void touchMoved(const QPointF &) override;
    void touchEnded(const QPointF &) override;

private:
    double m_duration = 0.5;
    QObject *m_timerContext = nullptr;
};

// A touch as the raw touch callbacks see it.
struct Touch {
    QPointF location;  // in the observed view
    QPointF globalPosition;
    int tapCount = 1;
    QPointF locationInView(const QWidget *view) const;
};

// The raw touch callbacks (began, moved, ended, cancelled) of a view, for the views that
// follow the finger themselves. A touch that begins on the view or on a child that lets it
// through is followed to its end; hiding the view mid-touch cancels it.
class TouchObserver : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Touch &)>;
    explicit TouchObserver(QWidget *view);

    Handler began;
    Handler moved;
    Handler ended;
    Handler cancelled;
    bool isTracking() const { return m_tracking; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Touch touchFrom(const QPointF &global, int taps) const;
    QPointer<QWidget> m_view;
    bool m_tracking = false;
    QPointF m_last;
};
