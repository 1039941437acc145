/*
 * Implements a HUD widget that covers a host. The static helpers create HUDs as children of the
 * host, find the showing ones among its children and hide them, and a count stored as a dynamic
 * property on the host lets many loads share one HUD. show resizes the HUD to the host, raises it
 * and starts a repeating timer that steps a twelve-spoke spinner. hide stops both timers, emits
 * wasHidden and, by default, deletes the HUD later. boxRect sizes the box from the wrapped texts,
 * the mode, the margin and the offsets, and paintEvent lays out its drawing in that same box.
 */
#include "ui/ProgressHUD.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include "platform/Animations.h"
#include "platform/Fonts.h"

namespace {
// The loading count is kept on the host widget itself, so it needs no registry and goes away with
// the host.
constexpr const char *CountProperty = "lanqiLoadingCount";
constexpr int Spinner = 37;
}

ProgressHUD::ProgressHUD(QWidget *host) : QWidget(host) {
    setObjectName("progressHUD");
    // Starts hidden; only show() makes it visible and marks it as showing.
    QWidget::hide();
    if (host)
        setGeometry(host->rect());
}

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *host, bool animated, const QString &text) {
    if (!host)
        return nullptr;
    auto *hud = new ProgressHUD(host);
    hud->setLabelText(text);
    hud->show(animated);
    return hud;
}

QList<ProgressHUD *> ProgressHUD::allHUDsForView(const QWidget *host) {
    QList<ProgressHUD *> out;
    if (!host)
        return out;
    // Only direct children that are showing count, in the host's child order, so HUDForView
    // answers the last one in that list.
    for (QObject *child : host->children())
        if (auto *hud = qobject_cast<ProgressHUD *>(child))
            if (hud->isShowing())
                out.append(hud);
    return out;
}

ProgressHUD *ProgressHUD::HUDForView(const QWidget *host) {
    const auto huds = allHUDsForView(host);
    return huds.isEmpty() ? nullptr : huds.last();
}

bool ProgressHUD::hideHUDForView(QWidget *host, bool animated) {
    ProgressHUD *hud = HUDForView(host);
    if (!hud)
        return false;
    // Marked for removal even if it was set to stay, so the hidden HUD is deleted.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

int ProgressHUD::hideAllHUDsForView(QWidget *host, bool animated) {
    const auto huds = allHUDsForView(host);
    for (ProgressHUD *hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return int(huds.size());
}

int ProgressHUD::loadingCount(const QWidget *host) {
    return host ? host->property(CountProperty).toInt() : 0;
}

int ProgressHUD::startLoading(QWidget *host, const QString &text) {
    if (!host)
        return 0;
    // A missing property reads as 0, so the first start gives 1.
    const int count = loadingCount(host) + 1;
    host->setProperty(CountProperty, count);
    // One HUD serves all counted loads: a HUD already showing over the host, counted or not, is
    // reused and its text is left as it is.
    if (!HUDForView(host))
        showHUDAddedTo(host, true, text);
    return count;
}

int ProgressHUD::stopLoading(QWidget *host) {
    if (!host)
        return 0;
    int count = loadingCount(host) - 1;
    // Extra stops clamp the count at 0 rather than letting it go negative, so a later start still
    // shows the HUD.
    if (count <= 0) {
        count = 0;
        // Hides every HUD over the host, including ones shown by showHUDAddedTo outside the count.
        hideAllHUDsForView(host, true);
    }
    host->setProperty(CountProperty, count);
    return count;
}

void ProgressHUD::setMode(Mode mode) {
    m_mode = mode;
    update();
}
void ProgressHUD::setLabelText(const QString &text) {
    m_label = text;
    update();
}
void ProgressHUD::setDetailsLabelText(const QString &text) {
    m_details = text;
    update();
}
void ProgressHUD::setMargin(qreal margin) {
    m_margin = margin;
    update();
}
void ProgressHUD::setXOffset(qreal offset) {
    m_xOffset = offset;
    update();
}
void ProgressHUD::setYOffset(qreal offset) {
    m_yOffset = offset;
    update();
}

void ProgressHUD::setBlocksTouches(bool blocks) {
    m_blocks = blocks;
    // When not blocking, the HUD is transparent to the mouse, so presses reach the host's widgets.
    setAttribute(Qt::WA_TransparentForMouseEvents, !blocks);
}

void ProgressHUD::show(bool) {
    // A pending delayed hide is cancelled, so an earlier hide(animated, delay) does not take away
    // a fresh showing.
    m_delayedHide.invalidate();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    m_showing = true;
    QWidget::show();
    raise();
    // The spinner timer starts only when animations are enabled and none is running; at 0.08 s a
    // step it goes round the 12 spokes in about a second.
    if (Animations::enabled() && !m_spin.isValid())
        m_spin = Timer::scheduled(0.08, true, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
}

void ProgressHUD::hide(bool) {
    // Timers are stopped even when the HUD is not showing, so nothing fires on a hidden HUD.
    m_delayedHide.invalidate();
    m_spin.invalidate();
    if (!m_showing)
        return;
    m_showing = false;
    QWidget::hide();
    emit wasHidden();
    // deleteLater is used because hide can run inside the HUD's own delayed-hide timer callback.
    if (m_removeOnHide)
        deleteLater();
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    m_delayedHide.invalidate();
    // Replaces any earlier delayed hide.
    m_delayedHide = Timer::scheduled(afterDelay, false, this, [this, animated] { hide(animated); });
}

bool ProgressHUD::event(QEvent *event) {
    // While it blocks, the HUD swallows every touch that falls on it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // These events never reach QWidget::event, so even when not blocking the HUD's own mouse
        // handlers do not run.
        return m_blocks;
    default:
        return QWidget::event(event);
    }
}

QRect ProgressHUD::boxRect() const {
    const QFont labelFont = Fonts::boldSystem(16);
    const QFont detailsFont = Fonts::boldSystem(12);
    // Text wraps at the HUD's width less four margins, never narrower than 40; 1000 is only the
    // height bound for the wrapped text.
    const int maxText = width() - 4 * int(m_margin);
    QRect label = m_label.isEmpty() ? QRect()
                  : QFontMetrics(labelFont).boundingRect(QRect(0, 0, qMax(40, maxText), 1000),
                                                          Qt::AlignCenter | Qt::TextWordWrap, m_label);
    QRect details = m_details.isEmpty() ? QRect()
                    : QFontMetrics(detailsFont).boundingRect(QRect(0, 0, qMax(40, maxText), 1000),
                                                              Qt::AlignCenter | Qt::TextWordWrap, m_details);
    int w = qMax(label.width(), details.width());
    // A 4-pixel gap separates the two texts only when both are present.
    int h = label.height() + details.height() + (label.isEmpty() || details.isEmpty() ? 0 : 4);
    if (m_mode == Indeterminate) {
        w = qMax(w, Spinner);
        // The spinner adds 37 pixels, plus 8 between it and the text when there is text.
        h += Spinner + (h > 0 ? 8 : 0);
    }
    w += int(2 * m_margin);
    h += int(2 * m_margin);
    if (m_mode == Indeterminate) {
        // Worked example: with margin 20, a spinner alone gives a 77 by 77 box; a spinner over an
        // 80 by 20 label gives 120 by 105, because only the width is raised.
        w = qMax(w, h);  // a square box when it is only a spinner, as the phone draws it
    }
    const QPointF centre = QPointF(width() / 2.0 + m_xOffset, height() / 2.0 + m_yOffset);
    // Centred on the HUD's centre, shifted by the offsets.
    return QRect(int(centre.x() - w / 2.0), int(centre.y() - h / 2.0), w, h);
}

void ProgressHUD::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    p.setPen(Qt::NoPen);
    // Opaque: the rows under a see-through box showed through its text.
    p.setBrush(QColor(34, 34, 34));
    p.drawRoundedRect(box, 10, 10);
    int y = box.y() + int(m_margin);
    if (m_mode == Indeterminate) {
        const QPointF c(box.center().x() + 0.5, y + Spinner / 2.0);
        for (int i = 0; i < 12; ++i) {
            // age is how many steps ago the spoke was lit: the current spoke is full white and
            // each older one 16 alpha fainter, down to 79 for the oldest.
            const int age = (i - m_step + 12) % 12;
            p.save();
            p.translate(c);
            // 30 degrees a spoke for 12 spokes; each spoke reaches 10 pixels from the spinner's
            // rim towards its centre.
            p.rotate(i * 30.0);
            p.setBrush(QColor(255, 255, 255, 255 - age * 16));
            p.drawRoundedRect(QRectF(-1.75, -Spinner / 2.0, 3.5, 10), 1.75, 1.75);
            p.restore();
        }
        y += Spinner + 8;
    }
    p.setPen(Qt::white);
    // Matches boxRect's layout: the text starts below the spinner and its 8-pixel gap.
    const QRect textArea(box.x() + int(m_margin), y, box.width() - int(2 * m_margin), box.bottom() - y);
    if (!m_label.isEmpty()) {
        p.setFont(Fonts::boldSystem(16));
        QRect r = p.boundingRect(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
        // The details follow the label's measured height plus the same 4-pixel gap that boxRect
        // allows.
        y += r.height() + 4;
    }
    if (!m_details.isEmpty()) {
        p.setFont(Fonts::boldSystem(12));
        p.drawText(QRect(textArea.x(), y, textArea.width(), box.bottom() - y),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_details);
    }
}
