#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "shell/YK_SystemAddressData.h"
#include "ui/PickerView.h"

class YKCityPickerView;

// Where the picker's three columns come from.
class YKCityPickerDataSource {
public:
    virtual ~YKCityPickerDataSource() = default;
    virtual QList<YK_SystemAddressDataPtr> provinceArray() = 0;
    virtual QList<YK_SystemAddressDataPtr> cityArrayByProvince(const YK_SystemAddressData *province) = 0;
    virtual QList<YK_SystemAddressDataPtr> areaArrayByCity(const YK_SystemAddressData *city) = 0;
};

// A data source that also offers a starting choice answers all three (each may be none).
class YKCityPickerDefaults {
public:
    virtual ~YKCityPickerDefaults() = default;
    virtual YK_SystemAddressDataPtr defaultProvince() = 0;
    virtual YK_SystemAddressDataPtr defaultCity() = 0;
    virtual YK_SystemAddressDataPtr defaultArea() = 0;
};

class YKCityPickerDelegate {
public:
    virtual ~YKCityPickerDelegate() = default;
    virtual void cityPicker(YKCityPickerView *picker, const YK_SystemAddressDataPtr &province,
                            const YK_SystemAddressDataPtr &city,
                            const YK_SystemAddressDataPtr &area) = 0;
};

// The province / city / district picker: choosing in a column refills the columns to its
// right and reports the whole choice once.
class YKCityPickerView : public QWidget, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    explicit YKCityPickerView(const QRect &frame, QWidget *parent = nullptr);

    // Loads the provinces and preselects the source's defaults (reporting each choice).
    void setDataSource(YKCityPickerDataSource *dataSource);
    void setDelegate(YKCityPickerDelegate *delegate) { m_delegate = delegate; }

    YK_SystemAddressDataPtr currentProvince() const { return at(m_provinces, m_provinceRow); }
    YK_SystemAddressDataPtr currentCity() const { return at(m_cities, m_cityRow); }
    YK_SystemAddressDataPtr currentArea() const { return at(m_areas, m_areaRow); }
    int currentProvinceRow() const { return m_provinceRow; }
    int currentCityRow() const { return m_cityRow; }
    int currentAreaRow() const { return m_areaRow; }
    const QList<YK_SystemAddressDataPtr> &currentProvinceArray() const { return m_provinces; }
    const QList<YK_SystemAddressDataPtr> &currentCityArray() const { return m_cities; }
    const QList<YK_SystemAddressDataPtr> &currentAreaArray() const { return m_areas; }

    // Index of the first record named name; -1 when none.
    static int findIndexByName(const QString &name, const QList<YK_SystemAddressDataPtr> &array);

    PickerView *pickerView() const { return m_picker; }

    // PickerView's data source and delegate.
    int numberOfComponentsInPickerView(PickerView *) override { return 3; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int component) override;
    QString pickerViewTitleForRow(PickerView *, int row, int component) override;
    // Rows draw their own title: a refill makes a column of them at once.
    QWidget *pickerViewViewForRow(PickerView *, int row, int component, QWidget *reusingView) override;
    void pickerViewDidSelectRow(PickerView *, int row, int component) override;

private:
    static YK_SystemAddressDataPtr at(const QList<YK_SystemAddressDataPtr> &list, int row);
    const QList<YK_SystemAddressDataPtr> &column(int component) const;
    void selectAsUser(int row, int component);

    PickerView *m_picker;
    YKCityPickerDataSource *m_dataSource = nullptr;
    YKCityPickerDelegate *m_delegate = nullptr;
    QList<YK_SystemAddressDataPtr> m_provinces, m_cities, m_areas;
    int m_provinceRow = 0;
    int m_cityRow = 0;
    int m_areaRow = 0;
};

// A city as a small value; equal by id.
struct YKCity {
    QString cityId;
    QString name;
    QString postal;
    QString description() const { return name; }
    friend bool operator==(const YKCity &a, const YKCity &b) { return a.cityId == b.cityId; }
};
