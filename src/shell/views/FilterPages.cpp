/*
 * Implements the shared base for filter pages and the brand page built on it. filterFieldText
 * turns any JSON field into display text, and the pages read records through it.
 * BaseFilterContentController keeps the frame, makes its table in viewDidLoad and passes picked
 * items to its delegate. DealsBrandFilterViewController groups brand records by the text of their
 * "index" field into sorted sections, puts a hot section first when hasHot(), and answers the
 * table's data-source calls from those groups. Brand rows report taps to the page one event-loop
 * turn later. LQMallListFilterBrandsController adds a check mark to the row whose ID equals
 * selectedID.
 */
#include "shell/views/FilterPages.h"

#include <QPainter>

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/ScreenRequests.h"

namespace {

const QColor kRowGrey = Color::rgb(236, 236, 236);
const QColor kFilterPagesLineGrey = Color::rgb(214, 214, 214);
const QColor kPageGrey = Color::rgb(245, 245, 245);

// Mouse-transparent, so drawn lines never take taps.
QWidget *line(QWidget *parent, const QRectF &frame, const QColor &color) {
    auto *view = new QWidget(parent);
    View::setFrame(view, frame);
    View::setBackgroundColor(view, color);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Whitespace-only counts as blank.
bool blankKey(const QString &key) { return key.trimmed().isEmpty(); }

}  // namespace

// Strings are returned as they are, and numbers with up to 15 significant digits, so 12 gives "12"
// and 3.5 gives "3.5". Booleans give "1" or "0", JSON null gives "<null>", and a missing key,
// array or object gives "(null)". regroupBrandsAndKeys tests for these two markers.
QString filterFieldText(const QJsonObject &record, const QString &key) {
    const QJsonValue value = record.value(key);
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool()) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isNull()) return QStringLiteral("<null>");
    return QStringLiteral("(null)");
}

// ---- FilterItemCell

FilterItemCell::FilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    // The gray style is the default; BrandFilterItemCell turns it off.
    setSelectionStyle(SelectionStyle::Gray);
}

// ---- BrandFilterItemCell

BrandFilterItemCell::BrandFilterItemCell(Style style, const QString &reuseIdentifier, bool isNormalShow, QWidget *parent)
    : FilterItemCell(style, reuseIdentifier, parent), m_isNormalShow(isNormalShow) {
    // The row spans the list (layoutSubviews keeps it so): the section index lies over its
    // right end without a column of its own.
    const qreal w = isNormalShow ? 320 : 280;
    setBackgroundColor(Qt::transparent);
    // The background button shows the highlighted and selected looks, so the cell's own selection
    // style is off.
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_bgImageBtn = new Button(content);
    View::setFrame(m_bgImageBtn, QRectF(0, 0, w, 43));
    m_bgImageBtn->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F7F7F7")), ControlState::Normal);
    m_bgImageBtn->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F0F0F0")), ControlState::Highlighted);
    m_bgImageBtn->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F0F0F0")), ControlState::Selected);
    // A tap anywhere on the row goes through brandBtnBeTapped.
    m_bgImageBtn->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { brandBtnBeTapped(); });
    // Kept in a member so that layoutSubviews can stretch it.
    m_topLine = line(content, QRectF(0, 0.5, w, 1), Color::whiteColor());
    m_brandNameLabel = new Label(content);
    View::setFrame(m_brandNameLabel, QRectF(25, 7, 200, 30));
    m_brandNameLabel->setFont(Fonts::system(14));
    m_brandNameLabel->setTextColor(Color::black());
    m_brandNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedImageView = new ImageView(Bundle::imageNamed(QStringLiteral("Filter")), this);
    // The check mark is shifted by the same 40 points as the row width (261 against 221), and is
    // parented to the cell, not the content view.
    View::setFrame(m_selectedImageView, QRectF(isNormalShow ? 261 : 221, 16, 12, 9));
    m_selectedImageView->setVisible(isNormalShow);
    m_selectedImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrandFilterItemCell::layoutSubviews() {
    FilterItemCell::layoutSubviews();
    // Stretches the button and the top line to the row's real width; the button's height stays at
    // 43.
    if (m_bgImageBtn) View::setFrame(m_bgImageBtn, QRectF(0, 0, width(), 43));
    if (m_topLine) View::setFrame(m_topLine, QRectF(0, 0.5, width(), 1));
}

void BrandFilterItemCell::setBrandName(const QString &name) { m_brandNameLabel->setText(name); }

// Swaps the two images: selected puts the check in the normal image, unselected puts it only in
// the highlighted one.
void BrandFilterItemCell::setCellBeSelected(bool selected) {
    const QPixmap check = Bundle::imageNamed(QStringLiteral("Filter"));
    m_selectedImageView->setImage(selected ? check : QPixmap());
    m_selectedImageView->setHighlightedImage(selected ? QPixmap() : check);
}

void BrandFilterItemCell::brandBtnBeTapped() {
    if (!m_cellIndexPath) return;
    // The path is copied now, so reuse of the cell before the call runs cannot change which row is
    // reported.
    const IndexPath path = *m_cellIndexPath;
    // The guard lets the delayed call do nothing if the cell is destroyed first.
    QPointer<BrandFilterItemCell> self(this);
    // Told on the next turn, not from within the touch.
    performAfterDelay(0, this, [self, path] {
        if (self)
            if (auto *delegate = self->m_delegate.get()) delegate->selectedBrandItemWithIndexPath(path);
    });
}

void BrandFilterItemCell::paintEvent(QPaintEvent *event) {
    FilterItemCell::paintEvent(event);
    QPainter painter(this);
    const qreal h = height();
    // Fills the cell white, then draws a grey line half a point above the bottom edge.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kFilterPagesLineGrey, 1));
    painter.drawLine(QPointF(0, h - 0.5), QPointF(width(), h - 0.5));
}

// ---- BaseFilterContentController

BaseFilterContentController::BaseFilterContentController(const QRectF &frame, QWidget *parent)
    : BaseViewController(parent), m_frame(frame) {}

BaseFilterContentController::BaseFilterContentController(const QRectF &frame, const QString &selectedID,
                                                         QWidget *parent)
    : BaseViewController(parent), m_frame(frame), m_selectedID(selectedID) {}

BaseFilterContentController::BaseFilterContentController(const QRectF &frame, const QJsonArray &hotSuggestions,
                                                         const QJsonArray &filterData, QWidget *parent)
    : BaseViewController(parent), m_frame(frame) {
    // Virtual calls from a constructor reach only this class: subclasses regroup on their own setters.
    setHotSuggestionItems(hotSuggestions);
    // The table is not made yet at this point, so nothing is reloaded here.
    setFilterDataArray(filterData);
}

void BaseFilterContentController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The frame is applied to the view before the table is built from it.
    View::setFrame(view(), m_frame);
    createTableViewWithFrame(m_frame);
}

void BaseFilterContentController::createTableViewWithFrame(const QRectF &frame) {
    auto *table = new TableView(TableView::Style::Plain, view());
    // The table starts 40 points down and is as tall as the frame: a 320 by 400 frame gives a
    // table at (0, 40) of 320 by 400.
    View::setFrame(table, QRectF(0, 40, frame.width(), frame.height()));
    table->setBackgroundColor(kPageGrey);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setScrollsToTop(true);
    table->setTableFooterView(new QWidget);
    table->show();
    m_tableView = table;
}

void BaseFilterContentController::setHotSuggestionItemsAndFilterData(const QJsonArray &hot, const QJsonArray &items) {
    setHotSuggestionItems(hot);
    setFilterDataArray(items);
    // Before viewDidLoad there is no table to reload; it reads the data when it is made.
    if (m_tableView) m_tableView->reloadData();
}

void BaseFilterContentController::selectedFilterItemData(const FilterItemData &item) {
    // With no delegate the pick is dropped.
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItem(item);
}

void BaseFilterContentController::selectFilterItems(const QList<FilterItemData> &items) {
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItems(items);
}

void BaseFilterContentController::startRequestMallProductListWithSearchKey(
    const std::optional<QString> &searchKey, const std::optional<QString> &sortType, int page, int rowPerPage,
    const std::optional<QString> &brandID, const std::optional<QString> &categoryID,
    const std::optional<QString> &functionID, const std::optional<QString> &price) {
    // A call made while the previous request is still running is ignored, not queued.
    if (m_mallProductListAction && m_mallProductListAction->isRequesting()) return;
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_mallProductListAction, this);
    // An absent or blank sort type becomes "11"; page and page size are passed on as decimal text.
    const QString sort = sortType && !sortType->trimmed().isEmpty() ? *sortType : QStringLiteral("11");
    action->startMallProductListActionWithSearchKeyPrice(searchKey, sort, QString::number(page),
                                                         QString::number(rowPerPage), brandID, categoryID, functionID,
                                                         price);
}

// ---- DealsBrandFilterViewController

QString DealsBrandFilterViewController::brandNameKey() const {
    // A blank key falls back to "name" on each call, without storing it.
    return blankKey(m_brandNameKey) ? QStringLiteral("name") : m_brandNameKey;
}

QString DealsBrandFilterViewController::brandIDKey() const {
    return blankKey(m_brandIDKey) ? QStringLiteral("id") : m_brandIDKey;
}

void DealsBrandFilterViewController::viewDidLoad() {
    // Data handed to the constructor met only the base setter; group it before the table asks.
    if (m_allKeys.isEmpty() && !filterDataArray().isEmpty()) regroupBrandsAndKeys();
    BaseFilterContentController::viewDidLoad();
    // Set after the base load, replacing any key given before; LQMallListFilterBrandsController
    // clears it afterwards.
    m_mobClickKey = QStringLiteral("deal_filter_brand_click");
}

void DealsBrandFilterViewController::setFilterDataArray(const QJsonArray &items) {
    BaseFilterContentController::setFilterDataArray(items);
    // Every new data array regroups, so sections always follow the latest data.
    regroupBrandsAndKeys();
}

void DealsBrandFilterViewController::regroupBrandsAndKeys() {
    m_allKeys.clear();
    m_brandsWithKeys.clear();
    for (const QJsonValue &value : filterDataArray()) {
        const QJsonObject record = value.toObject();
        const QJsonValue id = record.value("id");
        const QJsonValue name = record.value("name");
        // Records with a missing or null "id" or "name" field are left out; these field names are
        // fixed and do not follow brandIDKey or brandNameKey.
        if (id.isUndefined() || id.isNull() || name.isUndefined() || name.isNull()) continue;
        QString key = filterFieldText(record, QStringLiteral("index"));
        if (key.trimmed().isEmpty() || key == QLatin1String("<null>") || key == QLatin1String("(null)"))
            key = QStringLiteral("_");
        if (!m_allKeys.contains(key)) m_allKeys << key;
        m_brandsWithKeys[key].append(record);
    }
    // Keys are sorted by UTF-16 code: indexes "B", "A", "" and "B" give "A", "B", "_", and group
    // "B" keeps its two records in data order.
    std::sort(m_allKeys.begin(), m_allKeys.end());
}

void DealsBrandFilterViewController::createTableViewWithFrame(const QRectF &frame) {
    BaseFilterContentController::createTableViewWithFrame(frame);
    TableView *table = tableView();
    table->setBackgroundColor(kPageGrey);
    auto *background = new QWidget;
    View::setBackgroundColor(background, kPageGrey);
    table->setBackgroundView(background);
    // Transparent separators, because the rows draw their own lines.
    table->setSeparatorColor(Qt::transparent);
}

int DealsBrandFilterViewController::numberOfSectionsInTableView(TableView *) {
    // With a hot section and keys A and B there are three sections.
    return int(m_allKeys.size()) + (hasHot() ? 1 : 0);
}

int DealsBrandFilterViewController::numberOfRowsInSection(TableView *, int section) {
    if (hasHot() && section == 0) return int(hotSuggestionItems().size());
    // Sections are shifted by one when there is a hot section; an index past the keys gives an
    // empty key and so 0 rows.
    const QString key = m_allKeys.value(section - (hasHot() ? 1 : 0));
    return int(m_brandsWithKeys.value(key).size());
}

QStringList DealsBrandFilterViewController::sectionIndexTitlesForTableView(TableView *) {
    // The titles match the sections one to one, so tapping the index scrolls to the right section.
    return hasHot() ? QStringList{QStringLiteral("热门")} + m_allKeys : m_allKeys;
}

QWidget *DealsBrandFilterViewController::viewForHeaderInSection(TableView *table, int section) {
    const bool hotSection = hasHot() && section == 0;
    const int keyIndex = section - (hasHot() ? 1 : 0);
    // A section past the keys gets no header.
    if (!hotSection && keyIndex >= m_allKeys.size()) return nullptr;
    // Across the list, under the section index as the rows are.
    const qreal d = table ? table->width() : 320;
    auto *header = new QWidget;
    View::setFrame(header, QRectF(0, 0, d, 25));
    View::setBackgroundColor(header, kRowGrey);
    auto *label = new Label(header);
    View::setFrame(label, QRectF(25, 0, 200, 25));
    label->setFont(Fonts::boldSystem(14));
    label->setTextColor(Color::rgb(177, 177, 177));
    label->setText(hotSection ? QStringLiteral("热门品牌") : m_allKeys.at(keyIndex));
    // A grey line at the bottom of the 25-point header and a white line at its top.
    line(header, QRectF(0, 24, d, 1), kFilterPagesLineGrey);
    line(header, QRectF(0, 0, d, 1), Color::whiteColor());
    return header;
}

std::optional<QJsonObject> DealsBrandFilterViewController::recordAt(const IndexPath &indexPath, bool *hot) const {
    const bool hotSection = hasHot() && indexPath.section == 0;
    // Tells the caller which keys apply, because hot records are read by fixed field names.
    if (hot) *hot = hotSection;
    const QJsonArray list = hotSection ? hotSuggestionItems()
                                       : m_brandsWithKeys.value(m_allKeys.value(indexPath.section - (hasHot() ? 1 : 0)));
    // A row outside the list gives nothing; an entry that is not an object gives an empty object.
    if (indexPath.row < 0 || indexPath.row >= list.size()) return std::nullopt;
    return list.at(indexPath.row).toObject();
}

TableViewCell *DealsBrandFilterViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("BrandFilterItemCell");
    auto *cell = static_cast<BrandFilterItemCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        // A new cell takes its width from m_isNoramlShow; the delegate is set only at creation.
        cell = new BrandFilterItemCell(TableViewCell::Style::Default, identifier, m_isNoramlShow);
        cell->setBrandFilterItemCellDelegate(this);
    }
    // The path is renewed on every dequeue, so a reused cell reports its current row.
    cell->setCellIndexPath(indexPath);
    bool hot = false;
    // A reused row never shows the brand it held before.
    const auto record = recordAt(indexPath, &hot);
    // Hot rows read "name"; other rows read brandNameKey(); a missing record gives an empty name.
    cell->setBrandName(record ? filterFieldText(*record, hot ? QStringLiteral("name") : brandNameKey()) : QString());
    return cell;
}

void DealsBrandFilterViewController::selectedBrandItemWithIndexPath(const IndexPath &indexPath) {
    // The event is logged before the record is checked, so a tap on a missing record is still
    // counted.
    if (!m_mobClickKey.isEmpty()) Analytics::current().event(m_mobClickKey);
    bool hot = false;
    const auto record = recordAt(indexPath, &hot);
    if (!record) return;
    FilterItemData item;
    item.setName(filterFieldText(*record, hot ? QStringLiteral("name") : brandNameKey()));
    // The ID follows the same hot/non-hot split as the name.
    item.setItemID(filterFieldText(*record, hot ? QStringLiteral("id") : brandIDKey()));
    item.setFilterType(QStringLiteral("brands"));
    selectedFilterItemData(item);
}

// ---- LQMallListFilterBrandsController

void LQMallListFilterBrandsController::viewDidLoad() {
    DealsBrandFilterViewController::viewDidLoad();
    // With the key cleared, brand taps on this page log no analytics event.
    setMobClickKey(QString());
}

TableViewCell *LQMallListFilterBrandsController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = static_cast<BrandFilterItemCell *>(DealsBrandFilterViewController::cellForRowAtIndexPath(table, indexPath));
    bool hot = false;
    const auto record = recordAt(indexPath, &hot);
    // Matches only a non-empty selectedID against the record's ID text.
    const bool chosen = record && !selectedID().isEmpty() &&
                        filterFieldText(*record, hot ? QStringLiteral("id") : brandIDKey()) == selectedID();
    // Set on every draw, so a reused row loses a check mark left from an earlier brand.
    cell->setCellBeSelected(chosen);
    if (chosen) {
        // The preselected brand announces itself each time it is drawn.
        FilterItemData item;
        item.setName(filterFieldText(*record, hot ? QStringLiteral("name") : brandNameKey()));
        // Equal to the record's ID text by the check above.
        item.setItemID(selectedID());
        item.setFilterType(QStringLiteral("brands"));
        m_choice.preselect(*this, item);
    }
    return cell;
}

