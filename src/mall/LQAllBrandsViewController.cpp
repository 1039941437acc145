/*
 * Lists every mall brand grouped under index keys, and a tap on a brand opens the mall list for
 * that brand. On load the brand data already held by FilterDataManager is used if it is a JSON
 * object; otherwise the list is asked of the server. When that answer arrives, the data is read
 * from the manager again. The keys are sorted, each key's array is grouped under it, and both go
 * to the base filter page before the table reloads. The pending request is cancelled when the
 * screen is destroyed.
 */
#include "mall/LQAllBrandsViewController.h"

#include <QJsonObject>

#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"

LQAllBrandsViewController::LQAllBrandsViewController(const QRectF &frame, QWidget *parent)
    : LQMallListFilterBrandsController(frame, parent) {
    setNibName(QStringLiteral("LQAllBrandsViewController"));
}

// The brand request is cancelled together with the screen.
LQAllBrandsViewController::~LQAllBrandsViewController() { ScreenRequests::cancelRequest(m_mallBrandAction.data()); }

void LQAllBrandsViewController::createTableViewWithFrame(const QRectF &frame) {
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setObjectName(QStringLiteral("allBrandsTable"));
    // The table spans the screen height less 111.
    View::setFrame(table, QRectF(0, 0, frame.width(), VedUrEroVuzoziva::screenHeight() - 111));
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(Color::rgb(245, 245, 245));
    auto *background = new QWidget;
    View::setBackgroundColor(background, Color::rgb(245, 245, 245));
    table->setBackgroundView(background);
    table->setSeparatorColor(Qt::transparent);
    table->setTableFooterView(new QWidget);
    table->show();
    setTableView(table);
}

void LQAllBrandsViewController::viewDidLoad() {
    LQMallListFilterBrandsController::viewDidLoad();
    createLeftBackButton();
    openSwipeRightRecognizer();
    const QJsonValue brands = FilterDataManager::sharedFilterDataManager().allBrands();
    if (brands.isObject())
        showBrandsListViewControllerWithData(brands);
    else
        sendLanqiBrandsCategoryListAction();
}

void LQAllBrandsViewController::createLeftBackButton() {
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(
        UIBarButtonItem_Additionals::backbarButtonItemWithTarget(this, [this] { backsNextControllerEvent(); }));
}

void LQAllBrandsViewController::sendLanqiBrandsCategoryListAction() {
    ScreenRequests::requestFor(m_mallBrandAction, this)->startMallBrandListAction();
}

void LQAllBrandsViewController::onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &) {
    // The answer's own data is not used: the list is read again from the filter data manager.
    showBrandsListViewControllerWithData(FilterDataManager::sharedFilterDataManager().allBrands());
    if (tableView()) tableView()->reloadData();
}

void LQAllBrandsViewController::showBrandsListViewControllerWithData(const QJsonValue &data) {
    if (!data.isObject()) return;
    const QJsonObject brands = data.toObject();
    QStringList keys = brands.keys();
    // Ordinal, case-sensitive comparison: keys "b", "A" and "#" come out as "#", "A", "b".
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    QMap<QString, QJsonArray> grouped;
    // A key whose value is not an array is grouped with an empty array.
    for (const QString &key : keys) grouped.insert(key, brands.value(key).toArray());
    setAllKeys(keys);
    setBrandsWithKeys(grouped);
    if (tableView()) tableView()->reloadData();
}

void LQAllBrandsViewController::selectedFilterItemData(const FilterItemData &item) {
    // Items of any filter type other than "brands" are ignored.
    if (item.filterType() != QLatin1String("brands")) return;
    // A brand without an id opens the mall list with an empty id.
    Go2PageUtility::go2MallListController(this, item.itemID().value_or(QString()), QString(), QString(), item.name());
}
