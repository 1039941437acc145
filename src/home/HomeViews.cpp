/*
 * Builds the home list's banner carousel and two advertisement views. The carousel keeps one
 * picture view per address, placed on 320-point pages. Its current index moves either through
 * scrollToItemAtIndex, driven by a repeating 6-second timer, or through a user swipe reported by
 * the scroll view. Each change updates the page dots and restarts the timer, so a swipe delays the
 * next rotation. setActivitys must be followed by reloadData to rebuild the pages, and by
 * beginAutoScrollTimer to start rotation.
 */
#include "home/HomeViews.h"

#include <algorithm>
#include <cmath>

#include "api/LQNetworkingImageView.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "views/Labels.h"

namespace {
// Loads the bundle picture without the image cache and converts it to a QImage for use as a
// placeholder.
QImage bundleImage(const QString &name) { return Extend::noCacheImageNamed(name).toImage(); }
}  // namespace

// ---- LQFocusImageScrollView

LQFocusImageScrollView::LQFocusImageScrollView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_carousel = new ScrollView(this);
    View::setFrame(m_carousel, QRectF(0, 0, frame.width(), frame.height()));
    m_carousel->setPagingEnabled(true);
    m_carousel->setDecelerationRate(0.5);
    m_carousel->setShowsHorizontalScrollIndicator(false);
    m_carousel->setShowsVerticalScrollIndicator(false);
    m_carousel->setDelegate(this);
    // The dots start zero wide; updatePageControl sizes them once the addresses are known.
    m_pageControl = new GrayPageControl(QRectF(0, 80, 0, 30), this);
    m_pageControl->setActiveImage(Extend::noCacheImageNamed("public_pageCount_bigHighlight.png"));
    m_pageControl->setInactiveImage(Extend::noCacheImageNamed("public_pageCount_bigNormal.png"));
    m_pageControl->setHidesForSinglePage(true);
    // The dots only show position; tapping them does nothing.
    m_pageControl->setEnabled(false);
    m_pageControl->setNumberOfPages(0);
    m_pageControl->setCurrentPage(0);
    m_pageControl->raise();
}

LQFocusImageScrollView::~LQFocusImageScrollView() {
    // Clearing the scroll view's delegate keeps late scroll reports from reaching this destroyed
    // object.
    m_carousel->setDelegate(nullptr);
    m_autoScrollTimer.invalidate();
}

void LQFocusImageScrollView::setActivitys(const QStringList &activitys) {
    m_activitys = activitys;
    updatePageControl();
}

void LQFocusImageScrollView::updatePageControl() {
    const int n = int(m_activitys.size());
    // Each dot is 18 wide and the group ends 2 points before x 320. With 4 items the group is 72
    // wide at x 246.
    View::setFrame(m_pageControl, QRectF(320 - 18 * n - 2, height() - 30, 18 * n, 30));
    m_pageControl->setNumberOfPages(n);
    m_pageControl->setCurrentPage(0);
}

void LQFocusImageScrollView::reloadData() {
    // Old views are deleted later through guarded pointers, so any already gone are skipped.
    for (const auto &item : std::as_const(m_items))
        if (item) item->deleteLater();
    m_items.clear();
    const qreal w = 320, h = height();
    for (int i = 0; i < m_activitys.size(); ++i) {
        auto *image = new LQTouchImageView(QRectF(0, 0, width(), h));
        image->setContentMode(ContentMode::ScaleToFill);
        image->setUserInteractionEnabled(true);
        image->setDelegate(this);
        View::setTag(image, i);
        // Page i starts at x = i × 320, so 3 items give a content width of 960.
        m_carousel->addSubview(image, QRectF(i * w, 0, width(), h));
        image->show();
        const QString &url = m_activitys.at(i);
        // An empty address gets neither a picture nor a placeholder.
        if (!url.isEmpty())
            LQNetworking::setImageWithURLString(image, url, bundleImage("com_load_320x134.png"),
                                                LQImageAnimation::fade(0.6));
        m_items.append(image);
    }
    m_carousel->setContentSize(QSizeF(w * m_activitys.size(), h));
    // Rebuilding returns to the first page without calling currentItemChanged, so the timer is
    // left as it was.
    m_current = 0;
    m_carousel->setContentOffset(QPointF(0, 0));
}

void LQFocusImageScrollView::beginAutoScrollTimer() {
    m_autoScrollTimer.invalidate();
    // With 0 or 1 item nothing rotates, and any earlier timer stays stopped.
    if (m_activitys.size() >= 2) {
        m_nextIndex = 1;
        m_autoScrollTimer = Timer::scheduled(kRotationSeconds, true, this, [this] { autoScrollFocusImageViews(); });
    } else {
        m_nextIndex = 0;
    }
}

void LQFocusImageScrollView::updateAutoScrollTimer() {
    m_autoScrollTimer.invalidate();
    // The next target may be one past the last item; scrollToItemAtIndex wraps it. With 3 items,
    // from item 2 the next is 3, which becomes 0.
    m_nextIndex = m_current < m_activitys.size() ? m_current + 1 : 0;
    m_autoScrollTimer = Timer::scheduled(kRotationSeconds, true, this, [this] { autoScrollFocusImageViews(); });
}

void LQFocusImageScrollView::invalidateAutoScrollTimer() { m_autoScrollTimer.invalidate(); }

void LQFocusImageScrollView::autoScrollFocusImageViews() { scrollToItemAtIndex(m_nextIndex, true); }

void LQFocusImageScrollView::scrollToItemAtIndex(int index, bool animated) {
    const int count = int(m_activitys.size());
    if (count == 0) return;
    // Wrap: one step past the last item is the first.
    const int target = ((index % count) + count) % count;
    // The current index and dots change right away here, not when the animation ends.
    m_carousel->setContentOffset(QPointF(target * 320.0, 0), animated);
    if (target != m_current) {
        m_current = target;
        currentItemChanged();
    }
}

void LQFocusImageScrollView::currentItemChanged() {
    m_pageControl->setCurrentPage(m_current);
    updateAutoScrollTimer();
}

void LQFocusImageScrollView::scrollViewDidEndDecelerating(ScrollView *scrollView) {
    const int count = int(m_activitys.size());
    if (count == 0) return;
    // The offset is rounded to the nearest page and clamped. An offset of 500 gives 1.5625, which
    // rounds to 2, and an overscroll past the end stays on the last page.
    const int index = std::clamp(int(std::lround(scrollView->contentOffset().x() / 320.0)), 0, count - 1);
    if (index != m_current) {
        m_current = index;
        currentItemChanged();
    }
}

void LQFocusImageScrollView::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) {
    // A drag that stops without momentum has already settled, so it is handled as a finished
    // deceleration. Otherwise the deceleration's end reports later.
    if (!willDecelerate) scrollViewDidEndDecelerating(scrollView);
}

void LQFocusImageScrollView::imageViewWasTapped(LQTouchImageView *view) {
    // The view's tag, set in reloadData, is its item index.
    if (auto *delegate = m_delegate.get()) delegate->selectFocusImageItemAtIndex(View::tag(view));
}

// ---- LanQiBottomAdView

LanQiBottomAdView::LanQiBottomAdView(const QRectF &frame, const QString &image, QWidget *parent)
    : QWidget(parent), m_address(image) {
    View::setFrame(this, frame);
    m_image = new ImageView(this);
    View::setFrame(m_image, QRectF(0, 0, 320, 46));
    m_image->setContentMode(ContentMode::ScaleToFill);
    // The picture always loads from the given address, with a bundled placeholder shown until it
    // arrives.
    LQNetworking::setImageWithURLString(m_image, image, Bundle::imageNamed("com_load_320x46").toImage(),
                                        LQImageAnimation::fade(0.6));
    // The control covers the picture as its tap area. The close button, added after it, lies above
    // it at the right.
    m_eventControl = new Control(this);
    View::setFrame(m_eventControl, QRectF(0, 0, 320, 46));
    m_btnOff = new Button(this);
    m_btnOff->setBackgroundImage(Extend::noCacheImageNamed("btn_off_normal.png"), ControlState::Normal);
    m_btnOff->setBackgroundImage(Extend::noCacheImageNamed("btn_off_selected.png"), ControlState::Highlighted);
    View::setFrame(m_btnOff, QRectF(285, 10, 25, 25));
}

LanQi_HomeAdTableCell::LanQi_HomeAdTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // The row is 56 high, and the 46-high picture sits between 5-point margins.
    View::setFrame(this, QRectF(0, 0, 320, 56));
    m_image = new ImageView(contentView());
    m_image->setContentMode(ContentMode::ScaleToFill);
    View::setFrame(m_image, QRectF(0, 5, 320, 46));
    m_image->show();
    setSelectionStyle(SelectionStyle::None);
}
