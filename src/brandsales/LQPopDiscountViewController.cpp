/*
 * Runs the brand-sale list screen: a table of sale cards with pull-to-refresh, a search button
 * that opens the sale-type side panel, and a tap on a card that opens that sale's product list.
 * viewDidLoad builds the table and its refresh header. Each appearance calls
 * checkPopBrandsNeedReload, which hides the table and starts an LQPopDiscountRequest only while
 * m_list has no rows. Success stores the list, shows the table, points the side panel back here
 * and reloads the table; success and failure both finish the refresh header on a zero delay. Big
 * pictures that mayLoadPicture refuses wait behind a per-cell download button.
 */
#include "brandsales/LQPopDiscountViewController.h"

#include <QPainter>

#include "api/LQNetworkingImageView.h"
#include "brandsales/LQPopDiscountCell.h"
#include "brandsales/PopDiscountSearchViewController.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/ViewExtensions.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"

namespace {
const QString kPopDiscountPageName = QStringLiteral("名品特卖");

// Placeholder for network image loads, read from the bundle without the image cache and converted
// to a QImage.
QImage bundleFile(const QString &name) { return Extend::noCacheImageNamed(name).toImage(); }

// Null when there is no shared application object, so every caller checks the result before using
// the side panel.
SidePanelController *deck() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->deckController() : nullptr;
}

// The brand-sale lists' background: the "BrandBg.png" tile repeated.
class PatternView : public QWidget {
public:
    explicit PatternView(QWidget *parent = nullptr)
        : QWidget(parent), m_tile(Extend::noCacheImageNamed(QStringLiteral("BrandBg.png"))) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // If the tile fails to load, a light grey fill takes its place.
        if (m_tile.isNull())
            painter.fillRect(rect(), Color::rgb(238, 238, 238));
        else
            painter.drawTiledPixmap(rect(), m_tile);
    }

private:
    QPixmap m_tile;
};
}  // namespace

LQPopDiscountViewController::LQPopDiscountViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LQPopDiscountViewController"));
    setIgnoreNextAppear(false);
    // Only on systems above the version check does an "IgnoreViewAppearOnce" notification mark the
    // next appearance to be skipped.
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("IgnoreViewAppearOnce"),
                                                        [this](const auto &) { ignoreAppearOnce(); });
}

LQPopDiscountViewController::~LQPopDiscountViewController() {
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("IgnoreViewAppearOnce"));
    if (m_refreshHeaderView) m_refreshHeaderView->setIsNotShowInScreen(true);
    // Detached, not cancelled: a late answer reaches nobody.
    if (m_request) {
        // Both delegates are cleared, so an answer arriving after destruction finds no receiver
        // here.
        m_request->setActionDelegate(nullptr);
        m_request->setBaseActionDelegate(nullptr);
    }
}

// ---- View life cycle

void LQPopDiscountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kPopDiscountPageName);

    // The usable height is the screen height less 20, the navigation bar and the tab bar. The
    // table takes all of it at a fixed width of 320.
    const qreal height = DeviceInfo::current().screenSize.height() - 20 -
                         LanQiStatusUtility::getNavigationBarHeight() - LanQiStatusUtility::getTabBarHeight();
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, 320, height));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundView(new PatternView);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();

    if (!m_refreshHeaderView) {
        // The header sits one table-height above the content, at y = -height, so it comes into
        // view only when the list is pulled down past its top.
        const QRectF frame(0, -height, 320, height);
        m_refreshHeaderView = new EGORefreshTableHeaderView(frame, m_table);
        m_refreshHeaderView->setDelegate(this);
        m_refreshHeaderView->setParentScrollView(m_table);
        m_table->addSubview(m_refreshHeaderView, frame);
    }
    // The search button is added last, once the table and header exist.
    createSearchBtn();
}

void LQPopDiscountViewController::createSearchBtn() {
    auto *search = new Button;
    View::setFrame(search, QRectF(0, 0, 34, 44));
    search->setImage(Bundle::imageNamed(QStringLiteral("NavButtonSearch")));
    search->setShowsTouchWhenHighlighted(true);
    search->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
        showPopdiscountSortView();
    });
    // The button replaces any right bar view. Its tap toggles the right side panel through
    // showPopdiscountSortView.
    navigationItem()->setRightBarView(search);
}

void LQPopDiscountViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPopDiscountPageName);
    // Panning is switched on for the whole view each time, so the sale-type panel can be dragged
    // open from anywhere on this screen.
    if (SidePanelController *container = deck()) {
        container->setEnabled(true);
        container->setPanningMode(SidePanelController::FullViewPanning);
    }
    checkPopBrandsNeedReload();
    std::lock_guard lock(m_lock);
    // The flag is only cleared here; this appearance still runs in full.
    if (ignoreNextAppear()) setIgnoreNextAppear(false);
}

void LQPopDiscountViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPopDiscountPageName);
}

// ---- Loading

void LQPopDiscountViewController::checkPopBrandsNeedReload() {
    // Loads only while the list is empty. An appearance after a failed load tries again, and one
    // after a successful load does not.
    if (!m_list.rows().isEmpty()) return;
    // Hidden until an answer arrives; both the success and error handlers show it again.
    m_table->hide();
    doRefresh();
}

void LQPopDiscountViewController::doRefresh() { startPopDiscountRequest(QString()); }

void LQPopDiscountViewController::startPopDiscountRequest(const QString &typeID) {
    startLoading();
    if (!m_request) {
        m_request = new LQPopDiscountRequest(this);
        m_request->setParent(this);
    }
    // Set on every call, so a request object kept from earlier reports back here.
    m_request->setActionDelegate(this);
    m_request->setBaseActionDelegate(this);
    // A pull-to-refresh asks the network; other loads take the stored answer first.
    m_request->startPopDiscountRequestWithTypeID(typeID.isEmpty() ? QJsonValue() : QJsonValue(typeID), m_reloading);
}

void LQPopDiscountViewController::requestPopDiscountSuccess(const LQPopDiscountList &data) {
    stopLoading();
    // The refresh header is finished after a zero delay, once this handler has stored the list and
    // reloaded the table, not during it.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_list = data;
    m_table->show();
    if (SidePanelController *container = deck()) {
        // The side panel is updated only when it holds the sale-type search screen. It is given
        // this controller as its parent and told to reload its type list from the new data.
        if (auto *panel = qobject_cast<PopDiscountSearchViewController *>(container->rightController())) {
            panel->setParentController(this);
            panel->reloadPopTypesTableView();
        }
    }
    m_table->reloadData();
}

void LQPopDiscountViewController::onRequestError(const Error &error) {
    stopLoading();
    // The same deferred finish as on success, so a failed pull also releases the header.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_table->show();
    ScreenRequests::showAlert(error.description);
}

void LQPopDiscountViewController::reloadTableViewDataSource() {
    // Marks the load as a pull before doRefresh, so the request asks the network and the header
    // sees it as loading.
    m_reloading = true;
    doRefresh();
}

void LQPopDiscountViewController::doneLoadingTableViewData() {
    // The date is refreshed before m_reloading drops and the header is told loading has finished.
    if (m_refreshHeaderView) m_refreshHeaderView->refreshLastUpdatedDate();
    m_reloading = false;
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDataSourceDidFinishedLoading(m_table);
}

void LQPopDiscountViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidScroll(scrollView);
}

void LQPopDiscountViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidEndDragging(scrollView);
}

void LQPopDiscountViewController::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    reloadTableViewDataSource();
}

QDateTime LQPopDiscountViewController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    // Clock::current().now() is taken as seconds and scaled to milliseconds, so the header shows
    // the moment it asks rather than the time of the last load.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

// ---- The list

int LQPopDiscountViewController::numberOfRowsInSection(TableView *, int) { return int(m_list.rows().size()); }

qreal LQPopDiscountViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Only the last row is taller. With 3 sales, rows 0 and 1 get 190 and row 2 gets 220. With an
    // empty list, the comparison is with -1 and no row matches.
    return indexPath.row == int(m_list.rows().size()) - 1 ? kLastRowHeight : kRowHeight;
}

TableViewCell *LQPopDiscountViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQPopDiscountCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = new LQPopDiscountCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        QPointer<LQPopDiscountViewController> self(this);
        QPointer<LQPopDiscountCell> card(cell);
        // The row is looked up at tap time with indexPathForCell, because a reused cell moves
        // between rows. Weak pointers make a tap after the controller or cell is gone do nothing.
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside, [self, card](Control *, const TouchEvent &) {
            if (!self || !card || !self->m_table) return;
            if (const auto path = self->m_table->indexPathForCell(card)) self->downleftPic(path->row);
        });
    }
    // Reset before the bounds check, so a reused cell never shows the previous row's button or
    // picture.
    cell->m_downpicBtn()->hide();
    cell->bigImage()->setImage(QPixmap());
    const QList<LQPopDiscountItemData> rows = m_list.rows();
    // A row outside the list returns the cleared cell with no data.
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return cell;
    const LQPopDiscountItemData sale = rows.at(indexPath.row);
    cell->setCellData(sale);
    cell->bigImage()->setImage(Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")));
    LQNetworking::setImageWithURLString(cell->smallImage(), sale.brand_image().value_or(QString()),
                                        bundleFile(QStringLiteral("com_load_100x100.png")),
                                        LQImageAnimation::fade(0.6));
    // Called after the bundled placeholder is set, so a blank URL leaves that placeholder showing.
    setBrandImage(sale.big_image().value_or(QString()), cell);
    return cell;
}

void LQPopDiscountViewController::setBrandImage(const QString &url, LQPopDiscountCell *cell) {
    if (!cell) return;
    cell->m_downpicBtn()->hide();
    // A blank or whitespace URL keeps whatever picture the cell already has and keeps the download
    // button hidden.
    if (url.trimmed().isEmpty()) return;
    if (ProductListCells::mayLoadPicture(url)) {
        LQNetworking::setImageWithURLString(cell->bigImage(), url, bundleFile(QStringLiteral("com_load_388x192.png")),
                                            LQImageAnimation::fade(0.6));
    } else {
        // When mayLoadPicture refuses the URL, a fixed picture is shown and the download button is
        // raised above it, so the user's tap can start the load through downleftPic.
        cell->bigImage()->setImage(Extend::noCacheImageNamed(QStringLiteral("detailapp388x192.png")));
        cell->m_downpicBtn()->show();
        cell->m_downpicBtn()->raise();
    }
}

void LQPopDiscountViewController::downleftPic(int row) {
    LQPopDiscountCell *cell = cellAt(row);
    const QList<LQPopDiscountItemData> rows = m_list.rows();
    // Gives up if the table has no cell for the row or the list no longer has that row.
    if (!cell || row < 0 || row >= rows.size()) return;
    cell->m_downpicBtn()->hide();
    // Loads the big picture without asking mayLoadPicture, so the user's tap overrides that check.
    LQNetworking::setImageWithURLString(cell->bigImage(), rows.at(row).big_image().value_or(QString()),
                                        bundleFile(QStringLiteral("com_load_388x192.png")),
                                        LQImageAnimation::fade(0.6), [](const auto &, const auto &, const QImage &) {},
                                        {});
}

LQPopDiscountCell *LQPopDiscountViewController::cellAt(int row) const {
    return m_table ? qobject_cast<LQPopDiscountCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, row})) : nullptr;
}

void LQPopDiscountViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The selection is cleared at once, so the card does not stay highlighted after returning from
    // the next screen.
    table->deselectRowAtIndexPath(indexPath, true);
    Analytics::current().event(QStringLiteral("pop_number"));
    const QList<LQPopDiscountItemData> rows = m_list.rows();
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return;
    const LQPopDiscountItemData &sale = rows.at(indexPath.row);
    // The product list screen is built by name, with the sale's partner_id and name as its
    // parameters.
    ViewController *list = ScreenRegistry::make(QStringLiteral("LQPopDiscountDetailListViewController"),
                                                {{QStringLiteral("partner_id"), sale.partner_id()},
                                                 {QStringLiteral("name"), sale.name()}});
    if (NavigationController *nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}

// ---- Operations nothing in the program calls

QList<LQPopDiscountItemData> LQPopDiscountViewController::filterPopBrandsInArray(
    const QList<LQPopDiscountItemData> &sales, const QString &typeID) {
    // A blank or whitespace typeID returns the input unchanged. Otherwise a sale is kept only if
    // its dictionary has a non-null "type_id" and typeID() equals the argument. For "3", sales
    // typed "3", untyped and "4" give just the first.
    if (typeID.trimmed().isEmpty()) return sales;
    QList<LQPopDiscountItemData> out;
    for (const LQPopDiscountItemData &sale : sales) {
        const QJsonValue raw = sale.m_Dictionary().value(QStringLiteral("type_id"));
        if (raw.isUndefined() || raw.isNull()) continue;
        if (sale.typeID() == typeID) out << sale;
    }
    return out;
}

void LQPopDiscountViewController::createBtnOfLuxury() {
    auto *button = new Button;
    View::setFrame(button, QRectF(0, 0, 33, 30));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("luxury_icon")));
    // The highlighted state gets its own background image. The button replaces whatever right bar
    // view was there, the search button included.
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("luxury_icon_down")), ControlState::Highlighted);
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { doGotoLuxury(); });
    navigationItem()->setRightBarView(button);
}

void LQPopDiscountViewController::doGotoLuxury() {
    ViewController *luxury = ScreenRegistry::make(QStringLiteral("LanQiLuxuryViewController"));
    if (NavigationController *nav = navigationController())
        nav->pushViewController(luxury, true);
    else
        delete luxury;
}

void LQPopDiscountViewController::showPopdiscountSortView() {
    // Does nothing when the side panel controller is unavailable.
    if (SidePanelController *container = deck()) container->toggleRight(true);
}
