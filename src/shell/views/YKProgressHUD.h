#pragma once

#include <QWidget>

class ActivityIndicatorView;
class QLabel;

// The loading indicator laid over a screen's view while a request runs: a grey spinner on a
// transparent ground covering the host. The text handed to it is kept but not shown.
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

    ActivityIndicatorView *m_activityIndicator() const { return m_spinner; }
    QLabel *m_textLabel() const { return m_label; }
    QWidget *box() const { return m_box; }

private:
    QWidget *m_box;
    ActivityIndicatorView *m_spinner;
    QLabel *m_label;  // configured, never placed
};
