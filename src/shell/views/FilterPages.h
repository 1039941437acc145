#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <optional>

#include "api/FilterDataManager.h"
#include "api/requests/mall/MallRequests.h"
#include "shell/BaseViewController.h"
#include "shell/views/FilterTabs.h"
#include "shell/views/MallListFilterChoice.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;

// ---- Rows

// The common base of the filter rows: the grey selection style.
class FilterItemCell : public TableViewCell {
    Q_OBJECT
public:
    FilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    bool isShowSelectedImage() const { return m_isShowSelectedImage; }
    void setIsShowSelectedImage(bool on) { m_isShowSelectedImage = on; }

private:
    bool m_isShowSelectedImage = false;
};

class BrandFilterItemCellDelegate {
public:
    virtual ~BrandFilterItemCellDelegate() = default;
    virtual void selectedBrandItemWithIndexPath(const IndexPath &indexPath) = 0;
};

// One brand per row: a row-wide button, the name and a check mark; full-width or panel layout.
class BrandFilterItemCell : public FilterItemCell {
    Q_OBJECT
public:
    BrandFilterItemCell(Style style, const QString &reuseIdentifier, bool isNormalShow, QWidget *parent = nullptr);

    void setBrandName(const QString &name);
    void setCellBeSelected(bool selected);
    void setCellIndexPath(const std::optional<IndexPath> &path) { m_cellIndexPath = path; }
    void setBrandFilterItemCellDelegate(BrandFilterItemCellDelegate *delegate) { m_delegate = delegate; }
    Label *brandNameLabel() const { return m_brandNameLabel; }
    ImageView *selectedImageView() const { return m_selectedImageView; }
    Button *bgImageBtn() const { return m_bgImageBtn; }
    bool isNormalShow() const { return m_isNormalShow; }
    void brandBtnBeTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void layoutSubviews() override;

private:
    bool m_isNormalShow;
    Label *m_brandNameLabel = nullptr;
    QWidget *m_topLine = nullptr;
    ImageView *m_selectedImageView = nullptr;
    Button *m_bgImageBtn = nullptr;
    std::optional<IndexPath> m_cellIndexPath;
    WeakDelegate<BrandFilterItemCellDelegate> m_delegate;
};

// ---- Pages

class BaseFilterContentControllerDelegate {
public:
    virtual ~BaseFilterContentControllerDelegate() = default;
    virtual void selectFilterItem(const FilterItemData &item) = 0;
    // A parent category first, then its sub-categories. Optional.
    virtual void selectFilterItems(const QList<FilterItemData> &items) { Q_UNUSED(items); }
};

// A filter page: one table of choices, the id chosen on it and the report of a choice.
class BaseFilterContentController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public RizidUrivProductListActionDelegate {
    Q_OBJECT
public:
    explicit BaseFilterContentController(const QRectF &frame, QWidget *parent = nullptr);
    BaseFilterContentController(const QRectF &frame, const QString &selectedID, QWidget *parent = nullptr);
    BaseFilterContentController(const QRectF &frame, const QJsonArray &hotSuggestions, const QJsonArray &filterData,
                                QWidget *parent = nullptr);

    // The page's table; subclasses replace it. Called once the view loads, with the frame.
    virtual void createTableViewWithFrame(const QRectF &frame);
    virtual void setFilterDataArray(const QJsonArray &items) { m_filterDataArray = items; }
    virtual void setHotSuggestionItems(const QJsonArray &items) { m_hotSuggestionItems = items; }
    void setHotSuggestionItemsAndFilterData(const QJsonArray &hot, const QJsonArray &items);
    // Hands a choice to the delegate; pages call it for every single choice.
    virtual void selectedFilterItemData(const FilterItemData &item);
    void selectFilterItems(const QList<FilterItemData> &items);

    // Asks "mall/filter.json" for the facets of a selection; dropped while one is running.
    void startRequestMallProductListWithSearchKey(const std::optional<QString> &searchKey,
                                                  const std::optional<QString> &sortType, int page, int rowPerPage,
                                                  const std::optional<QString> &brandID,
                                                  const std::optional<QString> &categoryID,
                                                  const std::optional<QString> &functionID,
                                                  const std::optional<QString> &price);
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override { Q_UNUSED(data); }
    RizidUrivProductListAction *mallProductListAction() const { return m_mallProductListAction; }
    // A page shows no loader of its own.
    void startLoading() override {}
    void stopLoading() override {}

    TabItemEntity *tabItem() const { return m_tabItem; }
    void setTabItem(TabItemEntity *item) { m_tabItem = item; }
    bool tableviewEnable() const { return m_tableviewEnable; }
    void setTableviewEnable(bool on) { m_tableviewEnable = on; }

    const QJsonArray &filterDataArray() const { return m_filterDataArray; }
    const QJsonArray &hotSuggestionItems() const { return m_hotSuggestionItems; }
    TableView *tableView() const { return m_tableView; }
    void setTableView(TableView *table) { m_tableView = table; }
    QString selectedID() const { return m_selectedID; }
    void setSelectedID(const QString &id) { m_selectedID = id; }
    void setDelegate(BaseFilterContentControllerDelegate *delegate) { m_delegate = delegate; }
    BaseFilterContentControllerDelegate *delegate() const { return m_delegate.get(); }
    QRectF pageFrame() const { return m_frame; }

protected:
    void viewDidLoad() override;

private:
    QRectF m_frame;
    QPointer<TabItemEntity> m_tabItem;
    bool m_tableviewEnable = false;
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
    QJsonArray m_hotSuggestionItems;
    QJsonArray m_filterDataArray;
    QPointer<TableView> m_tableView;
    QString m_selectedID;
    WeakDelegate<BaseFilterContentControllerDelegate> m_delegate;
};

// Brands grouped by index letter, with an optional hot-brands section and a section index.
class DealsBrandFilterViewController : public BaseFilterContentController, public BrandFilterItemCellDelegate {
    Q_OBJECT
public:
    using BaseFilterContentController::BaseFilterContentController;

    QString brandNameKey() const;
    void setBrandNameKey(const QString &key) { m_brandNameKey = key; }
    QString brandIDKey() const;
    void setBrandIDKey(const QString &key) { m_brandIDKey = key; }
    bool isNoramlShow() const { return m_isNoramlShow; }
    void setIsNoramlShow(bool on) { m_isNoramlShow = on; }
    QString mobClickKey() const { return m_mobClickKey; }
    void setMobClickKey(const QString &key) { m_mobClickKey = key; }
    const QStringList &allKeys() const { return m_allKeys; }
    const QMap<QString, QJsonArray> &brandsWithKeys() const { return m_brandsWithKeys; }

    void setFilterDataArray(const QJsonArray &items) override;
    virtual void regroupBrandsAndKeys();
    void createTableViewWithFrame(const QRectF &frame) override;
    void selectedBrandItemWithIndexPath(const IndexPath &indexPath) override;

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForHeaderInSection(TableView *, int) override { return 25; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    QStringList sectionIndexTitlesForTableView(TableView *) override;
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    bool hasHot() const { return !hotSuggestionItems().isEmpty(); }
    // The record of a row (none beyond the lists) and whether it is a hot entry.
    std::optional<QJsonObject> recordAt(const IndexPath &indexPath, bool *hot = nullptr) const;
    void setAllKeys(const QStringList &keys) { m_allKeys = keys; }
    void setBrandsWithKeys(const QMap<QString, QJsonArray> &brands) { m_brandsWithKeys = brands; }

private:
    QString m_brandNameKey;
    QString m_brandIDKey;
    bool m_isNoramlShow = false;
    QString m_mobClickKey;
    QMap<QString, QJsonArray> m_brandsWithKeys;
    QStringList m_allKeys;
};

// The brand page of the mall list filter: taps report no usage event and the row of the
// chosen id is marked.
class LQMallListFilterBrandsController : public MallListFilterChoicePage<DealsBrandFilterViewController> {
    Q_OBJECT
public:
    using MallListFilterChoicePage::MallListFilterChoicePage;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

// A record's field as text ("%@"): numbers as decimals, a missing value as "(null)".
QString filterFieldText(const QJsonObject &record, const QString &key);
