#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Clock.h"

// A short white text on a dark rounded ground over everything in the key window; it fades
// after its duration and is removed a second later (both through the platform clock).
class Toast : public QWidget {
    Q_OBJECT
public:
    enum Position { Top = 0, Middle = 1, Bottom = 2 };

    explicit Toast(const QString &text);

    static Toast *makeText(const QString &text) { return new Toast(text); }

    QString text() const { return m_text; }
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }  // other values: Middle
    int durationMs() const { return m_durationMs; }
    void setDurationMs(int ms) { m_durationMs = ms; }
    // The widest text before it wraps, and the distance from the window's top or bottom edge.
    void setMaximumTextWidth(int points) { m_maxTextWidth = points; }
    void setEdgeMargin(int points) { m_edgeMargin = points; }

    // Shows in host (the key window when none); the toast owns itself from here.
    void show(QWidget *host = nullptr);
    // Starts the fade now.
    void hideToast();
    bool isFading() const { return m_fading; }

    static QList<Toast *> visibleToasts();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_position = Middle;
    int m_durationMs = 1000;
    int m_maxTextWidth = 280;
    int m_edgeMargin = 45;
    bool m_fading = false;
    Timer m_timer;
};
