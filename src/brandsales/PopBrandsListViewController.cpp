/*
 * Shows the brand sales of one sale type in the base discount table. Loading the view requests
 * them by the stored type id. A successful answer replaces m_popBrands and reloads the table, and
 * the row count, heights and cells all read that list. Choosing a row opens a detail screen for
 * the sale's partner, and each appearance disables the side-panel container and its panning.
 */
#include "brandsales/PopBrandsListViewController.h"

#include "api/LQNetworkingImageView.h"
#include "brandsales/LQPopDiscountCell.h"
#include "platform/Analytics.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"

PopBrandsListViewController::PopBrandsListViewController(const QString &typeID, const QString &navTitle, QWidget *parent)
    : LQPopDiscountViewController(parent), m_typeID(typeID), m_navTitle(navTitle) {}

void PopBrandsListViewController::viewDidLoad() {
    LQPopDiscountViewController::viewDidLoad();
    openSwipeRightRecognizer();
    doRefresh();
}

void PopBrandsListViewController::viewWillAppear(bool animated) {
    LQPopDiscountViewController::viewWillAppear(animated);
    // The side panel cannot be opened over this list.
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (SidePanelController *container = app ? app->deckController() : nullptr) {
        container->setEnabled(false);
        container->setPanningMode(SidePanelController::NoPanning);
    }
    // A blank title leaves the view's current title in place.
    if (!m_navTitle.trimmed().isEmpty()) setTitle(m_navTitle);
}

void PopBrandsListViewController::didReceiveMemoryWarning() {
    m_typeID.clear();
    m_popBrands.clear();
    m_navTitle.clear();
    LQPopDiscountViewController::didReceiveMemoryWarning();
}

void PopBrandsListViewController::doRefresh() { startPopDiscountRequest(m_typeID); }

void PopBrandsListViewController::requestPopDiscountSuccess(const LQPopDiscountList &data) {
    stopLoading();
    // doneLoadingTableViewData is queued with zero delay instead of being called directly, so it
    // runs after this handler has stored the rows and reloaded.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    setPopDiscountListData(data);
    m_table->show();
    // The rows must be stored before reloadData, because the table's data source methods read
    // m_popBrands.
    m_popBrands = data.rows();
    m_table->reloadData();
}

qreal PopBrandsListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Only the last row gets kLastRowHeight. With no rows the last index is -1, which matches no
    // row.
    return indexPath.row == int(m_popBrands.size()) - 1 ? kLastRowHeight : kRowHeight;
}

TableViewCell *PopBrandsListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQPopDiscountCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = new LQPopDiscountCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->m_downpicBtn()->hide();
        // The tap handler holds guarded pointers, so a tap after the controller or the cell is
        // gone does nothing. It looks up the cell's row at tap time because reused cells move
        // between rows.
        QPointer<PopBrandsListViewController> self(this);
        QPointer<LQPopDiscountCell> card(cell);
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside, [self, card](Control *, const TouchEvent &) {
            if (!self || !card || !self->m_table) return;
            if (const auto path = self->m_table->indexPathForCell(card))
                if (path->row < self->m_popBrands.size()) self->downleftPic(path->row);
        });
    }
    // The picture is cleared before the bounds check, so a reused cell never keeps a previous
    // row's picture, even when it is returned blank below.
    cell->bigImage()->setImage(QPixmap());
    if (indexPath.row < 0 || indexPath.row >= m_popBrands.size()) return cell;
    const LQPopDiscountItemData &sale = m_popBrands.at(indexPath.row);
    cell->setCellData(sale);
    LQNetworking::setImageWithURLString(cell->smallImage(), sale.brand_image().value_or(QString()),
                                        Extend::noCacheImageNamed(kLogoPlaceholder).toImage(), LQImageAnimation::fade(0.6));
    setBrandImage(sale.big_image().value_or(QString()), cell);
    return cell;
}

void PopBrandsListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // The event is logged before the bounds check, so every tap is counted.
    Analytics::current().event(QStringLiteral("pop_number"));
    if (indexPath.row < 0 || indexPath.row >= m_popBrands.size()) return;
    const LQPopDiscountItemData &sale = m_popBrands.at(indexPath.row);
    ViewController *list = ScreenRegistry::make(QStringLiteral("LQPopDiscountDetailListViewController"),
                                                {{QStringLiteral("partner_id"), sale.partner_id()},
                                                 {QStringLiteral("name"), sale.name()}});
    // Without a navigation controller nothing takes the new screen, so it is deleted here.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}
