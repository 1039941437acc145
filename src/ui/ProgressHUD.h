#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Clock.h"

// The progress HUD over a host view: a dark rounded box with a spinner and an optional text,
// or the text alone. It covers the host and, while blocking touches (the default), takes every
// touch there. Hiding after a delay goes through the platform clock.
class ProgressHUD : public QWidget {
    Q_OBJECT
public:
    enum Mode { Indeterminate, Text };

    explicit ProgressHUD(QWidget *host);

    // A new HUD shown over host (none for no host); it goes away when hidden.
    static ProgressHUD *showHUDAddedTo(QWidget *host, bool animated, const QString &text = {});
    // Hides the last HUD over host; false when there is none.
    static bool hideHUDForView(QWidget *host, bool animated);
    static int hideAllHUDsForView(QWidget *host, bool animated);
    static QList<ProgressHUD *> allHUDsForView(const QWidget *host);
    static ProgressHUD *HUDForView(const QWidget *host);

    // The counted loading indicator of a screen: the first start shows a blocking HUD with the
    // text, later starts only count; the stop that brings the count to 0 hides it. Extra stops
    // leave the count at 0. Answers the count.
    static int startLoading(QWidget *host, const QString &text);
    static int stopLoading(QWidget *host);
    static int loadingCount(const QWidget *host);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const { return m_label; }
    void setLabelText(const QString &text);
    QString detailsLabelText() const { return m_details; }
    void setDetailsLabelText(const QString &text);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    // The box's shift from the host's centre.
    qreal xOffset() const { return m_xOffset; }
    qreal yOffset() const { return m_yOffset; }
    void setXOffset(qreal offset);
    void setYOffset(qreal offset);
    bool blocksTouches() const { return m_blocks; }
    void setBlocksTouches(bool blocks);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void show(bool animated = true);
    void hide(bool animated = true);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return m_showing; }
    // The box as drawn, in the HUD's coordinates.
    QRect boxRect() const;

signals:
    void wasHidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    Mode m_mode = Indeterminate;
    QString m_label;
    QString m_details;
    qreal m_margin = 20;
    qreal m_xOffset = 0;
    qreal m_yOffset = 0;
    bool m_blocks = true;
    bool m_removeOnHide = true;
    bool m_showing = false;
    int m_step = 0;
    Timer m_spin;
    Timer m_delayedHide;
};
