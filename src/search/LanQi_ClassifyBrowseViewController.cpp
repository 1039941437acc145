/*
 * Shows three browse views, categories, brands and effects, each in its own table, switched by a
 * three-segment control. A pick either opens the product list or, when the screen was opened from
 * a list, posts the choice back and pops. Each segment change clears that segment's data, hides
 * all tables and starts its request, and the success callback fills the data and shows only that
 * table. The category table has one header per top category and a single grid row under the open
 * header only. The brand table has one section per sorted key of the brand dictionary, and the
 * effect table one grid row. Grid cells report taps back through the branch-cell delegate methods.
 */
#include "search/LanQi_ClassifyBrowseViewController.h"

#include <QJsonArray>
#include <cmath>

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"

namespace {

const QColor kSeparatorGrey = Color::rgb(204, 204, 204);

// Tags 1 and 2 get their own titles; 3 and anything else get the effect title.
QString titleForSegment(int lastTag) {
    switch (lastTag) {
    case 1: return QStringLiteral("分类浏览");
    case 2: return QStringLiteral("品牌浏览");
    default: return QStringLiteral("功效浏览");
    }
}

// Three tiles per grid row, rounded up: 0 gives 0 rows, 1 to 3 give 1, and 7 give 3.
int gridRows(int tiles) { return (tiles + 2) / 3; }

}  // namespace

// tag picks the starting table; fromeList decides what choose() does with a pick.
LanQi_ClassifyBrowseViewController::LanQi_ClassifyBrowseViewController(int tag, bool fromeList, QWidget *parent)
    : BaseViewController(parent), m_tag(tag), m_fromeList(fromeList) {
    setNibName(QStringLiteral("LanQi_ClassifyBrowseViewController"));
}

// Cancels whichever of the three list requests may still be pending.
LanQi_ClassifyBrowseViewController::~LanQi_ClassifyBrowseViewController() {
    ScreenRequests::cancelRequest(m_Mall_CategoryAction.data());
    ScreenRequests::cancelRequest(m_Mall_BrandAction.data());
    ScreenRequests::cancelRequest(m_Mall_FunctionAction.data());
}

// Each table is a child of view(), with this object as data source and delegate; the empty footer
// view ends the table after its last row.
TableView *LanQi_ClassifyBrowseViewController::makeTable(const QRectF &frame) {
    auto *table = new TableView(TableView::Style::Plain, view());
    View::setFrame(table, frame);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(Color::rgb(245, 245, 245));
    table->setTableFooterView(new QWidget);
    return table;
}

void LanQi_ClassifyBrowseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_showDetialCategory = false;
    // The tables get what is left of the screen height after the tab and navigation bars and two
    // fixed amounts.
    const qreal h = VedUrEroVuzoziva::screenHeight() - 20 - 41 - LanQiStatusUtility::getTabBarHeight() -
                    LanQiStatusUtility::getNavigationBarHeight();
    m_table_classifybrowse = makeTable(QRectF(0, 44, 320, h));
    m_table_classifybrowse->setObjectName(QStringLiteral("m_table_classifybrowse"));
    m_table_classifybrowse->setSeparatorColor(kSeparatorGrey);
    m_table_classifybrowse->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table_Brandbrowse = makeTable(QRectF(0, 44, 320, h));
    m_table_Brandbrowse->setObjectName(QStringLiteral("m_table_Brandbrowse"));
    m_table_Brandbrowse->setSeparatorColor(Qt::transparent);
    // The effect table sits at 43 and stays hidden until its segment is chosen.
    m_table_Function = makeTable(QRectF(0, 43, 320, h));
    m_table_Function->setObjectName(QStringLiteral("m_table_Function"));
    m_table_Function->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table_Function->setSeparatorColor(kSeparatorGrey);
    m_table_Function->hide();
    // Tag 1 starts on categories; any other tag, including 3, starts on the brand table with
    // m_int_lastTag 2.
    if (m_tag == 1) {
        m_int_lastTag = 1;
        m_table_classifybrowse->show();
        m_table_Brandbrowse->hide();
    } else {
        m_int_lastTag = 2;
        m_table_Brandbrowse->show();
        m_table_classifybrowse->hide();
    }
    // The control opens with segment m_int_lastTag - 1 selected, so it matches the table just
    // shown.
    m_segmentedControl = new LSSegmentController(
        QRectF(0, 0, 320, 44), Bundle::imageNamed(QStringLiteral("segmentController_select_1")),
        Bundle::imageNamed(QStringLiteral("segmentController_normal_1")), m_int_lastTag - 1, 3, 2, view());
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->show();
    setTitle(m_tag == 1 ? QStringLiteral("分类浏览") : m_tag == 2 ? QStringLiteral("品牌浏览") : QStringLiteral("功效浏览"));
}

void LanQi_ClassifyBrowseViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("分类浏览"));
    // While no top categories are loaded, each appearance hides the category table and requests
    // the list for the starting tag.
    if (topCategories().isEmpty()) {
        m_table_classifybrowse->hide();
        if (m_tag == 1)
            starRequestMallCategoryList();
        else
            starRequestMallBrandList();
    }
}

// Leaving the screen stops the spinner and drops the pending category and brand requests.
void LanQi_ClassifyBrowseViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    stopLoading();
    Analytics::current().endPage(QStringLiteral("分类浏览"));
    ScreenRequests::cancelRequest(m_Mall_CategoryAction.data());
    ScreenRequests::cancelRequest(m_Mall_BrandAction.data());
}

void LanQi_ClassifyBrowseViewController::LSSegmentControlleClicked(LSSegmentController *control, int index) {
    const QPixmap selected = Bundle::imageNamed(QStringLiteral("segmentController_select_1"));
    const QPixmap normal = Bundle::imageNamed(QStringLiteral("segmentController_normal_1"));
    control->setSelectedImage(selected, normal, index, 2);
    // The re-skin whitens every title, which the light segment art would hide: the chosen one
    // in the shop's pink, the others dark, as the bar first showed them.
    for (int i = 0; i < control->segments().size(); ++i) control->setImage(i == index ? selected : normal, i == index, unsigned(i));
    // The re-skin above runs on every tap; only a change of segment fetches data. index is
    // 0-based, while tags start at 1.
    if (m_int_lastTag == index + 1) return;
    m_int_lastTag = index + 1;
    buttonRequestClassifyorBrand(index + 1);
    setTitle(titleForSegment(index + 1));
}

// Tags 3 and 2 empty their list and reload first, so old rows do not linger; tag 1 keeps the old
// categories until a success replaces them. All three tables are then hidden until a success
// callback shows one; any other tag returns before hiding anything.
void LanQi_ClassifyBrowseViewController::buttonRequestClassifyorBrand(int tag) {
    switch (tag) {
    case 3:
        m_mutarray_Function.clear();
        m_table_Function->reloadData();
        starRequestMallFunctionList();
        break;
    case 2:
        m_mutarray_Brand.clear();
        m_table_Brandbrowse->reloadData();
        starRequestMallBrandList();
        break;
    case 1: starRequestMallCategoryList(); break;
    default: return;
    }
    m_table_classifybrowse->hide();
    m_table_Brandbrowse->hide();
    m_table_Function->hide();
}

void LanQi_ClassifyBrowseViewController::starRequestMallCategoryList() {
    // startLoading is paired with the stopLoading in each success callback and in
    // viewWillDisappear.
    startLoading();
    ScreenRequests::requestFor(m_Mall_CategoryAction, this)->startMallCategoryListAction();
}

void LanQi_ClassifyBrowseViewController::starRequestMallBrandList() {
    startLoading();
    ScreenRequests::requestFor(m_Mall_BrandAction, this)->startMallBrandListAction();
}

void LanQi_ClassifyBrowseViewController::starRequestMallFunctionList() {
    startLoading();
    ScreenRequests::requestFor(m_Mall_FunctionAction, this)->startMallFunctionListAction();
}

void LanQi_ClassifyBrowseViewController::onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) {
    stopLoading();
    // An empty list keeps the previous data, and the table stays hidden.
    if (data.categoryList().isEmpty()) return;
    m_Data_MallCategoryList = data;
    m_table_classifybrowse->show();
    m_table_classifybrowse->reloadData();
}

void LanQi_ClassifyBrowseViewController::onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) {
    stopLoading();
    const auto letters = data.brandListDict();
    if (letters.isEmpty()) return;
    m_Data_MallBrandList = data;
    for (auto it = letters.begin(); it != letters.end(); ++it) m_mutarray_Brand << it.key();
    // QString::compare orders by UTF-16 code units, so, for example, "B" sorts before "a". The
    // sorted keys are both the section order and the index titles.
    std::sort(m_mutarray_Brand.begin(), m_mutarray_Brand.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    m_table_Brandbrowse->show();
    m_table_Brandbrowse->reloadData();
}

void LanQi_ClassifyBrowseViewController::onMallFunctioListActionSuccessWithData(const QJsonValue &data) {
    stopLoading();
    const QJsonArray functions = data.toArray();
    if (functions.isEmpty()) return;
    // Each JSON entry becomes one effect tile, in server order.
    for (const QJsonValue &function : functions) m_mutarray_Function << LQ_MallFunctionItemData(function);
    m_table_Function->show();
    m_table_Function->reloadData();
}

void LanQi_ClassifyBrowseViewController::onRequestError(const Error &error) {
    BaseViewController::onRequestError(error);
}

// ---- tables

int LanQi_ClassifyBrowseViewController::numberOfSectionsInTableView(TableView *table) {
    if (table == m_table_classifybrowse) return int(topCategories().size());
    if (table == m_table_Brandbrowse) return int(m_mutarray_Brand.size());
    return 1;
}

int LanQi_ClassifyBrowseViewController::numberOfRowsInSection(TableView *table, int section) {
    // Only the open section has a row, the tile grid; every other section shows its header alone.
    if (table == m_table_classifybrowse) return m_showDetialCategory && section == m_selectedCategoryTag ? 1 : 0;
    if (table == m_table_Brandbrowse)
        return int(m_Data_MallBrandList.brandListDict().value(m_mutarray_Brand.value(section)).size());
    return 1;
}

QStringList LanQi_ClassifyBrowseViewController::sectionIndexTitlesForTableView(TableView *table) {
    return table == m_table_Brandbrowse ? m_mutarray_Brand : QStringList();
}

qreal LanQi_ClassifyBrowseViewController::heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (table == m_table_classifybrowse) {
        const auto tops = topCategories();
        if (indexPath.section >= tops.size()) return 0;
        // The "+ 1" counts the "全部" tile that cellForRowAtIndexPath puts first. Example: 5
        // sub-categories give 6 tiles, so 2 rows, a height of 84.
        return gridRows(int(tops.at(indexPath.section).sub_categories().size()) + 1) * 42;
    }
    if (table == m_table_Brandbrowse) return 35;
    // The single effect row is sized to hold every effect tile; no effects give a height of 0.
    return gridRows(int(m_mutarray_Function.size())) * 42;
}

qreal LanQi_ClassifyBrowseViewController::heightForHeaderInSection(TableView *table, int) {
    if (table == m_table_classifybrowse) return 44;
    if (table == m_table_Brandbrowse) return 35;
    return 0;
}

QWidget *LanQi_ClassifyBrowseViewController::viewForHeaderInSection(TableView *table, int section) {
    // A new header is built on each call, and its tap gesture sends the section to didTap.
    if (table == m_table_classifybrowse) {
        const auto tops = topCategories();
        if (section >= tops.size()) return nullptr;
        const LQ_MallCategoryItemData &top = tops.at(section);
        auto *header = new QWidget;
        View::setFrame(header, QRectF(0, 0, 320, 44));
        auto *line = new QWidget(header);
        View::setFrame(line, QRectF(0, 0, 320, 0.5));
        View::setBackgroundColor(line, Color::rgb(173, 173, 173));
        auto *label = new Label(header);
        View::setFrame(label, QRectF(0, 1, 320, 43));
        View::setBackgroundColor(label, Color::whiteColor());
        label->setTextColor(Color::rgb(40, 40, 40));
        label->setTextAlignment(TextAlignment::Left);
        label->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 15));
        label->setText(QStringLiteral("  %1(%2)").arg(top.category_name(), top.count()));
        View::setTag(label, section + 1);
        // An open section swaps to the "select" arrow art and a wider, flatter frame.
        const bool open = m_showDetialCategory && m_selectedCategoryTag == section;
        auto *arrow = new ImageView(
            Bundle::imageNamed(open ? QStringLiteral("com_garyArrowhead_select") : QStringLiteral("com_garyArrowhead")),
            header);
        View::setFrame(arrow, open ? QRectF(297, 18, 14, 8) : QRectF(300, 15, 8, 14));
        View::setTag(arrow, section + 1);
        new TapGestureRecognizer(header, [this, section](GestureRecognizer *) { didTap(section); });
        return header;
    }
    if (table == m_table_Brandbrowse) {
        auto *header = new QWidget;
        View::setFrame(header, QRectF(0, 0, 296, 35));
        auto *label = new Label(header);
        View::setFrame(label, QRectF(5, 5, 29, 29));
        View::setBackgroundColor(label, Color::rgb(0xCC, 0xCC, 0xCC));
        label->setTextColor(Color::whiteColor());
        label->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 15));
        label->setTextAlignment(TextAlignment::Center);
        label->setText(m_mutarray_Brand.value(section));
        return header;
    }
    return nullptr;
}

TableViewCell *LanQi_ClassifyBrowseViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // A brand cell's views are built once; on reuse the name label is found again through its tag
    // 301.
    if (table == m_table_Brandbrowse) {
        const QString identifier = QStringLiteral("BrandBrowseCell");
        auto *cell = table->dequeueReusableCell(identifier);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, identifier);
            auto *name = new Label(cell->contentView());
            View::setFrame(name, QRectF(15, 8, 250, 21));
            View::setTag(name, 301);
            name->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 14));
            auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("com_garyArrowhead")), cell->contentView());
            View::setFrame(arrow, QRectF(260, 11, 8, 14));
            auto *line = new QWidget(cell->contentView());
            View::setFrame(line, QRectF(0, 34, 277, 1));
            View::setBackgroundColor(line, Color::rgb(0xCC, 0xCC, 0xCC));
            auto *selected = new QWidget;
            View::setBackgroundColor(selected, Color::rgb(236, 236, 236));
            cell->setSelectedBackgroundView(selected);
            cell->setBackgroundColor(Color::whiteColor());
        }
        const auto brands = m_Data_MallBrandList.brandListDict().value(m_mutarray_Brand.value(indexPath.section));
        if (auto *name = qobject_cast<Label *>(View::viewWithTag(cell->contentView(), 301)))
            name->setText(indexPath.row < brands.size() ? brands.at(indexPath.row).brand_name() : QString());
        return cell;
    }
    const QString identifier = QStringLiteral("TopCellIdentifier2");
    // The static_cast holds because only LQMarketPlaceBranchCell instances are ever created under
    // this identifier, which the category and effect tables share.
    auto *cell = static_cast<LQMarketPlaceBranchCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new LQMarketPlaceBranchCell(TableViewCell::Style::Default, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    // The delegate is set on every call, reused cells included, so tile taps always reach this
    // controller.
    cell->setDelegate(this);
    if (table == m_table_classifybrowse) {
        const auto tops = topCategories();
        if (indexPath.section < tops.size()) {
            const LQ_MallCategoryItemData &top = tops.at(indexPath.section);
            // A synthetic "全部" tile carries the top category's id and count and goes first. Tile 0
            // therefore means the whole category and tile i means sub-category i - 1, as
            // LQMarketPlaceBranchCellDelegateEvent expects.
            LQ_MallCategoryItemData all;
            all.setCategoryFirst_name(QStringLiteral("全部"));
            all.setCategoryFirst_id(top.category_id());
            all.setCountFirst(top.count());
            cell->addBranchArrayFromeClassify(QList<LQ_MallCategoryItemData>{all} + top.sub_categories());
        }
    } else {
        cell->addBranchArrayFromeClassify(m_mutarray_Function);
    }
    return cell;
}

void LanQi_ClassifyBrowseViewController::didTap(int section) {
    // Tapping the open section toggles it; tapping another closes the old one, reloads, then opens
    // the new one.
    if (section == m_selectedCategoryTag) {
        m_showDetialCategory = !m_showDetialCategory;
    } else {
        m_showDetialCategory = false;
        m_table_classifybrowse->reloadData();
        m_selectedCategoryTag = section;
        m_showDetialCategory = true;
    }
    m_table_classifybrowse->reloadData();
    // The scroll runs only when a section is open and it is not section 0.
    if (m_showDetialCategory && m_selectedCategoryTag != 0) {
        // The open row goes to the top just below its header, which floats over the rows.
        TableView *table = m_table_classifybrowse;
        // The offset is clamped to the scrollable range. Example: content 900 high in a 400-high
        // frame gives a bottom of 500, so a header at 620 scrolls to 500.
        const qreal bottom = std::max<qreal>(0, table->contentSize().height() - View::frame(table).height());
        const qreal y = std::clamp<qreal>(table->rectForHeaderInSection(m_selectedCategoryTag).y(), 0, bottom);
        table->setContentOffset(QPointF(0, y));
    }
}

void LanQi_ClassifyBrowseViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // The event is sent for a tap in any table, but only brand rows lead anywhere.
    Analytics::current().event(QStringLiteral("mall_brands"));
    if (table != m_table_Brandbrowse) return;
    const auto brands = m_Data_MallBrandList.brandListDict().value(m_mutarray_Brand.value(indexPath.section));
    if (indexPath.row < 0 || indexPath.row >= brands.size()) return;
    const LQ_MallBrandItemData &brand = brands.at(indexPath.row);
    choose(brand.brand_id(), QString(), QString(), brand.brand_name());
}

// ---- choices

void LanQi_ClassifyBrowseViewController::LQMarketPlaceBranchCellDelegateWithMallFunction(int index, bool isMallFunction) {
    Analytics::current().event(QStringLiteral("mall_function"));
    // Taps that are not effect tiles, and indexes outside the effect list, are ignored after the
    // event is sent.
    if (!isMallFunction || index < 0 || index >= m_mutarray_Function.size()) return;
    const LQ_MallFunctionItemData &function = m_mutarray_Function.at(index);
    choose(QString(), QString(), function.function_id(), function.function_name());
}

void LanQi_ClassifyBrowseViewController::LQMarketPlaceBranchCellDelegateEvent(int index, const TouchEvent &event) {
    Analytics::current().event(QStringLiteral("mall_category"));
    // The top category is the one of the row under the touch.
    const auto path = m_table_classifybrowse->indexPathForRowAtPoint(event.locationInView(m_table_classifybrowse));
    const auto tops = topCategories();
    if (!path || path->section >= tops.size()) return;
    const LQ_MallCategoryItemData &top = tops.at(path->section);
    // Tile 0 chooses the whole top category: by its function id when it has one, otherwise by its
    // category id.
    if (index == 0) {
        if (top.function_id().isEmpty())
            choose(QString(), top.category_id(), QString(), top.category_name());
        else
            choose(QString(), QString(), top.function_id(), top.category_name());
        return;
    }
    const auto subs = top.sub_categories();
    if (index - 1 >= subs.size()) return;
    const LQ_MallCategoryItemData &sub = subs.at(index - 1);
    // A sub-category passes a function id only when the top's id is the literal "65"; otherwise it
    // sends none.
    choose(QString(), sub.category_id(), top.function_id() == QLatin1String("65") ? QStringLiteral("65") : QString(),
           sub.category_name());
}

void LanQi_ClassifyBrowseViewController::choose(const QString &brandID, const QString &categoryID,
                                                const QString &functionID, const QString &typeName) {
    // Opened on its own, the screen pushes the product list for the choice.
    if (!m_fromeList) {
        Go2PageUtility::go2ProductListViewController(this, QString(), brandID, categoryID, functionID, typeName);
        return;
    }
    // Opened from a list, it posts all five keys, with empty strings for unused ids, then pops
    // back to that list.
    NotificationCenter::defaultCenter().post(QStringLiteral("getInfoFromeClassifyBrowse"), QVariant(),
                                             QVariantMap{{"brand_id", brandID},
                                                         {"typeName", typeName},
                                                         {"category_id", categoryID},
                                                         {"function_id", functionID},
                                                         {"keys", QString()}});
    if (NavigationController *navigation = navigationController()) navigation->popViewController(true);
}
