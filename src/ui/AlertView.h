#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "ui/ViewExtensions.h"

class QAbstractButton;
class QLabel;

// What alerts and action sheets share: a dimmed layer over the key window (or over the view
// they are shown in) holding a panel of buttons. Nothing blocks: the answer comes back
// through the delegate and the signals, with the index of the button.
class ButtonOverlay : public QWidget {
    Q_OBJECT
public:
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_titles.value(index); }
    QAbstractButton *buttonAtIndex(int index) const { return m_buttons.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    int tag() const { return View::tag(this); }
    void setTag(int tag) { View::setTag(this, tag); }
    bool isShowing() const { return m_showing; }

    // As a tap on button index: clicked, then will-dismiss and did-dismiss.
    void pressButton(int index);
    // Goes away as if button index had been tapped, without the clicked callback.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

signals:
    void clicked(int index);
    void willDismiss(int index);
    void didDismiss(int index);

protected:
    explicit ButtonOverlay(QWidget *parent = nullptr);
    void present(QWidget *host);
    void paintEvent(QPaintEvent *event) override;

    virtual void layoutPanel() = 0;
    virtual void notifyClicked(int index) = 0;
    virtual void notifyWillDismiss(int index) = 0;
    virtual void notifyDidDismiss(int index) = 0;

    QAbstractButton *makeButton(int index, const QString &title, const QString &style);

    QStringList m_titles;
    QList<QAbstractButton *> m_buttons;
    QWidget *m_panel = nullptr;
    int m_cancelIndex = -1;
    bool m_showing = false;
    bool m_dismissed = false;
};

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView *, int buttonIndex) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView *, int buttonIndex) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView *, int buttonIndex) {}
};

// The phone's alert: optional title and message, the cancel button at index 0 when there is
// one, then the other buttons in order. Two buttons stand side by side (cancel on the left),
// more stand one above the other. The alert deletes itself after it is dismissed. One alert
// is on screen at a time: one shown while another is up waits, first in first out, and
// comes up when those before it are gone.
class AlertView : public ButtonOverlay {
    Q_OBJECT
public:
    AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
              const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    void setTitle(const QString &title) { m_title = title; }
    void setMessage(const QString &message) { m_message = message; }
    AlertViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(AlertViewDelegate *delegate) { m_delegate = delegate; }
    int addButtonWithTitle(const QString &title);
    int firstOtherButtonIndex() const;

    // Shows the alert on top of the key window.
    void show();

    // The alerts on screen, oldest first (tests answer them with pressButton).
    static QList<AlertView *> visibleAlerts();
    static AlertView *topAlert();
    // Alerts shown while another was up, in the order they will come.
    static QList<AlertView *> waitingAlerts();
    // Forgets every alert shown or waiting, hiding them without telling their delegates: a
    // fresh start for the queue (each test begins with none).
    static void discardAll();
    bool isWaiting() const { return m_waiting; }

protected:
    void layoutPanel() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

private:
    static void showNextWaiting();

    QString m_title;
    QString m_message;
    WeakDelegate<AlertViewDelegate> m_delegate;
    bool m_waiting = false;
};
