/*
 * Builds the tab strip that sits over the filter panels, and the panel base that holds the filter
 * data. Each FilterTabImageAndTitleView lays out a title with an optional small picture and
 * reports a tap by its index to FilterTitleTabBar. The bar slides its marker and passes the old
 * and new index to its delegate. BaseFilterTabController is that delegate: it switches the
 * selected page, fits the page to the panel and restyles the two tabs. setUpWithFilterData runs a
 * fixed order: store the data and ids, read the default tab, create the grey title view, then
 * build the bar at that view's size.
 */
#include "shell/views/FilterTabs.h"

#include "platform/Fonts.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

namespace {

const QColor kPink = Color::rgb(237, 20, 91);
const QColor kMidGrey = Color::rgb(138, 138, 138);
const QColor kLightGrey = Color::rgb(245, 245, 245);
const QColor kLineGrey = Color::rgb(217, 217, 217);
// Width of the selection marker, which markerFrame centres under each tab.
constexpr qreal kMarkerWidth = 35;

// Whitespace-only image names count as blank, so a name of spaces gives a plain tab.
bool blank(const QString &text) { return text.trimmed().isEmpty(); }

}  // namespace

// ---- FilterTabImageAndTitleView

FilterTabImageAndTitleView::FilterTabImageAndTitleView(const QRectF &frame, const QString &imageStr,
                                                       const QSizeF &imageSize, const QString &titleStr,
                                                       const QFont &titleFont, qreal spaceWidth, int index,
                                                       QWidget *parent)
    : QWidget(parent), m_imageName(imageStr), m_imageSize(imageSize), m_index(index), m_separateWidth(spaceWidth) {
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::clear());
    setTitleLabel(titleStr, imageStr, imageSize, titleFont);
    // Runs last, once the frame and the title are in place.
    addCustomTapGestureRecognizer();
}

void FilterTabImageAndTitleView::responseClicked() {
    // The delegate is weak; with none set, a tap is dropped.
    if (auto *delegate = m_delegate.get()) delegate->itemClickedWithIndex(m_index);
}

void FilterTabImageAndTitleView::addCustomTapGestureRecognizer() {
    // The recognizer is made only once. Later add and remove calls only flip m_tapAttached, which
    // the lambda checks, so recognizers never stack.
    if (!m_tapRecognizer) m_tapRecognizer = new TapGestureRecognizer(this, [this](GestureRecognizer *) {
        if (m_tapAttached) responseClicked();
    });
    m_tapAttached = true;
}

void FilterTabImageAndTitleView::removeCustomTapGestureRecognizer() { m_tapAttached = false; }

// Example: W=100, H=40, a 30x18 title, a 5x5 picture and g=3. Since 30+5+3 < 100, x=(100-38)/2=31,
// so the title spans 31–61 and the picture sits at x=64, y=17.5. When the sum reaches W, the title
// shrinks to W-a-g and the picture is pinned to the right edge. Without a picture, the title spans
// the full width.
void FilterTabImageAndTitleView::setTitleLabel(const QString &title, const QString &imageName,
                                               const QSizeF &imageSize, const std::optional<QFont> &font) {
    const QFont textFont = font.value_or(Fonts::system(15));
    const qreal W = width(), H = height();
    const QSizeF text = TextMeasure::sizeWithFont(title, textFont);
    const qreal w = text.width(), h = text.height();
    const qreal a = imageSize.width(), b = imageSize.height(), g = m_separateWidth;
    // An empty name skips the lookup. A name that loads no pixmap is treated like no picture.
    const QPixmap image = imageName.isEmpty() ? QPixmap() : Bundle::imageNamed(imageName);
    const bool withImage = !image.isNull();

    QRectF titleFrame(0, (H - h) / 2, W, h);
    QRectF imageFrame;
    if (withImage && w + a + g >= W) {
        titleFrame = QRectF(0, (H - h) / 2, W - a - g, h);
        imageFrame = QRectF(W - g - a, (H - b) / 2, a, b);
    } else if (withImage) {
        const qreal x = (W - a - g - w) / 2;
        titleFrame = QRectF(x, (H - h) / 2, w, h);
        imageFrame = QRectF(x + w + g, (H - b) / 2, a, b);
    }

    // Each call replaces both children. On the first call both pointers are null, so the deletes
    // do nothing.
    delete m_imageView;
    delete m_titleLabel;
    auto *label = new Label(this);
    View::setFrame(label, titleFrame);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    label->setFont(textFont);
    label->setText(title);
    // Black with a picture, grey without; the setTabSeleted overloads then recolour the label.
    label->setTextColor(withImage ? Color::black() : Color::gray());
    // Both children let mouse events through, so a press lands on this view and its tap
    // recognizer.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    m_titleLabel = label;
    if (withImage) {
        auto *view = new ImageView(image, this);
        View::setFrame(view, imageFrame);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->show();
        m_imageView = view;
    }
}

// Keeps the current font and text but drops the picture. With no label yet, the title becomes
// empty.
void FilterTabImageAndTitleView::setTabSeleted(bool selected) {
    const QFont font = m_titleLabel ? m_titleLabel->font() : Fonts::system(15);
    const QString title = m_titleLabel ? m_titleLabel->text() : QString();
    setTitleLabel(title, QString(), QSizeF(), font);
    // Cannot be null here, because setTitleLabel has just created the label.
    m_titleLabel->setTextColor(selected ? kPink : kMidGrey);
}

// The picture is always laid out at 5x5, whatever size the tab was built with.
void FilterTabImageAndTitleView::setTabSeleted(bool selected, const QString &imageName) {
    const QFont font = m_titleLabel ? m_titleLabel->font() : Fonts::system(15);
    const QString title = m_titleLabel ? m_titleLabel->text() : QString();
    setTitleLabel(title, imageName, QSizeF(5, 5), font);
    m_titleLabel->setTextColor(selected ? kPink : Color::black());
}

// ---- FilterTitleTabBar

FilterTitleTabBar::FilterTitleTabBar(const QRectF &frame, const QStringList &titles, int selectedIndex,
                                     QWidget *parent)
    : FilterTitleTabBar(frame, titles, QStringList(titles.size(), QStringLiteral("filter_seleted_black")),
                        selectedIndex, parent) {}

FilterTitleTabBar::FilterTitleTabBar(const QRectF &frame, const QStringList &titles, const QStringList &titleImages,
                                     int selectedIndex, QWidget *parent)
    : QWidget(parent) {
    View::setFrame(this, frame);
    const qreal W = frame.width(), H = frame.height();
    const int n = int(titles.size());
    auto *line = new QWidget(this);
    View::setFrame(line, QRectF(0, H - 1, W, 1));
    View::setBackgroundColor(line, kLineGrey);
    // n+1 is above every valid index, so the first tap always passes the repeat check in
    // itemClickedWithIndex.
    m_lastSelectedIndex = n + 1;
    m_barWidth = W;
    m_itemCount = n;
    for (int i = 0; i < n; ++i) {
        // value() returns an empty string past the end, so a shorter or empty image list gives
        // plain tabs.
        const QString name = titleImages.value(i);
        const QString imageName = blank(name) ? QString() : name;
        // Each tab gets an equal share of the width and leaves one pixel top and bottom clear for
        // the line. Example: W=300 and n=3 give tabs at x=0, 100 and 200, each 100 wide.
        auto *item = new FilterTabImageAndTitleView(QRectF(i * W / n, 1, W / n, H - 2), imageName, QSizeF(5, 5),
                                                    titles.at(i), Fonts::system(14), 3, i, this);
        item->setFilterTabImageAndTitleViewDelegate(this);
        m_itemViews << item;
        // Only the initial tab is styled here; the others keep the grey that setTitleLabel gives
        // plain tabs.
        if (i == selectedIndex) {
            if (imageName.isEmpty())
                item->setTabSeleted(true);
            else
                item->setTabSeleted(true, imageName);
        }
    }
    // With no titles, the guard in setSelectedTabFrameByIndex leaves the bar without a marker.
    setSelectedTabFrameByIndex(selectedIndex, n);
}

// Example: W=300, count=3 and index=1 give tab=100 and x=100+(100-35)/2=132.5. The marker is 35x2
// and sits on the bottom two pixels.
QRectF FilterTitleTabBar::markerFrame(int index, int count) const {
    const qreal W = width(), H = height();
    const qreal tab = W / count;
    return QRectF(index * tab + (tab - kMarkerWidth) / 2, H - 2, kMarkerWidth, 2);
}

void FilterTitleTabBar::setSelectedTabFrameByIndex(int index, int tabCount) {
    if (tabCount <= 0) return;
    // The marker is created once and raised each time, so it stays above the tab views.
    if (!m_seletedTab) {
        m_seletedTab = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentSelected")), this);
        m_seletedTab->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    View::setFrame(m_seletedTab, markerFrame(index, tabCount));
    m_seletedTab->show();
    m_seletedTab->raise();
}

void FilterTitleTabBar::setTabSeleted(int index, int tabsCount) {
    if (tabsCount <= 0) return;
    // With no marker yet, it is placed without animation.
    if (!m_seletedTab) {
        setSelectedTabFrameByIndex(index, tabsCount);
        return;
    }
    const QRectF target = markerFrame(index, tabsCount);
    // The guarded pointer keeps the 0.1 s animation from touching a marker deleted before it runs.
    QPointer<ImageView> marker(m_seletedTab);
    ViewAnimation::animate(0.1, [marker, target](ViewAnimation::Changes &changes) {
        if (marker) changes.setFrame(marker, target);
    });
}

void FilterTitleTabBar::setTabSeleted(int index) {
    if (!m_itemViews.isEmpty()) setTabSeleted(index, int(m_itemViews.size()));
}

void FilterTitleTabBar::itemClickedWithIndex(int index) {
    if (index == m_lastSelectedIndex) return;
    // Before the first tap no tab was ever reported: the change is told as coming from the first.
    if (m_lastSelectedIndex > m_itemCount) m_lastSelectedIndex = 0;
    // The marker moves first. m_lastSelectedIndex is updated only after the delegate call, so the
    // delegate receives the previous index.
    setTabSeleted(index);
    if (auto *delegate = m_delegate.get()) delegate->changeSeletedTabBarFrom(m_lastSelectedIndex, index);
    m_lastSelectedIndex = index;
}

// ---- CustomTabBarController

CustomTabBarController::CustomTabBarController(const QRectF &frame, QWidget *parent) : TabBarController(parent) {
    View::setFrame(this, frame);
}

void CustomTabBarController::startLoading() {
    YKProgressHUD::showHUDAddedTo(this, true, QStringLiteral("加载中..."));
}

void CustomTabBarController::stopLoading() {
    // Calls hideHUDForView until it returns false.
    while (YKProgressHUD::hideHUDForView(this, true)) {
    }
}

// ---- BaseFilterTabController

BaseFilterTabController::BaseFilterTabController(const QRectF &frame, QWidget *parent)
    : CustomTabBarController(frame, parent) {
    hidesTabBar(true, false);
}

void BaseFilterTabController::setUpWithFilterData(const QJsonObject &filterData, const QString &brandID,
                                                  const QString &categoryID, const QString &functionID,
                                                  bool isShowCategoryTwoLevel) {
    setFilterData(filterData);
    m_brandID = brandID;
    m_categoryID = categoryID;
    m_functionID = functionID;
    m_isCategoryShowTwoLevel = isShowCategoryTwoLevel;
    // getDefatultSeletedIndex is virtual and is read before the bar exists, so a subclass's
    // starting tab reaches the bar's constructor.
    m_selectedTabIndex = getDefatultSeletedIndex();
    createTabBar();
    initTabController();
}

void BaseFilterTabController::setUpWithFilterData(const QJsonObject &filterData, const QString &brandID,
                                                  const QString &categoryID, const QString &functionID,
                                                  const QString &priceID, bool isShowCategoryTwoLevel) {
    setUpWithFilterData(filterData, brandID, categoryID, functionID, isShowCategoryTwoLevel);
    // Set after the whole setup, so the setup steps still see the previous price id.
    m_priceID = priceID;
}

void BaseFilterTabController::setFilterData(const QJsonObject &filterData) {
    m_filterData = filterData;
    // A missing key yields an empty array, and initTabItemEntities then leaves out that tab.
    m_categories = filterData.value(QStringLiteral("categories")).toArray();
    m_functions = filterData.value(QStringLiteral("functions")).toArray();
    m_brands = filterData.value(QStringLiteral("brands")).toArray();
}

void BaseFilterTabController::createTabBar() {
    auto *titleView = new QWidget(this);
    View::setFrame(titleView, QRectF(0, 0, width(), 40));
    View::setBackgroundColor(titleView, kLightGrey);
    titleView->show();
    m_filterTitleView = titleView;
}

void BaseFilterTabController::initTabController() {
    // The bar is parented to the controller but sized from the title view at origin 0,0, so it
    // covers that strip. Without the view it falls back to the full width and a height of 40.
    const QRectF bounds = m_filterTitleView ? QRectF(QPointF(0, 0), View::frame(m_filterTitleView).size())
                                            : QRectF(0, 0, width(), 40);
    auto *bar = new FilterTitleTabBar(bounds,
                                      {QStringLiteral("品牌"), QStringLiteral("分类"), QStringLiteral("功效")},
                                      QStringList(), m_selectedTabIndex, this);
    bar->setFilterTitleTabBarDelegate(this);
    View::setBackgroundColor(bar, kLightGrey);
    bar->show();
    bar->raise();
    m_filterTabBar = bar;
}

void BaseFilterTabController::initTabItemEntities() {
    // Old entities are deleted first, so repeated calls do not pile up. The order depends on which
    // arrays have entries: with no brands, categories come first. tabIndex stays 0 on all of them.
    qDeleteAll(m_tabItems);
    m_tabItems.clear();
    auto add = [this](const QString &title, const QString &value, const QString &id) {
        auto *item = new TabItemEntity(this);
        item->displayName = title;
        item->itemValue = value;
        item->selectedID = id;
        m_tabItems << item;
    };
    if (!m_brands.isEmpty()) add(QStringLiteral("品牌"), QStringLiteral("brands"), m_brandID);
    if (!m_categories.isEmpty()) add(QStringLiteral("分类"), QStringLiteral("categories"), m_categoryID);
    if (!m_functions.isEmpty()) add(QStringLiteral("功效"), QStringLiteral("functions"), m_functionID);
}

void BaseFilterTabController::changeSeletedTabBarFrom(int from, int to) {
    setSelectedIndex(to);
    layoutSelectedPage();
    if (!m_filterTabBar) return;
    const QList<FilterTabImageAndTitleView *> &tabs = m_filterTabBar->itemViews();
    // The range checks skip indices that match no tab view.
    if (from >= 0 && from < tabs.size()) tabs.at(from)->setTabSeleted(false);
    if (to >= 0 && to < tabs.size()) tabs.at(to)->setTabSeleted(true);
}

void BaseFilterTabController::showEvent(QShowEvent *event) {
    CustomTabBarController::showEvent(event);
    layoutSelectedPage();
}

void BaseFilterTabController::layoutSelectedPage() {
    if (ViewController *page = selectedViewController()) {
        // Calling view() loads the page before its geometry is set over the transition view's
        // area.
        page->view();
        page->setGeometry(transitionView()->rect());
    }
    if (m_filterTitleView) m_filterTitleView->raise();
    if (m_filterTabBar) m_filterTabBar->raise();
}

void BaseFilterTabController::resizeEvent(QResizeEvent *event) {
    CustomTabBarController::resizeEvent(event);
    layoutSelectedPage();
    // The strip stays over the pages, whose tables start below it.
    if (m_filterTitleView) m_filterTitleView->raise();
    if (m_filterTabBar) m_filterTabBar->raise();
}
