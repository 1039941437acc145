/*
 * Builds the winners ticker: a bar image with a click-through scroll view on it, holding one
 * 50-point label per winner text, stacked vertically. startScroll rebuilds the labels and, only
 * when real texts exist, starts a repeating 3-second timer. On each tick repeatScroll slides the
 * content up one line in half a second. buildView must run first; otherwise both scroll methods
 * return at once.
 */
#include "lottery/magicbox/LanQiMagicBoxBottomView.h"

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr int kLineHeight = 50;
}

LanQiMagicBoxBottomView::LanQiMagicBoxBottomView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

LanQiMagicBoxBottomView::~LanQiMagicBoxBottomView() { stopScroll(); }

void LanQiMagicBoxBottomView::buildView() {
    auto *bar = new ImageView(Bundle::imageNamed(QStringLiteral("magicBox_bottom_bar")), this);
    View::setFrame(bar, QRectF(0, 0, width(), height()));
    m_scroll = new ScrollView(this);
    View::setFrame(m_scroll, QRectF(15, 5, 290, kLineHeight));
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setShowsVerticalScrollIndicator(false);
    m_scroll->setScrollEnabled(false);
    // Clicks pass through the ticker to what lies beneath; it moves only by code.
    m_scroll->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_offSet = 0;
}

void LanQiMagicBoxBottomView::startScroll() {
    if (!m_scroll) return;
    // Restarting drops the old timer and labels first, so calling it again with new texts never
    // doubles the stepping or stacks labels.
    stopScroll();
    for (Label *line : m_lines) {
        line->hide();
        line->deleteLater();
    }
    m_lines.clear();
    m_offSet = 0;
    m_scroll->setContentOffset(QPointF(0, 0));
    // With no winners the fixed line stands alone, and the early return below leaves it still.
    const QStringList texts = m_texts.isEmpty() ? QStringList{kNobodyText} : m_texts;
    for (int i = 0; i < texts.size(); ++i) {
        auto *line = new Label(texts.at(i), m_scroll);
        View::setFrame(line, QRectF(0, kLineHeight * i, 290, kLineHeight));
        line->setFont(Fonts::system(12));
        line->setNumberOfLines(2);
        line->setTextAlignment(TextAlignment::Center);
        line->show();
        m_lines << line;
    }
    m_scroll->setContentSize(QSizeF(290, kLineHeight * texts.size()));
    if (m_texts.isEmpty()) return;
    m_timer = Timer::scheduled(3.0, true, this, [this] { repeatScroll(); });
}

void LanQiMagicBoxBottomView::stopScroll() { m_timer.invalidate(); }

void LanQiMagicBoxBottomView::repeatScroll() {
    if (!m_scroll) return;
    const int count = int(m_texts.size());
    const qreal from = m_scroll->contentOffset().y();
    // Steps down until the last line shows: with 3 texts the offset goes 0, 50, 100, then wraps to
    // 0.
    if (m_offSet < kLineHeight * count - kLineHeight) {
        m_offSet += kLineHeight;
    } else {
        // Past the last line the first one comes up from below, like every other step.
        m_offSet = 0;
        m_scroll->setContentOffset(QPointF(0, -kLineHeight));
    }
    // A wrap animates from -50 to 0; other steps run from the current position, e.g. 50 to 100.
    const qreal start = m_offSet == 0 ? -kLineHeight : from;
    const qreal target = m_offSet;
    // The guard keeps the half-second animation from writing to a scroll view destroyed mid-way.
    QPointer<ScrollView> scroll(m_scroll);
    Animator::run(m_scroll, 0.5, [scroll, start, target](qreal t) {
        if (scroll) scroll->setContentOffset(QPointF(0, start + (target - start) * t));
    });
}
