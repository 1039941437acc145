#pragma once

#include <QPointer>
#include <QWidget>

// The process-wide overlay at the status bar's level: a dark layer (alpha 0.6) over the whole
// key window that holds prompts. Hidden while it holds nothing; adding a view shows it at
// alpha 0 (the caller fades it in) and puts the view on top; removing the last view hides it.
class AlertOverlayWindow : public QWidget {
    Q_OBJECT
public:
    static AlertOverlayWindow *sharedInstance();

    void addView(QWidget *view);
    void removeView(QWidget *view);
    // Fades the overlay to alpha 0 when view is the only view it holds.
    void fadeOutIfOnlyView(QWidget *view);
    QList<QWidget *> views() const;
    qreal alpha() const;
    void setAlpha(qreal alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AlertOverlayWindow();
    QList<QPointer<QWidget>> m_views;
};
