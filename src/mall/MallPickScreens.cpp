/*
 * Two screens pushed from the mall home. The flagship store list shows one numbered banner row per
 * store in m_dataArray and routes a selected row through LQHelper. The picks screen reads the mall
 * home data and shows top category m_pageIndex, counted from 1: showCategory loads that category's
 * picks, works out the row layout and footer, and reloads the table, while the footer button, or a
 * cell's refreshCurrentView, moves on to the next category. Both the data object and the page
 * index must be set before viewDidLoad, which reads them.
 */
#include "mall/MallPickScreens.h"

#include "api/LQNetworkingImageView.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"

// ---- LanQiBrandShopListViewController

LanQiBrandShopListViewController::LanQiBrandShopListViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiBrandShopListViewController"));
}

void LanQiBrandShopListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("品牌旗舰店推荐"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonBack")), this, [this] { backsNextControllerEvent(); }));
    m_shopListTableView = new TableView(TableView::Style::Plain, view());
    m_shopListTableView->setObjectName(QStringLiteral("shopListTableView"));
    View::setFrame(m_shopListTableView, QRectF(0, 0, view()->width(), VedUrEroVuzoziva::screenHeight() - 112));
    m_shopListTableView->setBackgroundColor(Color::whiteColor());
    m_shopListTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_shopListTableView->setDataSource(this);
    m_shopListTableView->setDelegate(this);
    m_shopListTableView->show();
    openSwipeRightRecognizer();
}

void LanQiBrandShopListViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

TableViewCell *LanQiBrandShopListViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                       const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("ticketCellIdentifier");
    // Only this method fills this identifier, so a dequeued cell is always an LQBrandShopListCell;
    // value() yields an empty item for a row past the list.
    auto *cell = static_cast<LQBrandShopListCell *>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new LQBrandShopListCell(TableViewCell::Style::Subtitle, identifier);
    cell->numberLabel()->setText(QString::number(indexPath.row + 1));
    LQNetworking::setImageWithURLString(cell->brandShopImageView(), m_dataArray.value(indexPath.row).img(),
                                        LQImageAnimation::fade(0.6));
    return cell;
}

void LanQiBrandShopListViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // A row outside the list is ignored.
    if (indexPath.row < m_dataArray.size()) LQHelper::judgmentDataTypePushViewController(m_dataArray.at(indexPath.row), this);
}

// ---- LanQiRecommendDetailViewController

LanQiRecommendDetailViewController::LanQiRecommendDetailViewController(QWidget *parent)
    : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiRecommendDetailViewController"));
}

// Row 0 holds picks 0 and 1, row 1 pick 2 alone, and each later row two more. Traced: 0 picks give
// 0 rows, 1 or 2 give 1, 3 gives 2, 4 and 5 give 3, 6 gives 4.
int LanQiRecommendDetailViewController::dataRowFor(int n) {
    if (n <= 0) return 0;
    if (n <= 2) return 1;
    return n / 2 + 1;
}

// Only 2 picks, or an odd count of 3 or more, fill the last row: 5 picks end with picks 3 and 4, 4
// picks with pick 3 alone. For 3 picks the last row is the large one, which ignores this value.
int LanQiRecommendDetailViewController::lastRowNumberFor(int n) {
    if (n == 2 || (n >= 3 && n % 2 == 1)) return 2;
    return 1;
}

void LanQiRecommendDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(
        UIBarButtonItem_Additionals::backbarButtonItemWithTarget(this, [this] { backsNextControllerEvent(); }));
    // The top category count is taken once, here; a later setMallHomeDataObject does not change
    // it.
    m_arrayLenth = int(m_mallHomeDataObject.mall_top_category().size());
    m_recommendDetailTableView = new TableView(TableView::Style::Plain, view());
    m_recommendDetailTableView->setObjectName(QStringLiteral("recommendDetailTableView"));
    View::setFrame(m_recommendDetailTableView,
                   QRectF(0, 10, view()->width(), VedUrEroVuzoziva::screenHeight() - 132));
    m_recommendDetailTableView->setBackgroundColor(Color::whiteColor());
    m_recommendDetailTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_recommendDetailTableView->setDataSource(this);
    m_recommendDetailTableView->setDelegate(this);
    m_recommendDetailTableView->show();
    openSwipeRightRecognizer();
    showCategory();
}

void LanQiRecommendDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Every appearance, including a return from a pushed screen, brings the list back to its top
    // with animation.
    m_recommendDetailTableView->setContentOffset(QPointF(0, 0), true);
}

// m_pageIndex counts from 1, so the category is top[m_pageIndex - 1], an empty item if that is
// outside the list. A next category name exists only when an entry sits at index m_pageIndex: with
// 3 categories, page 3 has none. The row counts must be set before setFooter and the reload, which
// read them.
void LanQiRecommendDetailViewController::showCategory() {
    const QList<LQ_MallNewData> top = m_mallHomeDataObject.mall_top_category();
    const LQ_MallNewData category = top.value(m_pageIndex - 1);
    if (m_pageIndex == m_arrayLenth || m_pageIndex >= top.size())
        m_nextCatagoryString.reset();
    else
        m_nextCatagoryString = top.at(m_pageIndex).name() + QStringLiteral("推荐");
    setTitle(QStringLiteral("小琪%1推荐").arg(category.name()));
    m_recommendDetaArray = m_mallHomeDataObject.catagortyGuideRecommend(category.label());
    const int n = int(m_recommendDetaArray.size());
    m_dataRow = dataRowFor(n);
    m_lastRowNumber = lastRowNumberFor(n);
    setFooter();
    m_recommendDetailTableView->reloadData();
}

// A footer appears only when the picks are none or the last row is full, and a next category
// exists; with 4 picks the last row holds one and no footer is set. Each call builds a new footer
// widget for the table, and passing null removes any footer.
void LanQiRecommendDetailViewController::setFooter() {
    const bool full = m_recommendDetaArray.isEmpty() || m_lastRowNumber == 2;
    if (!full || !m_nextCatagoryString) {
        m_recommendDetailTableView->setTableFooterView(nullptr);
        return;
    }
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("nextCategoryFoot"));
    View::setFrame(foot, QRectF(0, 0, 320, 60));
    auto *button = new Button(Button::Type::Custom, foot);
    button->setObjectName(QStringLiteral("nextCategoryButton"));
    View::setFrame(button, QRectF(10, 5, 300, 50));
    button->setBackgroundColor(Color::rgb(238, 81, 19));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_nextRecommend")));
    button->setTitle(*m_nextCatagoryString);
    button->titleLabel()->setFont(Fonts::system(14));
    button->setTitleEdgeInsets(QMarginsF(-5, 0, 0, 0));
    // Pressing it runs the same step as a cell's refreshCurrentView.
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { changeClassButtonEvent(); });
    m_recommendDetailTableView->setTableFooterView(foot);
}

// The index goes up even past the last category, and then nothing is redrawn. Example: with 3
// categories on page 3 it becomes 4, and 3 >= 3 returns.
void LanQiRecommendDetailViewController::changeClassButtonEvent() {
    ++m_pageIndex;
    if (m_pageIndex - 1 >= m_arrayLenth) return;
    // A new category starts at its top: the old offset would cut its big pick or show white.
    showCategory();
    m_recommendDetailTableView->setContentOffset(QPointF(0, 0));
}

void LanQiRecommendDetailViewController::refreshCurrentView(QObject *) { changeClassButtonEvent(); }

void LanQiRecommendDetailViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

TableViewCell *LanQiRecommendDetailViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                         const IndexPath &indexPath) {
    const int row = indexPath.row;
    // Row 1 has its own identifier so the single large image cell and the two-pick cells never
    // swap on reuse. Its image carries tag 2, which both finds it again in a reused cell and names
    // pick 2 for imageViewStoppedTracking.
    if (row == 1) {
        const QString identifier = QStringLiteral("CellIdentifier");
        TableViewCell *cell = tableView->dequeueReusableCell(identifier);
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Subtitle, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        auto *image = qobject_cast<LQTouchImageView *>(View::viewWithTag(cell->contentView(), 2));
        if (!image) {
            image = new LQTouchImageView(QRectF(10, 5, 300, 300), cell->contentView());
            View::setTag(image, 2);
            image->setContentMode(ContentMode::ScaleToFill);
            image->setDelegate(this);
            image->show();
        }
        LQNetworking::setImageWithURLString(image, m_recommendDetaArray.value(2).img());
        return cell;
    }
    // Row 0 starts at pick 0, any row r after the large row at 2r - 1, and the last row takes
    // m_lastRowNumber picks. Example: 6 picks give 4 rows, and row 3 takes pick 5 alone.
    const int start = row == 0 ? 0 : 2 * row - 1;
    const int length = row == m_dataRow - 1 ? m_lastRowNumber : 2;
    const QList<LQ_MallNewData> picks = m_recommendDetaArray.mid(start, length);
    const QString identifier = QStringLiteral("otherCellIdentifier");
    auto *cell = static_cast<LQRecommendDetailCell *>(tableView->dequeueReusableCell(identifier));
    // Cells get the next category name, or an empty title when there is none.
    const QString title = m_nextCatagoryString.value_or(QString());
    if (!cell) {
        cell = new LQRecommendDetailCell(TableViewCell::Style::Subtitle, identifier);
        cell->setDelegate(this);
        View::setTag(cell, row);
        cell->setChangeTitle(title);
        cell->createGoodsEveryView(picks);
    } else {
        cell->setChangeTitle(title);
        // The tiles stay the row's own; the next-category button goes with the rest.
        for (QWidget *child : View::subviews(cell->contentView())) {
            if (cell->tiles().contains(static_cast<LQTouchImageView *>(child)))
                child->setParent(nullptr);
            else
                child->deleteLater();
        }
        cell->setRefreshButton(nullptr);
        // The row goes into the cell's tag on both paths, so the tag always matches the row now
        // shown.
        View::setTag(cell, row);
        cell->setGoodsViewData(picks);
    }
    return cell;
}

// Indexes outside the picks are ignored; a tile's index and the large image's tag both land here.
void LanQiRecommendDetailViewController::route(int index) {
    if (index >= 0 && index < m_recommendDetaArray.size())
        LQHelper::judgmentDataTypePushViewController(m_recommendDetaArray.at(index), this);
}

void LanQiRecommendDetailViewController::pushRecommendGoodsDetail(int index) { route(index); }

void LanQiRecommendDetailViewController::imageViewStoppedTracking(LQTouchImageView *view) {
    // A touch the list took away for its drag is no tap on the pick.
    if (view->touchWasTakenAway()) return;
    route(View::tag(view));
}
