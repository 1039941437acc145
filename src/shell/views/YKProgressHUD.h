#pragma once

#include <QWidget>

class ProgressHUD;

// The loading indicator laid over a screen's view while a request runs. It covers the host and
// draws the kit's HUD in it: a dark rounded box with a spinner and the text handed to it, so it
// reads on any ground (a bare spinner vanished over rows and pictures).
class YKProgressHUD : public QWidget {
    Q_OBJECT
public:
    explicit YKProgressHUD(const QRect &frame, QWidget *parent = nullptr);

    // Replaces any indicator on host with a new one; none for no host. With interactionEnable
    // the indicator takes the touches on the host's area.
    static YKProgressHUD *showHUDAddedTo(QWidget *host, bool animated, const QString &text,
                                         bool interactionEnable = true);
    // Removes the last indicator on host; false when it has none.
    static bool hideHUDForView(QWidget *host, bool animated);
    static QList<YKProgressHUD *> HUDsForView(const QWidget *host);

    void show();
    void hide();

    // The drawn HUD, the box and text it shows.
    ProgressHUD *box() const { return m_box; }
    QString labelText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProgressHUD *m_box;
};
