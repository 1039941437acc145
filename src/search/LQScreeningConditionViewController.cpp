/*
 * Builds a two-level filter panel whose whole state lives in the standard UserDefaults.
 * LQScreeningConditionViewController lists four rows (category, brand, function, price) and shows
 * the stored value of each. A tap pushes LQScreeningConditionDetialViewController with choices
 * built from MallFilterFile. A choice in the chooser sends a product-list request that includes
 * the new value. On success the chooser stores the chosen name and ID, writes the answer's filter
 * back to MallFilterFile, posts the reload notification the panel observes, and pops. "完成" copies
 * the shown values into their "_save" keys and posts the commit notification, while
 * resetButtonClick restores them from those keys. The "screeningConditionType" key locks the brand
 * or function row of a list opened on that dimension.
 */
#include "search/LQScreeningConditionViewController.h"

#include "models/LQ_MallProductListData.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "views/MallFilterFile.h"
#include "views/ScreenRequests.h"

namespace {

// The reload and go-back notification names link the chooser and the panel without either one
// holding the other.
const QString kScreeningReload = QStringLiteral("reloadTableViewforScreeningConditionDetialViewController");
const QString kScreeningGoBack = QStringLiteral("goBackforScreeningConditionDetialViewController");
const QString kScreeningCommit = QStringLiteral("getInfoFromeClassifyBrowse");
// Both tables dequeue cells with this same identifier.
const QString kScreeningCellID = QStringLiteral("HelpTableViewCellIdentifier");
const QColor kScreeningText = Color::rgb(231, 231, 231);
const QColor kScreeningTable = Color::rgb(80, 84, 93);

// Every read and write goes through the standard defaults, so a value written by the chooser is
// what the panel reads on its next reload.
UserDefaults &screeningDefaults() { return UserDefaults::standard(); }
QString screeningValue(const QString &key) { return screeningDefaults().string(key); }
void screeningSet(const QString &key, const QString &value) { screeningDefaults().setValue(key, value); }

// The title bar is 260 by 39 points, which is why both tables start at y = 39.
Label *screeningTitleLabel(QWidget *parent, const QString &text) {
    auto *label = new Label(parent);
    View::setFrame(label, QRectF(0, 0, 260, 39));
    label->setBackgroundColor(Color::rgb(70, 74, 82));
    label->setTextColor(kScreeningText);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::boldSystem(18));
    label->setText(text);
    label->show();
    return label;
}

// Only the normal image differs per button; the highlighted image is shared.
Button *screeningButton(QWidget *parent, const QRectF &frame, const QString &title, const QString &normal) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setTitle(title);
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->setBackgroundImage(Bundle::imageNamed(normal), ControlState::Normal);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("screening_done_select")), ControlState::Highlighted);
    button->show();
    return button;
}

// The dark, plain table of panel and chooser: single grey lines, no footer.
TableView *screeningTable(QWidget *parent, const QRectF &frame) {
    auto *table = new TableView(TableView::Style::Plain, parent);
    View::setFrame(table, frame);
    table->setSeparatorColor(QColor(QStringLiteral("#45484f")));
    table->setBackgroundColor(kScreeningTable);
    table->setBackgroundView(nullptr);
    auto *footer = new QWidget;
    footer->resize(0, 0);
    table->setTableFooterView(footer);
    table->show();
    return table;
}

// Styling is applied only when a cell is created. A reused cell keeps it, but its text and
// accessory must be set again by each caller, and both callers do so.
TableViewCell *screeningCell(TableView *table) {
    TableViewCell *cell = table->dequeueReusableCell(kScreeningCellID);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kScreeningCellID);
        cell->textLabel()->setFont(Fonts::boldSystem(15));
        cell->textLabel()->setTextColor(kScreeningText);
        if (Label *detail = cell->detailTextLabel()) {
            detail->setFont(Fonts::boldSystem(15));
            detail->setTextColor(kScreeningText);
        }
        // The light text needs the dark table behind it.
        cell->setBackgroundColor(kScreeningTable);
    }
    return cell;
}

// Pops only while the chooser is on top. A second trigger, such as the go-back notification, the
// back button and a late request success, therefore cannot pop some other controller.
void popScreeningChooser(ViewController *chooser) {
    NavigationController *navigation = chooser->navigationController();
    if (navigation && navigation->topViewController() == chooser) navigation->popViewController(true);
}

}  // namespace

// ---- LQScreeningConditionViewController

LQScreeningConditionViewController::LQScreeningConditionViewController(QWidget *parent) : ViewController(parent) {}

// The observer lambda captures `this`, so it must be removed before the object goes away.
LQScreeningConditionViewController::~LQScreeningConditionViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// A single static list. A chosen price is stored and sent as its label text, for example "50-99".
const QStringList &LQScreeningConditionViewController::priceLabels() {
    static const QStringList labels{QStringLiteral("全部"),    QStringLiteral("1-49"),    QStringLiteral("50-99"),
                                    QStringLiteral("100-199"), QStringLiteral("200-299"), QStringLiteral("300-399"),
                                    QStringLiteral("400-599"), QStringLiteral("600-799"), QStringLiteral("800以上")};
    return labels;
}

void LQScreeningConditionViewController::loadView() {
    ViewController::loadView();
    View::setBackgroundColor(this, Color::whiteColor());
    // The title takes 39 points and the four rows fit below it, so scrolling is turned off.
    m_tableView = screeningTable(this, QRectF(0, 39, 260, 465));
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void LQScreeningConditionViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    screeningTitleLabel(this, QStringLiteral("设置筛选条件"));
    m_doneButton = screeningButton(this, QRectF(200, 5, 50, 30), QStringLiteral("完成"),
                                   QStringLiteral("screening_done_red_normal"));
    m_doneButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { doneButtonClick(); });
    // The chooser posts this with no user info, which leads to the plain re-read branch of
    // reloadTableView.
    NotificationCenter::defaultCenter().addObserver(this, kScreeningReload, [this](const Notification &note) {
        reloadTableView(note.userInfo);
    });
}

void LQScreeningConditionViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Paired with endPage in viewWillDisappear under the same page name.
    Analytics::current().beginPage(QStringLiteral("筛选"));
}

void LQScreeningConditionViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("筛选"));
}

// With a "first" key, the IDs and type name from the user info replace the stored ones, and "0"
// starts a fresh panel. With any other "first" value, or no key at all, the lists are only re-read
// from the file. The table is reloaded in every case.
void LQScreeningConditionViewController::reloadTableView(const QVariantMap &userInfo) {
    if (userInfo.contains(QStringLiteral("first"))) {
        // This is computed before m_first is overwritten, but from the same value, so it agrees
        // with the check inside reloadTableViewWithNote.
        const bool fresh = userInfo.value(QStringLiteral("first")).toString() == QLatin1String("0");
        m_brand = userInfo.value(QStringLiteral("brand_id")).toString();
        m_category = userInfo.value(QStringLiteral("category_id")).toString();
        m_function = userInfo.value(QStringLiteral("function_id")).toString();
        m_typeName = userInfo.value(QStringLiteral("typeName")).toString();
        m_first = userInfo.value(QStringLiteral("first")).toString();
        if (fresh)
            reloadTableViewWithNote();
        else
            reloadTableViewWithNoNote();
    } else {
        reloadTableViewWithNoNote();
    }
    if (m_tableView) m_tableView->reloadData();
}

void LQScreeningConditionViewController::rebuildListsFromFile() {
    const QVariantMap filter = MallFilterFile::readFilter();
    // Type codes: 1 is category, 2 is brand and 3 is function, each passed to parserArray, which
    // puts an "all" row first.
    m_categories = parserArray(filter.value(QStringLiteral("category")).toList(), 1);
    m_brands = parserArray(filter.value(QStringLiteral("brand")).toList(), 2);
    m_functions = parserArray(filter.value(QStringLiteral("function")).toList(), 3);
}

void LQScreeningConditionViewController::reloadTableViewWithNoNote() { rebuildListsFromFile(); }

void LQScreeningConditionViewController::reloadTableViewWithNote() {
    m_categories.clear();
    m_brands.clear();
    m_functions.clear();
    if (m_first == QLatin1String("0")) {
        // Resets both the shown value and the saved value of every dimension to its "全部…" label
        // before the opening dimension is named below.
        for (const auto &[key, value] : {std::pair{"function", "全部功效"}, std::pair{"category", "全部分类"},
                                         std::pair{"price", "全部价格"}, std::pair{"brand", "全部品牌"}}) {
            screeningSet(QString::fromLatin1(key), QString::fromUtf8(value));
            screeningSet(QString::fromLatin1(key) + QStringLiteral("_save"), QString::fromUtf8(value));
        }
        screeningSet(QStringLiteral("function_id"), m_function);
        screeningSet(QStringLiteral("category_id"), m_category);
        screeningSet(QStringLiteral("brand_id"), m_brand);
        // Brand wins over category, which wins over function. If several IDs are set, only the
        // first non-empty one gets the type name and the lock.
        if (!m_brand.isEmpty()) {
            screeningSet(QStringLiteral("screeningConditionType"), QStringLiteral("brand"));
            screeningSet(QStringLiteral("brand"), m_typeName);
            screeningSet(QStringLiteral("brand_save"), m_typeName);
        } else if (!m_category.isEmpty()) {
            screeningSet(QStringLiteral("screeningConditionType"), QStringLiteral("category"));
            screeningSet(QStringLiteral("category"), m_typeName);
            // parserArray reads this after it has turned the type into "category_1", so the "全部分类"
            // row keeps its ID even if m_category changes later.
            screeningSet(QStringLiteral("category_1_id"), m_category);
            screeningSet(QStringLiteral("category_save"), m_typeName);
        } else if (!m_function.isEmpty()) {
            screeningSet(QStringLiteral("screeningConditionType"), QStringLiteral("function"));
            screeningSet(QStringLiteral("function"), m_typeName);
            screeningSet(QStringLiteral("function_save"), m_typeName);
        } else {
            // A list on none of the three: no row of the previous list stays locked.
            screeningDefaults().remove(QStringLiteral("screeningConditionType"));
        }
    }
    rebuildListsFromFile();
    // Flushes the writes above so the cells read the new values.
    screeningDefaults().synchronize();
}

QList<LQ_HomecCategoriesItemData> LQScreeningConditionViewController::parserArray(const QVariantList &array, int type) {
    QList<LQ_HomecCategoriesItemData> list;
    LQ_HomecCategoriesItemData all;
    // The "all" row has ID "0" unless a category-opened list overrides it below.
    all.setCategoryId(QStringLiteral("0"));
    if (type == 1) {
        all.setCategoryName(QStringLiteral("全部分类"));
        const QString kind = screeningValue(QStringLiteral("screeningConditionType"));
        // The first rebuild after a category-opened list uses m_category and flips the type to
        // "category_1". Every later rebuild reads category_1_id. For example, a list opened on
        // category "12" keeps "12" as the ID of "全部分类".
        if (kind == QLatin1String("category")) {
            // "全部分类" of a list on a category stands for that category, also after re-reads.
            all.setCategoryId(m_category);
            screeningSet(QStringLiteral("screeningConditionType"), QStringLiteral("category_1"));
        } else if (kind == QLatin1String("category_1")) {
            all.setCategoryId(screeningValue(QStringLiteral("category_1_id")));
        }
    } else {
        all.setCategoryName(type == 2 ? QStringLiteral("全部品牌") : QStringLiteral("全部功效"));
    }
    list << all;
    // Reads "name" and "id" as strings. A missing key, or a value that is not a map, yields an
    // item with empty strings.
    for (const QVariant &value : array) {
        const QVariantMap entry = value.toMap();
        LQ_HomecCategoriesItemData item;
        item.setCategoryName(entry.value(QStringLiteral("name")).toString());
        item.setCategoryId(entry.value(QStringLiteral("id")).toString());
        list << item;
    }
    return list;
}

// Texts of up to 6 characters are returned unchanged. From 7 characters on, the first 4 are kept
// and "..." is added, so an 8-character title becomes 7 characters.
QString LQScreeningConditionViewController::InciseProductListTitle(const QString &text) {
    if (text.size() < 7) return text;
    return text.left(4) + QStringLiteral("...");
}

TableViewCell *LQScreeningConditionViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = screeningCell(table);
    static const char *const labels[] = {"分类：", "品牌：", "功效：", "价格："};
    static const char *const keys[] = {"category", "brand", "function", "price"};
    // Clamping keeps the index inside the four-entry arrays, so any row past 3 repeats the price
    // row.
    const int row = std::clamp(indexPath.row, 0, 3);
    cell->textLabel()->setText(QString::fromUtf8(labels[row]));
    if (Label *detail = cell->detailTextLabel()) detail->setText(screeningValue(QString::fromLatin1(keys[row])));
    const QString kind = screeningValue(QStringLiteral("screeningConditionType"));
    // The category row is never locked, because a category-opened list only sets "category" or
    // "category_1". This check matches didSelectRowAtIndexPath, which pushes nothing for a locked
    // row.
    const bool locked = (row == 1 && kind == QLatin1String("brand")) || (row == 2 && kind == QLatin1String("function"));
    cell->setAccessoryType(locked ? TableViewCell::AccessoryType::None
                                  : TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void LQScreeningConditionViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    NavigationController *navigation = navigationController();
    if (!navigation) return;
    const QString kind = screeningValue(QStringLiteral("screeningConditionType"));
    LQScreeningConditionDetialViewController *chooser = nullptr;
    switch (indexPath.row) {
    case 0:
        // Tags 0 to 3 are category, brand, function and price. Price gets labels only, and the
        // other tags get entries only.
        chooser = new LQScreeningConditionDetialViewController(0, m_categories, {});
        break;
    case 1:
        if (kind != QLatin1String("brand")) chooser = new LQScreeningConditionDetialViewController(1, m_brands, {});
        break;
    case 2:
        if (kind != QLatin1String("function"))
            chooser = new LQScreeningConditionDetialViewController(2, m_functions, {});
        break;
    case 3:
        chooser = new LQScreeningConditionDetialViewController(3, {}, priceLabels());
        break;
    default:
        break;
    }
    if (chooser) navigation->pushViewController(chooser, true);
}

// Only the shown names are copied into the "_save" keys. The ID keys already hold the current
// choice.
void LQScreeningConditionViewController::doneButtonClick() {
    screeningSet(QStringLiteral("function_save"), screeningValue(QStringLiteral("function")));
    screeningSet(QStringLiteral("category_save"), screeningValue(QStringLiteral("category")));
    screeningSet(QStringLiteral("brand_save"), screeningValue(QStringLiteral("brand")));
    // The committed price is kept too, so that a reset brings it back.
    screeningSet(QStringLiteral("price_save"), screeningValue(QStringLiteral("price")));
    NotificationCenter::defaultCenter().post(kScreeningCommit);
}

void LQScreeningConditionViewController::resetButtonClick() {
    rebuildListsFromFile();
    // Restores the shown names from their saved copies. The ID keys, by contrast, go back to the
    // IDs the panel was opened with, not to the last saved choice.
    screeningSet(QStringLiteral("function"), screeningValue(QStringLiteral("function_save")));
    screeningSet(QStringLiteral("category"), screeningValue(QStringLiteral("category_save")));
    screeningSet(QStringLiteral("brand"), screeningValue(QStringLiteral("brand_save")));
    screeningSet(QStringLiteral("price"), screeningValue(QStringLiteral("price_save")));
    screeningSet(QStringLiteral("function_id"), m_function);
    screeningSet(QStringLiteral("category_id"), m_category);
    screeningSet(QStringLiteral("brand_id"), m_brand);
    if (m_tableView) m_tableView->reloadData();
}

// ---- LQScreeningConditionDetialViewController

LQScreeningConditionDetialViewController::LQScreeningConditionDetialViewController(
    int tag, const QList<LQ_HomecCategoriesItemData> &entries, const QStringList &labels, QWidget *parent)
    : BaseViewController(parent), m_tag(tag), m_entries(entries), m_labels(labels) {}

LQScreeningConditionDetialViewController::~LQScreeningConditionDetialViewController() {
    // Cancels the pending request first, so its success callback cannot reach a destroyed chooser.
    ScreenRequests::cancelRequest(m_request.data());
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LQScreeningConditionDetialViewController::loadView() {
    BaseViewController::loadView();
    View::setBackgroundColor(this, Color::whiteColor());
    // The height follows the screen (its height minus 109), and unlike the panel's table this one
    // keeps scrolling on.
    m_tableView = screeningTable(this, QRectF(0, 39, 260, VedUrEroVuzoziva::screenHeight() - 109));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void LQScreeningConditionDetialViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    static const char *const titles[] = {"设置分类", "设置品牌", "设置功效", "设置价格区间"};
    screeningTitleLabel(this, QString::fromUtf8(titles[std::clamp(m_tag, 0, 3)]));
    m_backButton = screeningButton(this, QRectF(5, 5, 50, 30), QStringLiteral("返回"),
                                   QStringLiteral("screening_done_normal"));
    m_backButton->addTarget(this, ControlEvent::TouchUpInside,
                            [this](Control *, const TouchEvent &) { backButtonClicked(); });
    ScreenRequests::requestFor(m_request, this);
    // A posted go-back pops the chooser just as the back button does.
    NotificationCenter::defaultCenter().addObserver(this, kScreeningGoBack, [this](const Notification &) { goBack(); });
}

void LQScreeningConditionDetialViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("筛选_选择条件"));
}

void LQScreeningConditionDetialViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("筛选_选择条件"));
}

void LQScreeningConditionDetialViewController::goBack() { popScreeningChooser(this); }

void LQScreeningConditionDetialViewController::backButtonClicked() { popScreeningChooser(this); }

int LQScreeningConditionDetialViewController::numberOfRowsInSection(TableView *, int) {
    return int(m_tag == 3 ? m_labels.size() : m_entries.size());
}

TableViewCell *LQScreeningConditionDetialViewController::cellForRowAtIndexPath(TableView *table,
                                                                               const IndexPath &indexPath) {
    TableViewCell *cell = screeningCell(table);
    QString text;
    bool chosen = false;
    if (m_tag == 3) {
        // QStringList::value gives an empty string for an out-of-range row.
        text = m_labels.value(indexPath.row);
        // The mark is chosen by comparing text, not ID, so entries with equal names are all
        // marked.
        chosen = screeningValue(QStringLiteral("price")) == text;
    } else if (indexPath.row >= 0 && indexPath.row < m_entries.size()) {
        static const char *const keys[] = {"category", "brand", "function"};
        text = m_entries.at(indexPath.row).categoryName();
        chosen = screeningValue(QString::fromLatin1(keys[std::clamp(m_tag, 0, 2)])) == text;
    }
    cell->textLabel()->setText(text);
    if (chosen) {
        // A new image view is made for each chosen cell. Unchosen cells set a null accessory, so a
        // reused cell loses its old mark.
        auto *mark = new ImageView(Bundle::imageNamed(QStringLiteral("screening_select")));
        mark->resize(mark->sizeHint());
        cell->setAccessoryView(mark);
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

void LQScreeningConditionDetialViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // m_select is kept for the success callback, which stores the choice.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(table, 0)) return;
    m_select = indexPath.row;
    static const char *const events[] = {"mall_list_shaixuan_category", "mall_list_shaixuan_brands",
                                         "mall_list_shaixuan_function", "mall_list_shaixuan_price"};
    Analytics::current().event(QString::fromLatin1(events[std::clamp(m_tag, 0, 3)]));
    QString brand = screeningValue(QStringLiteral("brand_id"));
    QString category = screeningValue(QStringLiteral("category_id"));
    QString function = screeningValue(QStringLiteral("function_id"));
    // Every dimension starts from its stored value, and only the tapped dimension is replaced
    // below.
    QString price = screeningValue(QStringLiteral("price"));
    if (m_tag == 0) category = m_entries.at(m_select).categoryId();
    if (m_tag == 1) brand = m_entries.at(m_select).categoryId();
    if (m_tag == 2) function = m_entries.at(m_select).categoryId();
    if (m_tag == 3) price = m_labels.at(m_select);
    // Sends an empty search key; the next three arguments are fixed.
    ScreenRequests::requestFor(m_request, this)
        ->startMallProductListActionWithSearchKeyPrice(QString(), QStringLiteral("11"), QStringLiteral("1"),
                                                        QStringLiteral("1"), brand, category, function, price);
    // Nothing is stored until the request succeeds, so this reload still marks the previous
    // choice.
    table->reloadData();
}

void LQScreeningConditionDetialViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    const LQ_MallProductListData answer(data);
    // The same bounds check as the one before the request. Without a successful answer nothing is
    // stored, so the panel keeps the old value.
    if (m_select < 0 || m_select >= numberOfRowsInSection(m_tableView, 0)) return;
    if (m_tag == 3) {
        screeningSet(QStringLiteral("price"), m_labels.at(m_select));
    } else {
        static const char *const keys[] = {"category", "brand", "function"};
        const QString key = QString::fromLatin1(keys[std::clamp(m_tag, 0, 2)]);
        screeningSet(key, m_entries.at(m_select).categoryName());
        // For example, tag 1 writes "brand" and "brand_id". Price has no ID key, because its label
        // is its value.
        screeningSet(key + QStringLiteral("_id"), m_entries.at(m_select).categoryId());
    }
    // The panel's reload re-reads this file, so its choice lists narrow to the facets in this
    // answer.
    MallFilterFile::writeFilter(answer.filter());
    NotificationCenter::defaultCenter().post(kScreeningReload);
    popScreeningChooser(this);
}
