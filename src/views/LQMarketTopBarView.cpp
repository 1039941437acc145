/*
 * Builds a tab strip around an LQUIScrollView and acts as that scroller's data source and scroll
 * delegate. The expected order is: construct, call setPageItemsNumber to size the tabs, then call
 * setViewDate, which clears old pages and reloads; after that scrollView(...) builds or recycles a
 * Button for each page. The selection is m_selectIndex, which is 1-based and equal to the button's
 * tag, with 0 meaning no selection yet. A tap goes through scrollEveryViewButton, which moves the
 * marker, logs analytics and tells the delegate. scrollViewDidScroll tracks the nearest page and
 * asks the scroller to shift its pages.
 */
#include "views/LQMarketTopBarView.h"

#include <QPainter>

#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr qreal kMarkerWidth = 35;
constexpr qreal kMarkerHeight = 2;
const QColor kStripGray(247, 247, 247);
}  // namespace

LQMarketTopBarView::LQMarketTopBarView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    View::setBackgroundColor(this, kStripGray);
    createClassScrollViewIfNo();
}

void LQMarketTopBarView::createClassScrollViewIfNo() {
    if (m_classScrollView) return;
    // Inset by 1 point at each side; setPageItemsNumber later replaces this frame.
    m_classScrollView = new LQUIScrollView(QRectF(1, 0, width() - 2, height()), this);
    m_classScrollView->setObjectName(QStringLiteral("classScrollView"));
    m_classScrollView->setScrollPageType(2);
    m_classScrollView->setAlwaysBounceVertical(false);
    m_classScrollView->setAlwaysBounceHorizontal(true);
    m_classScrollView->setShowsHorizontalScrollIndicator(false);
    m_classScrollView->setShowsVerticalScrollIndicator(false);
    m_classScrollView->setDelegate(this);
    m_classScrollView->setDataSource(this);
    m_classScrollView->show();
}

void LQMarketTopBarView::setViewType(int type) {
    m_viewType = type;
    update();
}

void LQMarketTopBarView::setPageItemsNumber(int count) {
    // Clamped to at least 1, so the division and modulo below never divide by zero.
    m_pageItemsNumber = qMax(1, count);
    const qreal w = width();
    m_everyWidth = w / m_pageItemsNumber;
    // The points the tabs cannot share go half to each end.
    const int rest = int(w) % m_pageItemsNumber;
    View::setFrame(m_classScrollView, QRectF(rest / 2.0, 0, w - rest, height()));
    // Pages are 2 points shorter than the strip, which matches the marker's height.
    m_classScrollView->setPageViewSize(QSizeF(m_everyWidth, height() - 2));
    m_classScrollView->setPadding(0);
}

void LQMarketTopBarView::setViewDate(const QStringList &titles) {
    QList<LQMarketTopBarItem> items;
    for (const QString &title : titles) items.append(title);
    setViewDate(items);
}

void LQMarketTopBarView::setViewDate(const QList<LQMarketTopBarItem> &items) {
    m_dataArray = items;
    m_pageNumber = int(items.size());
    // Scrolling is turned off when every tab fits within one strip width.
    if (m_pageNumber <= m_pageItemsNumber) m_classScrollView->setScrollEnabled(false);
    m_currentPageIndex = 0;
    // Removes the built tabs and the marker, which are all children of the scroller, but skips
    // children marked lanqi_fixed. deleteLater defers their destruction until control returns to
    // the event loop.
    for (QWidget *child : View::subviews(m_classScrollView)) {
        if (child->property("lanqi_fixed").toBool()) continue;  // the scroller's own indicators
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    // The marker was among the removed children; clearing the pointer makes
    // createSelectImageViewIfNo build a new one.
    m_selectImageView = nullptr;
    m_classScrollView->repeatRefreshScrollView();
    m_classScrollView->setPageNumber(m_pageNumber);
    m_classScrollView->setCurrentPageIndex(0);
    m_classScrollView->setScrollViewAttribute();
    m_classScrollView->reloadData();
}

QRectF LQMarketTopBarView::markerFrame(int index) const {
    // Example: everyWidth 80 and index 2 give x = 160 + 22.5 = 182.5, at height − 2, with a 35 x 2
    // size.
    return QRectF(m_everyWidth * index + (m_everyWidth - kMarkerWidth) / 2, height() - kMarkerHeight, kMarkerWidth,
                  kMarkerHeight);
}

QWidget *LQMarketTopBarView::scrollView(LQUIScrollView *scrollView, int pageIndex) {
    // A recycled page is reused only if it is a Button; otherwise a new one is built.
    auto *button = qobject_cast<Button *>(scrollView->dequeueReusablePage());
    if (button) {
        // Selection follows the position, not the recycled button: the selected tab scrolled out and
        // back in keeps its look, and no other tab inherits it.
        button->setSelected(false);
        if (m_selectIndex == pageIndex + 1) {
            button->setSelected(true);
            m_selectButton = button;
        }
    } else {
        button = new Button(Button::Type::Custom);
        View::setFrame(button, QRectF(0, 0, scrollView->width(), scrollView->height()));
        button->setBackgroundColor(kStripGray);
        button->titleLabel()->setFont(Fonts::system(12));
        button->setTitleColor(QColor(129, 129, 129), ControlState::Normal);
        button->setTitleColor(QColor(237, 13, 87), ControlState::Selected);
        button->setTitleEdgeInsets(QMarginsF(0, 8, 0, 0));
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *sender, const TouchEvent &) {
                              scrollEveryViewButton(qobject_cast<Button *>(sender));
                          });
        // When page 0 is built for the first time with nothing selected, it is selected and
        // m_selectIndex becomes 1, so the first tab starts selected.
        if (pageIndex == 0 && m_selectIndex == 0) {
            button->setSelected(true);
            m_selectButton = button;
            m_selectIndex = 1;
            createSelectImageViewIfNo(markerFrame(0));
        } else if (m_selectIndex == pageIndex + 1) {
            button->setSelected(true);
            m_selectButton = button;
            createSelectImageViewIfNo(markerFrame(pageIndex));
        }
    }
    // The variant chooses the title: a mall element's name, or the string itself.
    const LQMarketTopBarItem &item = m_dataArray.at(pageIndex);
    if (const auto *mall = std::get_if<LQ_MallNewData>(&item))
        button->setTitle(mall->name());
    else
        button->setTitle(std::get<QString>(item));
    // The 1-based position matches m_selectIndex and is read back by scrollEveryViewButton and
    // reRefreshSelectButton.
    View::setTag(button, pageIndex + 1);
    return button;
}

void LQMarketTopBarView::createSelectImageViewIfNo(const QRectF &frame) {
    // An existing marker is moved, not rebuilt.
    if (m_selectImageView) {
        View::setFrame(m_selectImageView, frame);
        return;
    }
    m_selectImageView = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentSelected")));
    m_selectImageView->setObjectName(QStringLiteral("selectImageView"));
    m_classScrollView->addSubview(m_selectImageView, frame);
    m_selectImageView->show();
    m_selectImageView->raise();
}

void LQMarketTopBarView::scrollEveryViewButton(Button *button) {
    // Tapping the tab that is already selected does nothing: no analytics and no delegate call.
    if (!button || button->isSelected()) return;
    if (m_selectButton) m_selectButton->setSelected(false);
    button->setSelected(true);
    m_selectButton = button;
    m_selectIndex = View::tag(button);
    statisticsButton(m_selectIndex);
    reRefreshSelectImageView(m_selectIndex - 1);
    // The delegate gets the 0-based position.
    if (auto *delegate = m_delegate.get()) delegate->changeCatagoryEvent(m_selectIndex - 1);
}

void LQMarketTopBarView::statisticsButton(int tag) {
    // The names follow the mall's category order whoever owns the strip.
    static const char *const names[] = {"recommend_click", "skincare_click", "makeup_click", "fragrance_click",
                                        "nurse_click",     "man_click",      "maternalandchild_click"};
    // Tags outside 1 to 7 are not logged. Example: tag 3 logs names[2].
    if (tag < 1 || tag > 7) return;
    Analytics::current().endPage(QLatin1String(names[tag - 1]));
}

void LQMarketTopBarView::reRefreshSelectImageView(int index) {
    if (!m_selectImageView) return;
    ImageView *marker = m_selectImageView;
    const QRectF target = markerFrame(index);
    ViewAnimation::Options options;
    options.curve = AnimationCurve::EaseIn;
    // The marker slides over 0.2 seconds with ease-in; the selected button changed without
    // animation.
    ViewAnimation::animate(
        0.2, [marker, target](ViewAnimation::Changes &c) { c.setFrame(marker, target); }, {}, options);
}

void LQMarketTopBarView::reRefreshSelectButton(int index) {
    if (m_selectButton) m_selectButton->setSelected(false);
    // The lookup is by tag. When that tab is not built, only m_selectIndex changes, and
    // scrollView(...) applies the selected look when the page is built.
    auto *button = qobject_cast<Button *>(View::viewWithTag(m_classScrollView, index + 1));
    if (button) {
        button->setSelected(true);
        m_selectButton = button;
        m_selectIndex = View::tag(button);
    } else {
        m_selectButton = nullptr;
        m_selectIndex = index + 1;
    }
}

Button *LQMarketTopBarView::tabButton(int index) const {
    if (index < 0) return nullptr;
    const auto pages = m_classScrollView->pageViews();
    // Positions past the built pages give null.
    return index < pages.size() ? qobject_cast<Button *>(pages.at(index).data()) : nullptr;
}

void LQMarketTopBarView::scrollViewDidScroll(ScrollView *scrollView) {
    const qreal x = scrollView->contentOffset().x();
    // Ignores offsets below 0 or past the last full page. Example: 7 tabs, 4 per strip and width
    // 80 give a limit of 240.
    if (x > (m_pageNumber - m_pageItemsNumber) * m_everyWidth || x < 0) return;
    const qreal w = m_everyWidth;
    if (w <= 0) return;
    // Rounds to the nearest tab: offset 50 with width 80 gives int(90 / 80) = 1.
    const int page = int((x + w / 2) / w);
    if (page == m_currentPageIndex) return;
    const int old = m_currentPageIndex;
    m_currentPageIndex = page;
    // Passes 2 when moving forward and 1 when moving back; the flag is set on landing at page 1
    // going forward or at page m_pageNumber − 2 going back.
    if (page > old)
        m_classScrollView->MoverScrollView(2, page == 1, page);
    else
        m_classScrollView->MoverScrollView(1, page == m_pageNumber - 2, page);
}

void LQMarketTopBarView::paintEvent(QPaintEvent *) {
    // Only view type 1 draws the bottom hairline.
    if (m_viewType != 1) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(222, 222, 222), 1));
    // Half a point up so the whole line lands inside the strip.
    const qreal y = height() - 0.5;
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}
