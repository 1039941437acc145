#pragma once

#include <QPoint>
#include <QWidget>

// The tab bar controller's content area above the bar. Its hit test keeps a touch on one
// target: a test within 0.1 s of the touch's event reuses the previous test's point.
class UITranstNaviView : public QWidget {
    Q_OBJECT
public:
    explicit UITranstNaviView(QWidget *parent = nullptr);

    // Seconds since the machine started, from the monotonic clock.
    static double systemUptime();
    // The deepest child under point (this view when no child is), or none when the point used
    // lies outside. eventTimestamp is the event's time on the systemUptime clock.
    QWidget *hitTest(const QPoint &point, double eventTimestamp);

private:
    QPoint m_lastPoint;
};
