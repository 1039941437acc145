/*
 * Holds the machinery shared by dimmed button prompts, plus the alert built on it. A button made
 * by makeButton calls pressButton; dismissal tells the subclass, emits willDismiss and didDismiss,
 * and deletes the prompt later, with guards in case a callback deletes it first. Alerts keep one
 * file-wide list in the order they were shown. show presents an alert at once or marks it waiting;
 * dismissing one removes it and presents the oldest waiting alert before its delegate hears.
 */
#include "ui/AlertView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "ui/ModalKeys.h"
#include "ui/ViewController.h"

namespace {

QList<QPointer<AlertView>> &shownAlerts() {
    // One list holds both the visible and the waiting alerts, in the order show was called, which
    // gives first in, first out.
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

const char *PinkButton =
    "QPushButton { color: rgb(228,56,125); background: transparent; border: none; }"
    "QPushButton:pressed { background: rgba(228,56,125,30); }";
const char *CancelButton =
    "QPushButton { color: rgb(90,90,90); background: transparent; border: none; }"
    "QPushButton:pressed { background: rgba(0,0,0,20); }";

// The alert's white card with hairlines between its buttons.
class AlertPanel : public QWidget {
public:
    using QWidget::QWidget;
    QList<QLine> lines;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 250));
        // Pulling the rectangle in by half a pixel keeps the antialiased edge inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(225, 215, 220));
        for (const QLine &line : lines)
            p.drawLine(line);
    }
};

}  // namespace

// ---- ButtonOverlay ----

ButtonOverlay::ButtonOverlay(QWidget *parent) : QWidget(parent) {
    // Closing does not delete the prompt; deletion happens only through the deleteLater in
    // dismissal.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QAbstractButton *ButtonOverlay::makeButton(int index, const QString &title, const QString &style) {
    // The button is parented to m_panel, so this must run after layoutPanel has set the new panel.
    auto *button = new QPushButton(title, m_panel);
    button->setObjectName(QStringLiteral("button%1").arg(index));
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard focus where it was, for the field under the prompt to have back.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, index] { pressButton(index); });
    m_buttons.append(button);
    return button;
}

void ButtonOverlay::present(QWidget *host) {
    if (host) {
        // Geometry is set before layoutPanel, which reads width() and height().
        setParent(host);
        setGeometry(host->rect());
    } else {
        // No window yet: stand alone at the screen's size.
        setParent(nullptr);
        resize(DeviceInfo::current().screenSize);
    }
    layoutPanel();
    m_showing = true;
    QWidget::show();
    raise();
    ModalKeys::hold(this);
}

void ButtonOverlay::pressButton(int index) {
    if (!m_showing || m_dismissed)
        return;
    // If a clicked callback deletes the prompt, the guard turns null and the dismissal is skipped.
    QPointer<ButtonOverlay> guard = this;
    notifyClicked(index);
    emit clicked(index);
    if (guard)
        dismissWithClickedButtonIndex(index, true);
}

void ButtonOverlay::dismissWithClickedButtonIndex(int index, bool) {
    if (m_dismissed)
        return;
    // Set first, so a dismissal started from inside the callbacks returns at once.
    m_dismissed = true;
    QPointer<ButtonOverlay> guard = this;
    notifyWillDismiss(index);
    if (guard)
        emit willDismiss(index);
    if (!guard)
        return;
    hide();
    m_showing = false;
    // Releases the modal keys before the subclass hook, which for alerts may present the next one
    // and hold them again.
    ModalKeys::release(this);
    notifyDidDismiss(index);
    // The next alert, if any, is a separate widget; the guard only checks that this prompt
    // survived its delegate.
    if (guard) {
        emit didDismiss(index);
        deleteLater();
    }
}

void ButtonOverlay::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Dims the host beneath the panel at 110 of 255.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

// ---- AlertView ----

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : m_title(title), m_message(message), m_delegate(delegate) {
    setObjectName("alertView");
    if (!cancelButtonTitle.isEmpty()) {
        m_titles.append(cancelButtonTitle);
        // The cancel button always takes index 0 when there is one.
        m_cancelIndex = 0;
    }
    m_titles.append(otherButtonTitles);
}

int AlertView::addButtonWithTitle(const QString &title) {
    m_titles.append(title);
    // Indexes continue after the existing titles: with cancel "Cancel" and others ["A"], adding
    // "B" returns 2.
    return int(m_titles.size()) - 1;
}

int AlertView::firstOtherButtonIndex() const {
    // With no cancel button the first other button is 0, provided there is any title; a lone
    // cancel button gives -1.
    const int first = m_cancelIndex == 0 ? 1 : 0;
    return first < m_titles.size() ? first : -1;
}

void AlertView::show() {
    if (m_showing || m_dismissed || m_waiting)
        return;
    // Checked before this alert is added, so an alert never counts itself.
    const bool another = !visibleAlerts().isEmpty() || !waitingAlerts().isEmpty();
    shownAlerts().append(this);
    if (another) {
        // A waiting alert stays in the list and is presented later by showNextWaiting.
        m_waiting = true;
        return;
    }
    present(Window::overlayHost());
}

void AlertView::showNextWaiting() {
    if (!visibleAlerts().isEmpty())
        return;
    // The first waiting entry in list order wins, so waiting alerts come up in the order they were
    // shown.
    for (const auto &alert : shownAlerts()) {
        if (alert && alert->m_waiting && !alert->m_dismissed) {
            alert->m_waiting = false;
            alert->present(Window::overlayHost());
            return;
        }
    }
}

void AlertView::layoutPanel() {
    delete m_panel;
    m_buttons.clear();
    auto *panel = new AlertPanel(this);
    panel->setObjectName("alertPanel");
    m_panel = panel;
    // The card is 270 wide; labels take the width minus 16 on each side, and their height comes
    // from word wrap.
    const int w = 270;
    int y = 18;
    auto addLabel = [&](const QString &text, const QFont &font, const QColor &color, const char *name) {
        auto *label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
        const int h = label->heightForWidth(w - 32);
        label->setGeometry(16, y, w - 32, h);
        y += h + 6;
    };
    if (!m_title.isEmpty())
        addLabel(m_title, Fonts::boldSystem(17), QColor(40, 40, 40), "alertTitle");
    if (!m_message.isEmpty())
        addLabel(m_message, Fonts::system(14), QColor(80, 80, 80), "alertMessage");
    y += 10;
    const int n = int(m_titles.size());
    const int buttonHeight = 44;
    if (n == 2) {
        panel->lines.append(QLine(0, y, w, y));
        // A full-width hairline above the buttons and a vertical one between them; index 0 takes
        // the left half, so a cancel button sits on the left.
        panel->lines.append(QLine(w / 2, y, w / 2, y + buttonHeight));
        for (int i = 0; i < 2; ++i) {
            QAbstractButton *b = makeButton(i, m_titles[i], i == m_cancelIndex ? CancelButton : PinkButton);
            b->setFont(i == m_cancelIndex ? Fonts::system(16) : Fonts::boldSystem(16));
            // One pixel below the hairline, so each button is 43 high.
            b->setGeometry(i * w / 2, y + 1, w / 2, buttonHeight - 1);
        }
        y += buttonHeight;
    } else {
        // Stacked: the other buttons in order, the cancel button last.
        QList<int> order;
        for (int i = 0; i < n; ++i)
            if (i != m_cancelIndex)
                order.append(i);
        if (m_cancelIndex >= 0)
            order.append(m_cancelIndex);
        QList<QAbstractButton *> made;
        for (int i = 0; i < n; ++i)
            made.append(nullptr);
        for (int i = 0; i < n; ++i) {
            made[i] = makeButton(i, m_titles[i], i == m_cancelIndex ? CancelButton : PinkButton);
            // The cancel button uses the regular font only beside other buttons; a lone button is
            // always bold.
            made[i]->setFont(i == m_cancelIndex && n > 1 ? Fonts::system(16) : Fonts::boldSystem(16));
        }
        // With a cancel button and two others, the order is 1, 2, 0, and each button gets a
        // hairline above it.
        for (int i : order) {
            panel->lines.append(QLine(0, y, w, y));
            made[i]->setGeometry(0, y + 1, w, buttonHeight - 1);
            y += buttonHeight;
        }
        // Keep m_buttons in index order.
        m_buttons = made;
    }
    // Centred across, and vertically centred but never less than 20 from the top.
    panel->setGeometry((width() - w) / 2, qMax(20, (height() - y) / 2), w, y);
    panel->show();
}

void AlertView::notifyClicked(int index) {
    if (m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(this, index);
}

void AlertView::notifyWillDismiss(int index) {
    if (m_delegate)
        m_delegate->alertViewWillDismissWithButtonIndex(this, index);
}

void AlertView::notifyDidDismiss(int index) {
    shownAlerts().removeAll(this);
    // Cleared so waitingAlerts can never list a dismissed alert.
    m_waiting = false;
    // The next in line comes up before the delegate hears, so an alert the delegate shows
    // now waits its turn behind it.
    showNextWaiting();
    if (m_delegate)
        m_delegate->alertViewDidDismissWithButtonIndex(this, index);
}

QList<AlertView *> AlertView::visibleAlerts() {
    QList<AlertView *> out;
    // Oldest first, because the list keeps the order show was called.
    for (const auto &alert : shownAlerts())
        if (alert && alert->isShowing())
            out.append(alert);
    return out;
}

QList<AlertView *> AlertView::waitingAlerts() {
    QList<AlertView *> out;
    for (const auto &alert : shownAlerts())
        if (alert && alert->m_waiting && !alert->m_dismissed)
            out.append(alert);
    return out;
}

void AlertView::discardAll() {
    // Works on a copy, so the file-wide list is empty before any alert is hidden; no delegate is
    // told and nothing is deleted.
    const auto alerts = shownAlerts();
    shownAlerts().clear();
    for (const auto &alert : alerts) {
        if (!alert)
            continue;
        alert->m_waiting = false;
        alert->m_dismissed = true;
        alert->m_showing = false;
        alert->hide();
    }
}

AlertView *AlertView::topAlert() {
    const auto alerts = visibleAlerts();
    // The last visible alert in show order.
    return alerts.isEmpty() ? nullptr : alerts.last();
}
