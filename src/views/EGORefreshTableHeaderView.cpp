/*
 * Draws a pull-to-refresh header and moves it through three states based on the owning list's
 * scroll events. The owner calls egoRefreshScrollViewDidScroll on every scroll,
 * egoRefreshScrollViewDidEndDragging when the finger lifts, and
 * egoRefreshScrollViewDataSourceDidFinishedLoading when its load ends. In that order the state
 * goes from Normal to Pulling past the pull threshold, to Loading on release, and back to Normal.
 * While loading, the list's top inset holds the header in view and a repeating timer cycles dots
 * on the status label. Before any state change, the delegate is asked whether a load is already
 * running.
 */
#include "views/EGORefreshTableHeaderView.h"

#include <QtMath>

#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

namespace {
// The status text without dots. updateStatusLabelText falls back to it once the dotted text grows
// longer than 12 characters.
const QString kLoadingText = QStringLiteral("美丽绽放中，正在加载");
// The state texts go through the localised strings, keyed by themselves.
QString localized(const QString &text) { return text; }
}  // namespace

// Delegates to the full constructor with the blueArrow.png arrow and a fixed grey-blue text
// colour.
EGORefreshTableHeaderView::EGORefreshTableHeaderView(const QRectF &frame, QWidget *parent)
    : EGORefreshTableHeaderView(frame, QStringLiteral("blueArrow.png"), Color::rgb(87, 108, 137), parent) {}

EGORefreshTableHeaderView::EGORefreshTableHeaderView(const QRectF &frame, const QString &arrowImageName,
                                                     const QColor &textColor, QWidget *parent)
    : QWidget(parent) {
    // The frame is set before build because every child is placed relative to the header's height,
    // counted up from its bottom edge.
    View::setFrame(this, frame);
    build(arrowImageName, textColor);
    // m_state already starts as Normal. This call applies the Normal text, shows the unrotated
    // arrow and stops the indicator.
    setState(EGOOPullRefreshNormal);
}

// The timer's callback captures this, so the timer is invalidated before the view goes.
EGORefreshTableHeaderView::~EGORefreshTableHeaderView() {
    if (m_girl) m_girl->stopAnimating();
    m_timer.invalidate();
}

void EGORefreshTableHeaderView::build(const QString &arrowImageName, const QColor &textColor) {
    const qreal h = height();
    setAutoFillBackground(true);
    View::setBackgroundColor(this, Color::whiteColor());

    m_lastUpdatedLabel = new Label(this);
    View::setFrame(m_lastUpdatedLabel, QRectF(55, h - 50, 185, 20));
    m_lastUpdatedLabel->setFont(Fonts::system(12));
    m_lastUpdatedLabel->setTextColor(textColor);
    m_lastUpdatedLabel->setShadowColor(Color::white(0.9));
    m_lastUpdatedLabel->setShadowOffset(QSizeF(0, 1));
    m_lastUpdatedLabel->setTextAlignment(TextAlignment::Center);
    // Hidden here. refreshLastUpdatedDate sets its text but never shows it.
    m_lastUpdatedLabel->hide();

    m_girl = new ImageView(this);
    // The figure sits at the right, with its 65-point frame ending at the header's bottom until
    // egoRefreshScrollViewDidScroll moves it.
    View::setFrame(m_girl, QRectF(240, h - 65, 65, 65));
    m_girl->setImage(Bundle::imageNamed(QStringLiteral("girlAnimation0001")));
    QList<QPixmap> frames;
    // Frame names run from girlAnimation0001 to girlAnimation0033: a one-digit number gets three
    // leading zeros and a two-digit number gets two. A name that loads no image is skipped, so the
    // animation can have fewer than 33 frames.
    for (int i = 1; i <= 33; ++i) {
        const QString name = i < 10 ? QStringLiteral("girlAnimation000%1").arg(i)
                                    : QStringLiteral("girlAnimation00%1").arg(i);
        const QPixmap frame = Bundle::imageNamed(name);
        if (!frame.isNull()) frames.append(frame);
    }
    m_girl->setAnimationImages(frames);
    m_girl->setAnimationDuration(2.0);
    m_girl->setAnimationRepeatCount(0);
    m_girl->setClipsToBounds(true);
    m_girl->startAnimating();

    m_statusLabel = new Label(this);
    View::setFrame(m_statusLabel, QRectF(55, h - 45, 185, 20));
    m_statusLabel->setFont(Fonts::boldSystem(12));
    m_statusLabel->setTextColor(Color::rgb(177, 177, 177));
    m_statusLabel->setTextAlignment(TextAlignment::Center);

    m_arrow = new ImageView(this);
    View::setFrame(m_arrow, QRectF(25, h - 65, 23, 60));
    m_arrow->setContentMode(ContentMode::ScaleAspectFit);
    m_arrow->setImage(Extend::noCacheImageNamed(arrowImageName));

    // Shares the arrow's column. Loading hides the arrow and spins this, and Normal does the
    // reverse.
    m_activity = new ActivityIndicatorView(2, this);
    View::setFrame(m_activity, QRectF(25, h - 45, 20, 20));
}

// If the delegate does not also implement EGORefreshTableHeaderLastUpdated, the label is emptied
// and nothing is saved. Otherwise the date, converted to local time and formatted yyyy-MM-dd
// HH:mm, goes into the label, and the same text is written and synchronised to the user defaults
// under EGORefreshTableView_LastRefresh.
void EGORefreshTableHeaderView::refreshLastUpdatedDate() {
    auto *source = dynamic_cast<EGORefreshTableHeaderLastUpdated *>(m_delegate.get());
    if (!source) {
        m_lastUpdatedLabel->setText(QString());
        return;
    }
    const QDateTime date = source->egoRefreshTableHeaderDataSourceLastUpdated(this);
    QLocale locale = QLocale::system();
    const QString text = QStringLiteral("最后更新日期: %1")
                             .arg(locale.toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")));
    m_lastUpdatedLabel->setText(text);
    UserDefaults::standard().setValue(QStringLiteral("EGORefreshTableView_LastRefresh"), text);
    UserDefaults::standard().synchronize();
}

// Applies the text and views of a state and records m_state last, so code inside the switch still
// sees the previous state.
void EGORefreshTableHeaderView::setState(EGOPullRefreshState state) {
    switch (state) {
    case EGOOPullRefreshPulling: {
        // m_isDoingFirstAnimation becomes true here, and no method of this class sets it back.
        m_isDoingFirstAnimation = true;
        cancelAutoUpdateLabelTimer();
        m_statusLabel->setText(localized(QStringLiteral("松开可以加载")));
        // The arrow is captured through a QPointer, so an animation block that runs after the
        // arrow is deleted leaves it alone.
        QPointer<ImageView> arrow = m_arrow;
        ViewAnimation::animate(0.18, [arrow](ViewAnimation::Changes &c) {
            if (arrow) c.setTransform(arrow, QTransform().rotate(180));
        });
        break;
    }
    case EGOOPullRefreshNormal:
        cancelAutoUpdateLabelTimer();
        m_statusLabel->setText(localized(QStringLiteral("下拉可以刷新")));
        m_activity->stopAnimating();
        // The arrow comes back unrotated whether or not the Pulling flip was still running.
        ViewAnimation::removeAllAnimations(m_arrow);
        m_arrow->show();
        View::setTransform(m_arrow, QTransform());
        break;
    case EGOOPullRefreshLoading:
        m_statusLabel->setText(localized(QStringLiteral("美丽绽放中，正在加载...")));
        // Starts the dot cycle. The text set just above is 13 characters long, so the first tick
        // already resets it to the bare 10-character text.
        startAutoUpdateLabelTimer();
        m_activity->startAnimating();
        ViewAnimation::removeAllAnimations(m_arrow);
        m_arrow->hide();
        break;
    }
    m_state = state;
}

void EGORefreshTableHeaderView::startAutoUpdateLabelTimer() {
    // Invalidating first keeps a single repeating timer even when Loading is set twice.
    m_timer.invalidate();
    m_timer = Timer::scheduled(0.3, true, this, [this] { updateStatusLabelText(); });
}

void EGORefreshTableHeaderView::cancelAutoUpdateLabelTimer() { m_timer.invalidate(); }

// Each 0.3-second tick adds a dot until the text is longer than 12 characters, then starts over.
// The lengths run 10, 11, 12, 13, then back to 10, so zero to three dots cycle.
void EGORefreshTableHeaderView::updateStatusLabelText() {
    const QString text = m_statusLabel->text();
    if (text.size() <= 12)
        m_statusLabel->setText(text + QLatin1Char('.'));
    else
        m_statusLabel->setText(kLoadingText);
}

// With no delegate the header counts as not loading, so pulls can still change its state.
bool EGORefreshTableHeaderView::delegateIsLoading() {
    auto *delegate = m_delegate.get();
    return delegate ? delegate->egoRefreshTableHeaderDataSourceIsLoading(this) : false;
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDidScroll(ScrollView *scrollView) {
    if (!scrollView) return;
    // y is negative while the list is pulled above its top.
    const qreal y = scrollView->contentOffset().y();
    const qreal h = height();

    // The figure peeks out from the bottom edge and rises with the pull.
    m_girl->startAnimating();
    // Starting the figure on every scroll revives it after a finished load stopped it.
    m_girl->show();
    qreal girlY;
    // Worked with the 80-point threshold: at y = 0 the figure sits at h - 10, so 10 points show.
    // At y = -40 it sits at h - 37.5. From y = -80 on it sits at h - 65, fully in view. The two
    // ranges meet at y = -80.
    if (y < -kPullThreshold)
        girlY = h - 65;
    else if (y < 0)
        girlY = h - 10 + (y / kPullThreshold) * 55;
    else
        girlY = h - 10;
    View::setFrame(m_girl, QRectF(View::frame(m_girl).x(), girlY, 65, 65));

    if (m_state == EGOOPullRefreshLoading) {
        // While loading, the top inset follows the pull clamped to 0 through 75: y = -30 gives 30,
        // y = -120 gives 75, and any y of 0 or more gives 0. The early return means a loading
        // header only leaves Loading through the finished-loading call.
        const qreal offset = qMin(qMax(-y, qreal(0)), kLoadingInset);
        const QMarginsF inset = scrollView->contentInset();
        scrollView->setContentInset(QMarginsF(inset.left(), offset, inset.right(), inset.bottom()));
        return;
    }
    // States change only under a finger, so scrolling after the release changes nothing below.
    if (!scrollView->isDragging()) return;
    const bool loading = delegateIsLoading();
    // Moving back inside the threshold turns Pulling into Normal, and moving past it turns Normal
    // into Pulling. Neither happens while the delegate reports a load.
    if (m_state == EGOOPullRefreshPulling && y > -kPullThreshold && y < 0 && !loading)
        setState(EGOOPullRefreshNormal);
    else if (m_state == EGOOPullRefreshNormal && y < -kPullThreshold && !loading)
        setState(EGOOPullRefreshPulling);
    // Outside Loading a dragged list gets no inset. QMarginsF() zeroes all four edges, not only
    // the top.
    if (scrollView->contentInset().top() != 0) scrollView->setContentInset(QMarginsF());
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDidEndDragging(ScrollView *scrollView) {
    if (!scrollView) return;
    const bool loading = delegateIsLoading();
    // A release at or beyond the threshold starts a load unless one is already running. The
    // delegate is told first, then the state and the 75-point top inset follow.
    if (scrollView->contentOffset().y() <= -kPullThreshold && !loading) {
        if (auto *delegate = m_delegate.get()) delegate->egoRefreshTableHeaderDidTriggerRefresh(this);
        setState(EGOOPullRefreshLoading);
        // The list's bounds open at once, so the list springs back to rest with the header in
        // view; the motion is the list's own. (An inset that slid there on a clock of its own
        // raced the list's spring and a later pull's slides, and could leave the list held open.)
        setTopInset(scrollView, kLoadingInset);
    }
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDataSourceDidFinishedLoading(ScrollView *scrollView) {
    if (scrollView) {
        // Only the top inset is cleared. The figure's animation stops until the next scroll
        // restarts it.
        setTopInset(scrollView, 0);
        // The list held open above its top (at rest or springing back) slides back to the top;
        // under a finger it springs back when the finger lets go.
        if (!scrollView->isDragging() && scrollView->contentOffset().y() < 0)
            scrollView->setContentOffset(QPointF(scrollView->contentOffset().x(), 0), true);
    }
    m_girl->stopAnimating();
    setState(EGOOPullRefreshNormal);
}

// Keeps the left, right and bottom insets and replaces only the top.
void EGORefreshTableHeaderView::setTopInset(ScrollView *scrollView, qreal top) {
    const QMarginsF inset = scrollView->contentInset();
    scrollView->setContentInset(QMarginsF(inset.left(), top, inset.right(), inset.bottom()));
}
