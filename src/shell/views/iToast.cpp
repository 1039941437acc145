/*
 * Shows a short text in a dark rounded box over the first window, or over the overlay host when
 * there is no window, and later fades and removes it. If an alert is on screen, showing waits
 * until that alert is dismissed and then tries again. The text is measured within the style's
 * label bounds and sized into a button ground with a centred label, placed at the top, centre or
 * bottom. One timer starts the fade and a second removes the ground, unless the delegate keeps it.
 */
#include "shell/views/iToast.h"

#include <QApplication>
#include <cmath>

#include "platform/Fonts.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

iToastShowStyle iToastShowStyle::createiToastShowStyle(int style) {
    if (style == 1)
        return {220, 30, 10, 40, 35, 95};
    return {280, 60, 15, 40, 45, 95};
}

iToast::iToast(const QString &text) : m_text(text) {}

iToast *iToast::makeToast(const QString &text) { return new iToast(text); }

void iToast::show() { showByStyle(0); }

void iToast::showByStyle(int style) {
    showByToastShowStyle(iToastShowStyle::createiToastShowStyle(style));
}

// Under two seconds always gives 1; otherwise whole seconds minus one, so 1000 gives 1, 2000 gives
// 1 and 3500 gives 2.
int iToast::hideDelaySeconds(int durationMs) {
    if (durationMs < 2000)
        return 1;
    return durationMs / 1000 - 1;
}

void iToast::showByToastShowStyle(const iToastShowStyle &style) {
    // One message at a time: a toast that comes while an alert is up shows once it is answered.
    if (AlertView *alert = AlertView::topAlert()) {
        // The connection has this toast as its context, so it is dropped if the toast is destroyed
        // first, and it fires at most once per alert.
        connect(
            alert, &AlertView::didDismiss, this,
            [this, style] {
                // The next waiting alert comes up first; look again once it had its turn.
                QMetaObject::invokeMethod(this, [this, style] { showByToastShowStyle(style); }, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
        return;
    }
    QWidget *host = Window::windows().isEmpty() ? Window::overlayHost() : Window::windows().first();
    // With nowhere to draw, nothing is shown and the toast deletes itself later.
    if (!host) {
        deleteLater();
        return;
    }
    const QFont font = Fonts::system(16);
    // Empty text measures 0 by 0, so the ground is just twice the button padding in each
    // direction, 80 by 80 with style 0.
    const QSizeF text = m_text.isEmpty()
                            ? QSizeF(0, 0)
                            : TextMeasure::sizeWithFont(
                                  m_text, font,
                                  QSizeF(style.m_fToastLabelWidth, style.m_fToastLabelHeight),
                                  LineBreakMode::WordWrap);
    // Rounding up keeps the label from being narrower than the measured text.
    const qreal w = std::ceil(text.width());
    const qreal h = std::ceil(text.height());

    auto *ground = new Button(Button::Type::Custom, host);
    ground->resize(int(w + 2 * style.m_fToastButtonPaddding),
                   int(h + 2 * style.m_fToastButtonPaddding));
    ground->setBackgroundColor(QColor(0, 0, 0, 178));
    View::setCornerRadius(ground, 5);

    auto *label = new Label(ground);
    label->resize(int(w + 2 * style.m_fToastTextPadding), int(h + 2 * style.m_fToastTextPadding));
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setNumberOfLines(0);
    label->setShadowColor(Qt::darkGray);
    label->setShadowOffset(QSizeF(1, 1));
    label->setTextAlignment(TextAlignment::Center);
    label->setText(m_text);
    // Centres the label in the ground: text 100 by 20 with style 0 gives a ground of 180 by 100
    // and a label of 130 by 50 at (25, 25).
    label->move((ground->width() - label->width()) / 2, (ground->height() - label->height()) / 2);

    const QPointF c(host->width() / 2.0, host->height() / 2.0);
    const qreal b = ground->height();
    QPointF centre = c;
    // Position 0 puts the centre one box height below the margin, so the top edge sits at the
    // margin plus half the height; position 2 mirrors this from the bottom; any other value
    // centres the box.
    if (m_position == 0)
        centre = QPointF(c.x(), style.m_fToastMargin + b);
    else if (m_position == 2)
        centre = QPointF(c.x(), host->height() - style.m_fToastMargin - b);
    ground->move(qRound(centre.x() - ground->width() / 2.0), qRound(centre.y() - b / 2.0));
    ground->raise();
    ground->show();
    // m_view is a QPointer, so once the ground is deleted, view() returns null and doHideToast
    // stops at its first check.
    m_view = ground;
    // The toast lives as long as its ground.
    setParent(ground);

    Timer::scheduled(hideDelaySeconds(m_duration), false, this, [this] { doHideToast(); });
}

void iToast::hideToast() { doHideToast(); }

void iToast::doHideToast() {
    // Before show there is no view, so nothing happens; m_hiding makes repeated calls start only
    // one fade.
    if (!m_view || m_hiding)
        return;
    m_hiding = true;
    View::setAlpha(m_view, 0.0);
    Timer::scheduled(1.0, false, this, [this] { onRemoveToast(); });
}

void iToast::onRemoveToast() {
    // A delegate answering true keeps the ground, and the toast stays alive as its child; m_hiding
    // stays set, so it never fades again.
    if (m_delegate && m_delegate->onRemovingToast(this))
        return;
    // The toast is a child of the ground, so deleting the ground deletes the toast too.
    if (m_view)
        m_view->deleteLater();
}
