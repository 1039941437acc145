/*
 * Builds the deals filter pages: a function grid, a collapsible category list, and a tab
 * controller holding brand, category and function pages. The function page puts hot items, marked
 * with isHotKey, ahead of regular records whose ids are not hot, and lays them out three per row;
 * a button tap maps row*3+index back to a record. The category page keeps only store subcategories
 * whose ids appear in the received items, and shows rows only under the one open section. Chosen
 * items travel as FilterItemData up to the tab controller, which forwards them to its delegate.
 */
#include "shell/views/DealsFilterPages.h"

#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// A key of only whitespace counts as blank, so the key accessors fall back to their defaults.
bool blankKeyDealsFilterPages(const QString &key) { return key.trimmed().isEmpty(); }

// Server texts "null" and "<null>" count as no value; only exact matches do, so " null" is still
// text.
bool noText(const QString &text) {
    return text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("<null>");
}

// Used when reading a chosen entry: text that is blank after trimming, or exactly "(null)",
// triggers the fallback key.
bool missingText(const QString &text) { return text.trimmed().isEmpty() || text == QLatin1String("(null)"); }

// A JSON null and a missing key are both absent; false, 0 and "" count as present.
bool present(const QJsonValue &value) { return !value.isUndefined() && !value.isNull(); }

void report(const QString &event) {
    // An empty key sends no event, as happens before viewDidLoad sets m_mobClickKey.
    if (!event.isEmpty()) Analytics::current().event(event);
}

}  // namespace

// ---- DealsFunctionFilterViewController

DealsFunctionFilterViewController::DealsFunctionFilterViewController(const QRectF &frame, QWidget *parent)
    : BaseFilterContentController(frame, parent) {}

// Keys are stored as given; functionIDKey and functionNameKey substitute "id" and "name" when a
// key is blank.
DealsFunctionFilterViewController::DealsFunctionFilterViewController(const QRectF &frame,
                                                                     const QString &functionNameKey,
                                                                     const QString &functionIDKey, QWidget *parent)
    : BaseFilterContentController(frame, parent), m_functionIDKey(functionIDKey), m_functionNameKey(functionNameKey) {}

void DealsFunctionFilterViewController::viewDidLoad() {
    BaseFilterContentController::viewDidLoad();
    // 280 is also the width cellForRowAtIndexPath falls back to when this value is 0 or less.
    m_functionCellWidth = 280;
    m_mobClickKey = QStringLiteral("deal_filter_function_click");
}

QString DealsFunctionFilterViewController::functionIDKey() const {
    return blankKeyDealsFilterPages(m_functionIDKey) ? QStringLiteral("id") : m_functionIDKey;
}

QString DealsFunctionFilterViewController::functionNameKey() const {
    return blankKeyDealsFilterPages(m_functionNameKey) ? QStringLiteral("name") : m_functionNameKey;
}

// Each object item gets isHotKey set to "1" on a copy, and non-objects are dropped. If no object
// was found, the original array is passed on unchanged.
void DealsFunctionFilterViewController::setHotSuggestionItems(const QJsonArray &items) {
    QJsonArray marked;
    for (const QJsonValue &value : items) {
        if (!value.isObject()) continue;
        QJsonObject record = value.toObject();
        record.insert(QStringLiteral("isHotKey"), QStringLiteral("1"));
        marked.append(record);
    }
    BaseFilterContentController::setHotSuggestionItems(marked.isEmpty() ? items : marked);
}

void DealsFunctionFilterViewController::setFilterDataArray(const QJsonArray &items) {
    BaseFilterContentController::setFilterDataArray(items);
    // Regrouping runs only when filter data arrives, so hot items set later are not merged until
    // the next setFilterDataArray.
    regroupAllFuntcons();
}

void DealsFunctionFilterViewController::regroupAllFuntcons() {
    QStringList hotIDs;
    // Hot ids are read with the fixed key "id", while regular records use functionIDKey.
    for (const QJsonValue &hot : hotSuggestionItems()) hotIDs << filterFieldText(hot.toObject(), QStringLiteral("id"));
    m_allFunctions = QJsonArray();
    for (const QJsonValue &hot : hotSuggestionItems()) m_allFunctions.append(hot);
    const QString idKey = functionIDKey(), nameKey = functionNameKey();
    for (const QJsonValue &value : filterDataArray()) {
        if (!value.isObject()) continue;
        const QJsonObject record = value.toObject();
        // A record needs a non-null id and a name that is a JSON string. noText then drops empty
        // or null-spelled texts, and any id already shown as hot is skipped. Example: hot
        // [{id:"7"}] with data [{id:"7",name:"A"},{id:"8",name:"B"}] yields hot 7, then record 8.
        if (!present(record.value(idKey))) continue;
        if (!present(record.value(nameKey)) || !record.value(nameKey).isString()) continue;
        const QString id = filterFieldText(record, idKey), name = filterFieldText(record, nameKey);
        if (noText(id) || noText(name) || hotIDs.contains(id)) continue;
        m_allFunctions.append(record);
    }
}

int DealsFunctionFilterViewController::numberOfRowsInSection(TableView *, int) {
    // Rounds up: 7 functions give (7+2)/3 = 3 rows, the last holding one entry; 0 functions give 0
    // rows.
    return int((m_allFunctions.size() + 2) / 3);
}

TableViewCell *DealsFunctionFilterViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("FunctionFilterItemCell");
    auto *cell = qobject_cast<FunctionFilterItemCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new FunctionFilterItemCell(TableViewCell::Style::Default, identifier);
        // Width, the three buttons and the name key are set only when a cell is created; reused
        // cells keep what they were made with.
        cell->setCellWidth(m_functionCellWidth > 0 ? m_functionCellWidth : 280);
        cell->setFunctionFilterItemCellDelegate(this);
        cell->createFunctionItemBtnByCount(3);
        cell->setFunctionNameKey(functionNameKey());
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    // The cell keeps its index path so its button callback can report which row it belongs to.
    cell->setCellIndexPath(indexPath);
    QJsonArray entries;
    // Takes entries row*3 through row*3+2, stopping at the array end. For row 2 of 7 entries, only
    // index 6 is taken.
    for (int i = indexPath.row * 3; i < indexPath.row * 3 + 3 && i < m_allFunctions.size(); ++i)
        entries.append(m_allFunctions.at(i));
    cell->setFunctionBtnsData(entries);
    return cell;
}

void DealsFunctionFilterViewController::selectedBtnIndex(int index, const IndexPath &cellIndexPath) {
    // The event is sent even when the index then turns out to be out of range.
    report(m_mobClickKey);
    const int i = cellIndexPath.row * 3 + index;
    if (i < 0 || i >= m_allFunctions.size()) return;
    const QJsonObject entry = m_allFunctions.at(i).toObject();
    // "name" and "id" are tried first, and the configured keys only when those are missing, so
    // both hot items and regular records resolve.
    QString name = filterFieldText(entry, QStringLiteral("name"));
    if (missingText(name)) name = filterFieldText(entry, functionNameKey());
    QString id = filterFieldText(entry, QStringLiteral("id"));
    if (missingText(id)) id = filterFieldText(entry, functionIDKey());
    FilterItemData item;
    item.setName(name);
    item.setItemID(id);
    item.setFilterType(QStringLiteral("functions"));
    selectedFilterItemData(item);
}

// ---- DealsCategoryFilterViewController

DealsCategoryFilterViewController::DealsCategoryFilterViewController(const QRectF &frame, QWidget *parent)
    : BaseFilterContentController(frame, parent) {}

void DealsCategoryFilterViewController::viewDidLoad() {
    BaseFilterContentController::viewDidLoad();
    m_mobClickKey = QStringLiteral("deal_filter_category_click");
}

void DealsCategoryFilterViewController::setFilterDataArray(const QJsonArray &items) {
    BaseFilterContentController::setFilterDataArray(items);
    // Ids are kept as JSON values, not converted to text.
    QJsonArray dealIDs;
    for (const QJsonValue &value : items)
        if (value.isObject() && present(value.toObject().value(QStringLiteral("id"))))
            dealIDs.append(value.toObject().value(QStringLiteral("id")));
    m_filterCatetories = QJsonArray();
    // The store's tree is read as a copy and never changed.
    const QJsonArray tops = FilterDataManager::sharedFilterDataManager().allMallCategories().toArray();
    for (const QJsonValue &topValue : tops) {
        QJsonObject top = topValue.toObject();
        QJsonArray kept;
        for (const QJsonValue &subValue : top.value(QStringLiteral("sub_categories")).toArray()) {
            const QJsonObject sub = subValue.toObject();
            const QJsonValue id = sub.value(QStringLiteral("category_id"));
            if (!present(id) || !present(sub.value(QStringLiteral("name")))) continue;
            if (!dealIDs.contains(id)) continue;  // same kind only: a text never equals a number
            // A subcategory is hidden only when its count reads exactly "0".
            if (filterFieldText(sub, QStringLiteral("count")) == QLatin1String("0")) continue;
            kept.append(sub);
        }
        // Tops with no surviving subcategory are dropped. So is the top with this literal name,
        // even when it has some.
        if (kept.isEmpty()) continue;
        if (top.value(QStringLiteral("name")) == QJsonValue(QStringLiteral("男士"))) continue;
        // The pruned list replaces the subcategories in the copy only.
        top.insert(QStringLiteral("sub_categories"), kept);
        m_filterCatetories.append(top);
    }
    // When nothing matched but items arrived, one section is built from the first item. Its name
    // heads the section and fills the only row, which carries the item's id; the header's
    // category_id is that id with "10000" in front. Example: {id:"5",name:"X"} gives header id
    // "100005".
    if (m_filterCatetories.isEmpty() && !items.isEmpty()) {
        const QJsonObject first = items.first().toObject();
        const QString name = filterFieldText(first, QStringLiteral("name"));
        const QString id = filterFieldText(first, QStringLiteral("id"));
        QJsonObject sub{{QStringLiteral("category_id"), id}, {QStringLiteral("name"), name}};
        m_filterCatetories.append(QJsonObject{{QStringLiteral("name"), name},
                                              {QStringLiteral("category_id"), QStringLiteral("10000") + id},
                                              {QStringLiteral("sub_categories"), QJsonArray{sub}}});
    }
}

int DealsCategoryFilterViewController::numberOfRowsInSection(TableView *, int section) {
    // Only the open section has rows; kNoSection and any out-of-range section have none, so at
    // most one section is expanded.
    if (section != m_clickedSection || section < 0 || section >= m_filterCatetories.size()) return 0;
    const QJsonValue subs = m_filterCatetories.at(section).toObject().value(QStringLiteral("sub_categories"));
    return subs.isArray() ? int(subs.toArray().size()) : 0;
}

// The header gets tag index+1000 and its name button index+2000; the click handlers subtract the
// same offsets to recover the section. Example: section 3 gets tags 1003 and 2003.
CategorySectionHeaderView *DealsCategoryFilterViewController::getCategorySectionHeaderViewWithIndex(int index,
                                                                                                     int section) {
    // Falls back to the view's frame width while there is no table.
    const qreal w = tableView() ? tableView()->width() : View::frame(view()).width();
    auto *header = new CategorySectionHeaderView(QRectF(0, 0, w, 56), QString(), Fonts::system(22), false, w - 60);
    header->textLabel()->setTextAlignment(TextAlignment::Left);
    View::setTag(header, index + 1000);
    header->setTitleColor(Color::black(), ControlState::Normal);
    if (index >= 0 && index < m_filterCatetories.size()) {
        const QJsonObject top = m_filterCatetories.at(index).toObject();
        // The name is shown after a run of leading blanks.
        header->setTitle(QStringLiteral("       %1").arg(filterFieldText(top, QStringLiteral("name"))),
                         ControlState::Normal);
        header->setContentHorizontalAlignment(Button::HorizontalAlignment::Left);
        header->titleLabel()->setFont(Fonts::system(16));
        header->titleLabel()->setTextAlignment(TextAlignment::Left);
        const int tag = index + 1000;
        header->addTarget(this, ControlEvent::TouchUpInside,
                          [this, tag](Control *, const TouchEvent &) { sectionBtn_clicked(tag); });
        View::setTag(header->categoryNameBtn(), index + 2000);
        const int nameTag = index + 2000;
        header->categoryNameBtn()->addTarget(
            this, ControlEvent::TouchUpInside,
            [this, nameTag](Control *, const TouchEvent &) { parentCategoryClicked(nameTag); });
        header->setBackgroundColor(Color::whiteColor());
        // The arrow is turned upside down only on the open section's header.
        if (section == m_clickedSection)
            header->rotateImageUpsideDown();
        else
            header->rotateImageNormal();
    }
    return header;
}

// Builds a fresh header container on every call: the header, a 1-point white strip across the top
// and a separator line at the bottom. The strip and the line pass touches through to the header.
QWidget *DealsCategoryFilterViewController::viewForHeaderInSection(TableView *table, int section) {
    const qreal w = table->width();
    auto *container = new QWidget;
    View::setFrame(container, QRectF(0, 0, w, 56));
    CategorySectionHeaderView *header = getCategorySectionHeaderViewWithIndex(section, section);
    header->setParent(container);
    header->show();
    auto *white = new QWidget(container);
    View::setFrame(white, QRectF(0, 0, 320, 1));
    View::setBackgroundColor(white, Color::whiteColor());
    white->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *separator = new ImageView(Bundle::imageNamed(QStringLiteral("filter_separate_line")), container);
    View::setFrame(separator, QRectF(0, 55, w, 1));
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    return container;
}

void DealsCategoryFilterViewController::sectionBtn_clicked(int tag) {
    // Example: tag 1002 gives section 2. Tapping it again sets kNoSection; tapping another section
    // opens that one instead.
    const int section = tag - 1000;
    // Whole-table reload: the arrows of every header follow the open section.
    if (section == m_clickedSection)
        m_clickedSection = kNoSection;
    else
        m_clickedSection = section;
    if (tableView()) tableView()->reloadData();
}

void DealsCategoryFilterViewController::parentCategoryClicked(int tag) {
    // The event is sent before the index is checked.
    report(m_mobClickKey);
    const int index = tag - 2000;
    if (index < 0 || index >= m_filterCatetories.size() || !m_filterCatetories.at(index).isObject()) return;
    const QJsonObject parent = m_filterCatetories.at(index).toObject();
    QList<FilterItemData> items;
    FilterItemData first;
    first.setName(filterFieldText(parent, QStringLiteral("name")));
    // The parent's id comes from category_id unless only function_id exists, in which case it is
    // sent as a function filter. Subcategories are always sent as categories.
    if (!parent.contains(QStringLiteral("category_id")) && parent.contains(QStringLiteral("function_id"))) {
        first.setItemID(filterFieldText(parent, QStringLiteral("function_id")));
        first.setFilterType(QStringLiteral("functions"));
    } else {
        first.setItemID(filterFieldText(parent, QStringLiteral("category_id")));
        first.setFilterType(QStringLiteral("categories"));
    }
    items << first;
    for (const QJsonValue &value : parent.value(QStringLiteral("sub_categories")).toArray()) {
        const QJsonObject sub = value.toObject();
        FilterItemData item;
        item.setName(filterFieldText(sub, QStringLiteral("name")));
        item.setItemID(filterFieldText(sub, QStringLiteral("category_id")));
        item.setFilterType(QStringLiteral("categories"));
        items << item;
    }
    // The parent comes first, followed by each of its kept subcategories, all in one call.
    selectFilterItems(items);
}

// Returns nullopt for any out-of-range section or row, so the table callbacks never read past the
// arrays.
std::optional<QJsonObject> DealsCategoryFilterViewController::subCategoryAt(const IndexPath &indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= m_filterCatetories.size()) return std::nullopt;
    const QJsonArray subs =
        m_filterCatetories.at(indexPath.section).toObject().value(QStringLiteral("sub_categories")).toArray();
    if (indexPath.row < 0 || indexPath.row >= subs.size()) return std::nullopt;
    return subs.at(indexPath.row).toObject();
}

TableViewCell *DealsCategoryFilterViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("CategoryFilterItemCell");
    auto *cell = qobject_cast<CategoryFilterItemCell *>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new CategoryFilterItemCell(TableViewCell::Style::Default, identifier);
    const auto sub = subCategoryAt(indexPath);
    // An out-of-range path clears the name on a reused cell.
    cell->setCategoryName(sub ? filterFieldText(*sub, QStringLiteral("name")) : QString());
    return cell;
}

void DealsCategoryFilterViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    report(m_mobClickKey);
    table->deselectRowAtIndexPath(indexPath, true);
    const auto sub = subCategoryAt(indexPath);
    if (!sub) return;
    FilterItemData item;
    item.setName(filterFieldText(*sub, QStringLiteral("name")));
    item.setItemID(filterFieldText(*sub, QStringLiteral("category_id")));
    item.setFilterType(QStringLiteral("categories"));
    // A single row goes through selectedFilterItemData, while a parent header sends its whole
    // group through selectFilterItems.
    selectedFilterItemData(item);
}

// ---- DealsFilterTabBarController

DealsFilterTabBarController::DealsFilterTabBarController(QWidget *parent)
    : BaseFilterTabController(QRectF(40, 44, 280, VedUrEroVuzoziva::screenHeight() - 14), parent) {
    const int H = VedUrEroVuzoziva::screenHeight();
    // The shared deals filter data is applied before any page exists.
    setUpWithFilterData(FilterDataManager::sharedFilterDataManager().dealsFilterData().toObject(), QString(),
                        QString(), QString(), true);
    // Each page starts 41 points down and is H - 104 tall.
    const QRectF pageFrame(0, 41, width(), H - 104);
    m_brandCtrl = new DealsBrandFilterViewController(pageFrame);
    // The brand and function pages get "id" and "name" as keys; the category page reads its own
    // fixed keys.
    m_brandCtrl->setBrandIDKey(QStringLiteral("id"));
    m_brandCtrl->setBrandNameKey(QStringLiteral("name"));
    m_brandCtrl->setDelegate(this);
    m_categoryCtrl = new DealsCategoryFilterViewController(pageFrame);
    m_categoryCtrl->setDelegate(this);
    m_functionCtrl = new DealsFunctionFilterViewController(pageFrame);
    m_functionCtrl->setFunctionIDKey(QStringLiteral("id"));
    m_functionCtrl->setFunctionNameKey(QStringLiteral("name"));
    m_functionCtrl->setDelegate(this);
    // Tab order is brand, category, function, the same order as the event names in
    // changeSeletedTabBarFrom.
    setViewControllers({m_brandCtrl.data(), m_categoryCtrl.data(), m_functionCtrl.data()});
    // Raised so the tab bar stays above the page views added by setViewControllers.
    if (filterTabBar()) filterTabBar()->raise();
}

void DealsFilterTabBarController::selectFilterItem(const FilterItemData &item) {
    // Without a delegate, the choice is dropped.
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItem(item);
}

void DealsFilterTabBarController::selectFilterItems(const QList<FilterItemData> &items) {
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItems(items);
}

void DealsFilterTabBarController::changeSeletedTabBarFrom(int from, int to) {
    static const char *const events[] = {"deal_brand_tab_click", "deal_category_tab_click", "deal_function_tab_click"};
    // Indexes 0 to 2 send the brand, category and function events; other indexes send none but
    // still reach the base switch.
    if (to >= 0 && to < 3) Analytics::current().event(QString::fromLatin1(events[to]));
    BaseFilterTabController::changeSeletedTabBarFrom(from, to);
}
