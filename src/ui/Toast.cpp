/*
 * Shows a text bubble over a host widget and removes it later on the platform timer. show()
 * measures the wrapped text, places the bubble by position and edge margin, records it in a
 * process-wide list and schedules hideToast(). hideToast() drops the opacity to half, and one
 * second later a second timer takes the toast out of the list, hides it and deletes it.
 * visibleToasts() reads the same list, skipping deleted and hidden entries.
 */
#include "ui/Toast.h"

#include <QPainter>

#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

namespace {
QList<QPointer<Toast>> &shownToasts() {
    static QList<QPointer<Toast>> toasts;
    return toasts;
}
constexpr int Padding = 12;
}  // namespace

Toast::Toast(const QString &text) : m_text(text) {
    setObjectName("toast");
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void Toast::show(QWidget *host) {
    if (!host)
        host = Window::overlayHost();
    const QFont font = Fonts::system(16);
    // The text is laid out in a box m_maxTextWidth wide, so its lines wrap at that width, and the
    // result is the space the wrapped lines need.
    const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, m_maxTextWidth, 1000),
                                                       Qt::AlignCenter | Qt::TextWordWrap, m_text);
    // Padding goes on all sides, plus 16 more across: a 100 by 20 text gives a 140 by 44 toast.
    const QSize size(text.width() + 2 * Padding + 16, text.height() + 2 * Padding);
    const QSize area = host ? host->size() : DeviceInfo::current().screenSize;
    int y;
    switch (m_position) {
    case Top:
        y = m_edgeMargin;
        break;
    case Bottom:
        // With a 480-tall area, a 44-tall toast and the default margin of 45, Bottom puts y at
        // 391.
        y = area.height() - m_edgeMargin - size.height();
        break;
    default:
        y = (area.height() - size.height()) / 2;
    }
    setParent(host);
    setGeometry((area.width() - size.width()) / 2, y, size.width(), size.height());
    shownToasts().append(this);
    QWidget::show();
    raise();
    // Stays for the duration less the second of fading, and at least a second.
    const double stay = m_durationMs < 2000 ? 1.0 : m_durationMs / 1000 - 1;
    // For example, 1500 ms stays 1 s and 3000 ms stays 2 s before the fade adds its second.
    m_timer = Timer::scheduled(stay, false, this, [this] { hideToast(); });
}

void Toast::hideToast() {
    // Once the fade has begun, repeated calls and a late stay timer do nothing.
    if (m_fading)
        return;
    m_fading = true;
    // Stops the stay timer so it cannot fire into a toast that is already fading.
    m_timer.invalidate();
    View::setAlpha(this, 0.5);
    m_timer = Timer::scheduled(1.0, false, this, [this] {
        shownToasts().removeAll(this);
        QWidget::hide();
        deleteLater();
    });
}

QList<Toast *> Toast::visibleToasts() {
    QList<Toast *> out;
    for (const auto &t : shownToasts())
        if (t && t->isVisible())
            out.append(t);
    return out;
}

void Toast::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 178));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setFont(Fonts::system(16));
    const QRect inner = rect().adjusted(Padding, Padding, -Padding, -Padding);
    p.setPen(QColor(60, 60, 60));
    p.drawText(inner.translated(1, 1), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    p.setPen(Qt::white);
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
