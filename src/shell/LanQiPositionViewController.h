#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "shell/BaseViewController.h"
#include "shell/Positioning.h"
#include "shell/RegionDatabase.h"
#include "shell/views/FilterPages.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

// A province row: the full-width brand row, its check mark hidden; the row-wide button chooses.
class LQPositionTableCell : public BrandFilterItemCell {
    Q_OBJECT
public:
    explicit LQPositionTableCell(const QString &reuseIdentifier);
    void setIndexPath(const IndexPath &path) { setCellIndexPath(path); }
    Button *button() const { return bgImageBtn(); }
};

// The province choice: the current-position row, the hot regions and every province under its
// pinyin letter. At the first start it stands in the window and ends the first-start flow
// through backtomain; from the settings it is pushed and pops itself.
class LanQiPositionViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public getCurPosition,
                                    public BrandFilterItemCellDelegate {
    Q_OBJECT
public:
    explicit LanQiPositionViewController(bool isFromSetting, QWidget *parent = nullptr);
    ~LanQiPositionViewController() override;

    // The backtowhere delegate of the first start (the application delegate's backtomain).
    void setDelegate(std::function<void()> backtomain) { m_backtomain = std::move(backtomain); }
    QString locationCityName() const { return m_locationCityName; }
    void setLocationCityName(const QString &name) { m_locationCityName = name; }

    const ProvinceSections::Sections &sections() const { return m_sections; }
    TableView *m_tableview() const { return m_table; }

    void createSectionList(const QString &resourceBaseName);
    // The fix is in: its place is looked up, up to 20 times before the row says it failed.
    void getposition() override;
    void startedReverseGeoderWithCoordinate(const PositioningManager::Coordinate &coordinate);
    // The screen's position fix, made with the screen; tests may give it a source before loading.
    FastPositioning *fastposi() const { return m_fastposi.get(); }
    void selectedBrandItemWithIndexPath(const IndexPath &path) override;
    void gomainback();

    static constexpr const char *Waiting = "正在定位，请稍侯...";
    static constexpr const char *Failed = "定位失败";

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &path) override;
    QStringList sectionIndexTitlesForTableView(TableView *) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    qreal heightForHeaderInSection(TableView *, int) override { return 25; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString positionRowText() const;
    void reverseGeocoded(const std::optional<QString> &administrativeArea);
    bool isFromSetting;
    std::unique_ptr<FastPositioning> m_fastposi;
    std::unique_ptr<ReverseGeocoder> m_geocoder;
    PositioningManager::Coordinate m_loc;
    int m_tag = 0;  // lookups of the current fix
    std::function<void()> m_backtomain;
    QString m_locationCityName;
    ProvinceSections::Sections m_sections;
    QPointer<TableView> m_table;
};
