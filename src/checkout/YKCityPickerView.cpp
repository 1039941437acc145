/*
 * Drives a three-column picker of province, city and district from a pluggable data source.
 * Selecting a row in a column stores that row and refills every column to its right from the data
 * source. Each refilled column restarts at its first row, and the delegate then gets the full
 * current triple. setDataSource loads the provinces and, when the source also implements
 * YKCityPickerDefaults, replays the default choices column by column through the same selection
 * path. An empty column still shows one blank row, and current* return null whenever a stored row
 * is outside its list.
 */
#include "checkout/YKCityPickerView.h"

#include <QPainter>

#include "platform/Fonts.h"
#include "ui/Color.h"

namespace {

// A picker row that paints its title, centred, in the wheel's font.
class RegionRowView : public QWidget {
public:
    explicit RegionRowView(const QString &title) : m_title(title) {}
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override {
        // Long names ("新疆维吾尔自治区") shrink to fit their column before they are cut.
        QFont font = Fonts::system(20);
        // The font drops one point at a time while the title is wider than the column less 6
        // points, stopping at 13. For example, at size 14 the loop sets size 13 and then ends.
        for (qreal size = 20; size > 13 && QFontMetrics(font).horizontalAdvance(m_title) > width() - 6; --size)
            font = Fonts::system(size - 1);
        QPainter painter(this);
        painter.setFont(font);
        painter.setPen(Color::rgb(40, 40, 40));
        // A title still too wide at 13 points is cut with an ellipsis at the full width.
        painter.drawText(rect(), Qt::AlignCenter, QFontMetrics(font).elidedText(m_title, Qt::ElideRight, width()));
    }

private:
    QString m_title;
};

}  // namespace

YKCityPickerView::YKCityPickerView(const QRect &frame, QWidget *parent)
    : QWidget(parent), m_picker(new PickerView(this)) {
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The wheel fills this view, and the view acts as its data source and delegate.
    m_picker->setGeometry(0, 0, frame.width(), frame.height());
    m_picker->setShowsSelectionIndicator(true);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
}

YK_SystemAddressDataPtr YKCityPickerView::at(const QList<YK_SystemAddressDataPtr> &list, int row) {
    // Any row outside the list, including -1, gives null. A null here is what the current* getters
    // report.
    return row >= 0 && row < list.size() ? list.at(row) : nullptr;
}

const QList<YK_SystemAddressDataPtr> &YKCityPickerView::column(int component) const {
    // Any component other than 0 or 1 reads the districts.
    return component == 0 ? m_provinces : component == 1 ? m_cities : m_areas;
}

int YKCityPickerView::findIndexByName(const QString &name,
                                      const QList<YK_SystemAddressDataPtr> &array) {
    for (int i = 0; i < array.size(); ++i)
        if (array.at(i) && array.at(i)->mname() == name)
            return i;
    return -1;
}

void YKCityPickerView::setDataSource(YKCityPickerDataSource *dataSource) {
    m_dataSource = dataSource;
    m_provinces = dataSource ? dataSource->provinceArray() : QList<YK_SystemAddressDataPtr>();
    m_picker->reloadAllComponents();
    // The defaults are offered only when the data source also implements YKCityPickerDefaults.
    auto *defaults = dynamic_cast<YKCityPickerDefaults *>(dataSource);
    if (!defaults)
        return;
    const YK_SystemAddressDataPtr province = defaults->defaultProvince();
    const YK_SystemAddressDataPtr city = defaults->defaultCity();
    const YK_SystemAddressDataPtr area = defaults->defaultArea();
    int row = 0;
    if (province)
        for (int i = 0; i < m_provinces.size(); ++i)
            if (m_provinces.at(i) == province || m_provinces.at(i)->mid() == province->mid()) {
                row = i;
                break;
            }
    // The province must be selected first, since that refills m_cities, which the city lookup
    // below searches. The city in turn refills m_areas for the district lookup.
    selectAsUser(row, 0);
    const int cityRow = city ? findIndexByName(city->mname(), m_cities) : -1;
    // A default city not found in the refilled list falls back to row 0.
    selectAsUser(cityRow < 0 ? 0 : cityRow, 1);
    const int areaRow = area ? findIndexByName(area->mname(), m_areas) : -1;
    selectAsUser(areaRow < 0 ? 0 : areaRow, 2);
}

void YKCityPickerView::selectAsUser(int row, int component) {
    m_picker->selectRow(row, component, true);
    // Calling the delegate method directly applies the same storing, refilling and reporting as a
    // user's choice.
    pickerViewDidSelectRow(m_picker, row, component);
}

int YKCityPickerView::pickerViewNumberOfRowsInComponent(PickerView *, int component) {
    const int count = int(column(component).size());
    // For example, a province with no cities still shows one row, titled empty because at()
    // returns null.
    return count == 0 ? 1 : count;
}

QString YKCityPickerView::pickerViewTitleForRow(PickerView *, int row, int component) {
    const YK_SystemAddressDataPtr record = at(column(component), row);
    return record ? record->description() : QString();
}

QWidget *YKCityPickerView::pickerViewViewForRow(PickerView *picker, int row, int component, QWidget *) {
    // A new row view is built on every call, and reusingView is not used.
    return new RegionRowView(pickerViewTitleForRow(picker, row, component));
}

void YKCityPickerView::pickerViewDidSelectRow(PickerView *, int row, int component) {
    // A selection in an empty column changes nothing and reports nothing.
    if (component < 0 || component > 2 || column(component).isEmpty())
        return;
    (component == 0 ? m_provinceRow : component == 1 ? m_cityRow : m_areaRow) = row;
    // A refilled column starts on its first row.
    if (component == 0) {
        const YK_SystemAddressDataPtr province = currentProvince();
        m_cities = province && m_dataSource ? m_dataSource->cityArrayByProvince(province.get())
                                            : QList<YK_SystemAddressDataPtr>();
        m_picker->reloadComponent(1);
        m_picker->selectRow(0, 1);
        // After a province change, the city row becomes the wheel's selected row, or -1 when no
        // province is current.
        m_cityRow = province ? m_picker->selectedRowInComponent(1) : -1;
    }
    if (component <= 1) {
        const YK_SystemAddressDataPtr city = currentCity();
        m_areas = city && m_dataSource ? m_dataSource->areaArrayByCity(city.get())
                                       : QList<YK_SystemAddressDataPtr>();
        m_picker->reloadComponent(2);
        m_picker->selectRow(0, 2);
        m_areaRow = city ? m_picker->selectedRowInComponent(2) : -1;
    }
    // The delegate hears once per selection with all three values. For example, choosing province
    // row 3 reports that province with its first city and that city's first district.
    if (m_delegate)
        m_delegate->cityPicker(this, currentProvince(), currentCity(), currentArea());
}
