/*
 * Lists the sale types taken from a discount answer's "type" array in a plain table and hands the
 * chosen type to its delegate. The owner sets the array and then calls reloadData. The table
 * exists only after viewDidLoad, so calling reloadData before then does nothing.
 */
#include "brandsales/PopDiscountTypesController.h"

#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {
const QColor kGround = Color::rgb(245, 245, 245);
}  // namespace

PopDiscountTypesController::PopDiscountTypesController(QWidget *parent) : ViewController(parent) {
    // Leaves 40 points of the centre visible on the left and sits below a 44-point bar. With a
    // 568-point screen the height is 568 - 20 - 44 = 504.
    View::setFrame(this, QRectF(40, 44, 280, DeviceInfo::current().screenSize.height() - 20 - 44));
}

QJsonArray PopDiscountTypesController::typesOf(const LQPopDiscountList &list) {
    // A missing or non-array "type" value gives an empty array.
    return list.m_Dictionary().value(QStringLiteral("type")).toArray();
}

void PopDiscountTypesController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, View::frame(this).width(), View::frame(this).height()));
    m_table->setBackgroundColor(kGround);
    auto *ground = new QWidget;
    ground->resize(m_table->size());
    View::setBackgroundColor(ground, kGround);
    m_table->setBackgroundView(ground);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    createTableFooterView();
    m_table->show();
}

void PopDiscountTypesController::createTableFooterView() {
    // No empty separator rows below the types.
    auto *footer = new QWidget;
    footer->resize(320, 1);
    m_table->setTableFooterView(footer);
}

void PopDiscountTypesController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    Analytics::current().event(QStringLiteral("pop_filter"));
}

void PopDiscountTypesController::didReceiveMemoryWarning() {
    // With the types dropped, the table shows zero rows once it reloads.
    m_popTypes = QJsonArray();
    ViewController::didReceiveMemoryWarning();
}

void PopDiscountTypesController::reloadData() {
    if (m_table) m_table->reloadData();
}

TableViewCell *PopDiscountTypesController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("Cell");
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    // Font, background and selection look are set only when a cell is created, and reused cells
    // keep them.
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->textLabel()->setFont(Fonts::system(18));
        cell->setBackgroundColor(Color::clear());
        auto *selected = new QWidget;
        View::setBackgroundColor(selected, Color::rgb(217, 217, 217));
        selected->setAutoFillBackground(true);
        cell->setSelectedBackgroundView(selected);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
    }
    const QJsonValue element = m_popTypes.at(indexPath.row);
    // Names are indented by four spaces. Out-of-range rows and elements that are not objects show
    // kBrokenRowText instead of a name.
    if (indexPath.row >= 0 && indexPath.row < m_popTypes.size() && element.isObject())
        cell->textLabel()->setText(QStringLiteral("    %1").arg(LQPopDiscountTypeItemData(element).typeName()));
    else
        cell->textLabel()->setText(kBrokenRowText);
    return cell;
}

void PopDiscountTypesController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    Analytics::current().event(QStringLiteral("pop_type_click"));
    table->deselectRowAtIndexPath(indexPath, true);
    PopDiscountTypesControllerDelegate *delegate = m_delegate.get();
    // The tap is logged and deselected even when no delegate is set or the row is out of range.
    // Only elements that are objects reach the delegate.
    if (!delegate || indexPath.row < 0 || indexPath.row >= m_popTypes.size()) return;
    const QJsonValue element = m_popTypes.at(indexPath.row);
    if (element.isObject()) delegate->selectedLQPopDiscountTypeItemData(LQPopDiscountTypeItemData(element));
}
