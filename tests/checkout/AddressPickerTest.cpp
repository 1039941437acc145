// The region picker with a data source of its own: defaults by name, refills to the right, the
// empty-column rules; choices made with a finger on the wheels.
#include <gtest/gtest.h>

#include "checkout/YKCityPickerView.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"

namespace {

YK_SystemAddressDataPtr region(const QString &id, const QString &name, const QString &parent = {}) {
    auto r = std::make_shared<YK_SystemAddressData>();
    r->setMid(id);
    r->setMname(name);
    r->setMparentid(parent);
    return r;
}

// Two provinces with cities and districts, and one province without cities.
class Regions : public YKCityPickerDataSource, public YKCityPickerDelegate {
public:
    Regions() {
        all = {region("1", "江苏省"),        region("2", "浙江省"),           region("3", "台湾省"),
               region("11", "南京市", "1"),  region("12", "苏州市", "1"),     region("21", "杭州市", "2"),
               region("22", "宁波市", "2"),  region("111", "玄武区", "11"),   region("112", "鼓楼区", "11"),
               region("211", "上城区", "21"), region("212", "西湖区", "21"),  region("221", "海曙区", "22")};
    }
    QList<YK_SystemAddressDataPtr> children(const QString &parent) const {
        QList<YK_SystemAddressDataPtr> out;
        for (const auto &r : all)
            if (r->mparentid() == parent) out << r;
        return out;
    }
    QList<YK_SystemAddressDataPtr> provinceArray() override { return children({}); }
    QList<YK_SystemAddressDataPtr> cityArrayByProvince(const YK_SystemAddressData *p) override {
        ++cityAsks;
        return children(p->mid());
    }
    QList<YK_SystemAddressDataPtr> areaArrayByCity(const YK_SystemAddressData *c) override { return children(c->mid()); }
    void cityPicker(YKCityPickerView *, const YK_SystemAddressDataPtr &p, const YK_SystemAddressDataPtr &c,
                    const YK_SystemAddressDataPtr &a) override {
        reports << QStringList{p ? p->mname() : "-", c ? c->mname() : "-", a ? a->mname() : "-"}.join('/');
    }
    QList<YK_SystemAddressDataPtr> all;
    QStringList reports;
    int cityAsks = 0;
};

// The same regions offering a starting choice by name (fresh records, equal only by name).
class RegionsWithDefaults : public Regions, public YKCityPickerDefaults {
public:
    // The province as a record of the list it offers, as the address form finds it.
    YK_SystemAddressDataPtr defaultProvince() override {
        for (const auto &r : children({}))
            if (r->mname() == province) return r;
        return nullptr;
    }
    YK_SystemAddressDataPtr defaultCity() override { return city.isEmpty() ? nullptr : region("y", city); }
    YK_SystemAddressDataPtr defaultArea() override { return area.isEmpty() ? nullptr : region("z", area); }
    QString province, city, area;
};

class AddressPickerTest : public testing::Test {
protected:
    std::unique_ptr<YKCityPickerView> makePicker(Regions &source) {
        auto picker = std::make_unique<YKCityPickerView>(QRect(0, 0, 320, 216));
        picker->setDelegate(&source);
        picker->setDataSource(&source);
        picker->show();
        TestSupport::processEvents();
        return picker;
    }
    // A finger on the row just below the middle band of a column.
    static void tapBelowBand(YKCityPickerView *picker, int component) {
        PickerView *wheel = picker->pickerView();
        const QPoint at(wheel->componentRect(component).center().x(), wheel->height() / 2 + 40);
        Finger(wheel).tap(at);
        TestSupport::processEvents();
    }
    static QString names(const YKCityPickerView &p) {
        return QStringList{p.currentProvince() ? p.currentProvince()->mname() : "-",
                           p.currentCity() ? p.currentCity()->mname() : "-",
                           p.currentArea() ? p.currentArea()->mname() : "-"}
            .join('/');
    }
};

TEST_F(AddressPickerTest, DefaultsAreFoundByNameAndEachChoiceIsReported) {
    struct Case {
        const char *province, *city, *area, *shown;
    };
    const Case cases[] = {
        {"浙江省", "宁波市", "海曙区", "浙江省/宁波市/海曙区"},
        {"浙江省", "温州市", "", "浙江省/杭州市/上城区"},  // a city not in the province: the first
        {"", "", "", "江苏省/南京市/玄武区"},
        {"浙江省", "杭州市", "西湖区", "浙江省/杭州市/西湖区"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        RegionsWithDefaults source;
        source.province = c.province;
        source.city = c.city;
        source.area = c.area;
        auto picker = makePicker(source);
        EXPECT_EQ(names(*picker), c.shown);
        ASSERT_EQ(source.reports.size(), 3);  // province, city and district each selected once
        EXPECT_EQ(source.reports.last(), c.shown);
        EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), picker->currentCityRow());
    }
}

TEST_F(AddressPickerTest, WithoutDefaultsNothingIsChosenOrReported) {
    Regions source;
    auto picker = makePicker(source);
    EXPECT_TRUE(source.reports.isEmpty());
    EXPECT_EQ(picker->currentProvince()->mname(), "江苏省");  // row 0 of the filled column
    EXPECT_FALSE(picker->currentCity());
    EXPECT_EQ(source.cityAsks, 0);
}

TEST_F(AddressPickerTest, AChoiceRefillsTheColumnsToTheRight) {
    RegionsWithDefaults source;
    auto picker = makePicker(source);
    source.reports.clear();
    tapBelowBand(picker.get(), 0);
    EXPECT_EQ(source.reports, QStringList{"浙江省/杭州市/上城区"});
    tapBelowBand(picker.get(), 1);
    EXPECT_EQ(source.reports.last(), "浙江省/宁波市/海曙区");
    EXPECT_EQ(picker->currentAreaArray().size(), 1);
    tapBelowBand(picker.get(), 2);  // one district only: the wheel stays, the choice is reported
    EXPECT_EQ(source.reports.last(), "浙江省/宁波市/海曙区");
}

TEST_F(AddressPickerTest, AProvinceWithoutCitiesEmptiesTheColumnsAndTheirChoicesAreIgnored) {
    RegionsWithDefaults source;
    source.province = "台湾省";
    auto picker = makePicker(source);
    EXPECT_EQ(source.reports.size(), 1);  // only the province: the empty columns ignore their choice
    EXPECT_EQ(source.reports.last(), "台湾省/-/-");
    EXPECT_TRUE(picker->currentCityArray().isEmpty());
    EXPECT_TRUE(picker->currentAreaArray().isEmpty());
    EXPECT_FALSE(picker->currentCity());
    EXPECT_FALSE(picker->currentArea());
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(1), 1);  // one blank row
    EXPECT_EQ(picker->pickerViewTitleForRow(picker->pickerView(), 0, 1), "");
    tapBelowBand(picker.get(), 1);
    tapBelowBand(picker.get(), 2);
    EXPECT_EQ(source.reports.size(), 1);
}

TEST(AddressPickerNames, FindIndexByName) {
    const QList<YK_SystemAddressDataPtr> list{region("1", "甲"), region("2", "乙"), region("3", "乙")};
    EXPECT_EQ(YKCityPickerView::findIndexByName("乙", list), 1);
    EXPECT_EQ(YKCityPickerView::findIndexByName("丙", list), -1);
    EXPECT_EQ(YKCity({"1", "北京", "100000"}), YKCity({"1", "北京市", ""}));
    EXPECT_NE(YKCity({"1", "北京", ""}), YKCity({"2", "北京", ""}));
}

}  // namespace
