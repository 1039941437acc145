/*
 * Draws a rating as a row of stars, each a grey picture under a yellow one that is shown, hidden
 * or cropped from the left. The row makes its stars in the constructor and spaces them by the star
 * width plus the gap. setScore restores every yellow layer to full size, lights the whole stars
 * and crops the one after them to the fractional part. litFraction reads that cropped width back.
 */
#include "products/LQCommentStarView.h"

#include <cmath>

#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

namespace {
QPixmap yellowStar() { return Bundle::imageNamed(QStringLiteral("starYe")); }
QSizeF starSize() {
    const QPixmap star = yellowStar();
    // Without the yellow picture a 12 by 12 star is assumed, so layout and fractions still have a
    // width to divide by.
    return star.isNull() ? QSizeF(12, 12) : star.deviceIndependentSize();
}
}  // namespace

LQSingleStar::LQSingleStar(QWidget *parent) : QWidget(parent) {
    const QPixmap grey = Bundle::imageNamed(QStringLiteral("StarGrey"));
    const QRectF frame(QPointF(0, 0), grey.isNull() ? QSizeF(12, 12) : grey.deviceIndependentSize());
    m_bg = new ImageView(grey, this);
    View::setFrame(m_bg, frame);
    m_fg = new ImageView(yellowStar(), this);
    View::setFrame(m_fg, frame);
    View::setFrame(this, frame);
}

void LQSingleStar::turnShine() { m_fg->show(); }
void LQSingleStar::turnDark() { m_fg->hide(); }

LQCommentStarView::LQCommentStarView(unsigned count, float space, QWidget *parent)
    : QWidget(parent), m_starCount(count), m_starSpace(space) {
    initUIStars();
    layoutStars();
}

void LQCommentStarView::initUIStars() {
    for (unsigned i = 0; i < m_starCount; ++i) {
        auto *star = new LQSingleStar(this);
        star->show();
        m_stars.append(star);
    }
}

void LQCommentStarView::layoutStars() {
    const QSizeF size = starSize();
    for (int i = 0; i < m_stars.size(); ++i)
        View::setFrame(m_stars[i], QRectF(i * (size.width() + m_starSpace), 0, size.width(),
                                          size.height()));
}

void LQCommentStarView::setScore(float score) {
    const QPixmap star = yellowStar();
    const QSizeF size = starSize();
    for (LQSingleStar *each : m_stars) {
        // Restoring the full picture first undoes an earlier call's crop, since each call crops
        // only one star.
        each->fgImageV()->setImage(addtion::cropImageToRect(star, QRectF(QPointF(0, 0), size)));
        View::setFrame(each->fgImageV(), QRectF(View::frame(each->fgImageV()).topLeft(), size));
    }
    m_score = score;
    const double value = score;
    if (value > double(m_starCount) - 0.0001) {
        for (LQSingleStar *each : m_stars) each->turnShine();
    } else if (value < 0.0001) {
        for (LQSingleStar *each : m_stars) each->turnDark();
    } else {
        const int whole = int(std::floor(value));
        for (int i = 0; i < m_stars.size(); ++i) {
            if (i < whole) {
                m_stars[i]->turnShine();
            } else if (i > whole) {
                m_stars[i]->turnDark();
            } else {
                // For 3.4 of five, whole is 3: stars 0 to 2 shine, star 3 shows 0.4 of its width
                // and star 4 is dark; an exact 3.0 leaves star 3 shown at width 0.
                const qreal width = (value - whole) * size.width();
                ImageView *part = m_stars[i]->fgImageV();
                part->setImage(addtion::cropImageToRect(star, QRectF(0, 0, width, size.height())));
                View::setFrame(part, QRectF(View::frame(part).topLeft(), QSizeF(width, size.height())));
                m_stars[i]->turnShine();
            }
        }
    }
    layoutStars();
    update();
}

double LQCommentStarView::litFraction(int index) const {
    if (index < 0 || index >= m_stars.size()) return 0;
    ImageView *part = m_stars[index]->fgImageV();
    if (part->isHidden()) return 0;
    // A hidden layer gives 0; otherwise the shown width over a full star, so 4.8 of 12 gives 0.4.
    return View::frame(part).width() / starSize().width();
}
