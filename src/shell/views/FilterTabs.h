#pragma once

#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "ui/Gestures.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"
#include "ui/ViewExtensions.h"

class ImageView;
class Label;

// One tab of a filter panel: its title, its dimension and the id chosen in it.
class TabItemEntity : public QObject {
    Q_OBJECT
public:
    explicit TabItemEntity(QObject *parent = nullptr) : QObject(parent) {}
    QString displayName;  // "品牌", "分类", "功效" or "价格"
    QString itemValue;    // "brands", "categories", "functions" or "price"
    int tabIndex = 0;
    QString selectedID;
};

class FilterTabImageAndTitleViewDelegate {
public:
    virtual ~FilterTabImageAndTitleViewDelegate() = default;
    virtual void itemClickedWithIndex(int index) = 0;
};

// One tab of the strip: a title with an optional small picture right of it.
class FilterTabImageAndTitleView : public QWidget {
    Q_OBJECT
public:
    FilterTabImageAndTitleView(const QRectF &frame, const QString &imageStr, const QSizeF &imageSize,
                               const QString &titleStr, const QFont &titleFont, qreal spaceWidth, int index,
                               QWidget *parent = nullptr);

    void responseClicked();
    void addCustomTapGestureRecognizer();
    void removeCustomTapGestureRecognizer();
    // Rebuilds title and picture; no font means the system font of 15.
    void setTitleLabel(const QString &title, const QString &imageName, const QSizeF &imageSize,
                       const std::optional<QFont> &font);
    void setTabSeleted(bool selected);
    void setTabSeleted(bool selected, const QString &imageName);

    ImageView *imageView() const { return m_imageView; }
    Label *titleLabel() const { return m_titleLabel; }
    QString imageName() const { return m_imageName; }
    QSizeF imageSize() const { return m_imageSize; }
    int index() const { return m_index; }
    qreal separateWidth() const { return m_separateWidth; }
    void setFilterTabImageAndTitleViewDelegate(FilterTabImageAndTitleViewDelegate *delegate) { m_delegate = delegate; }
    TapGestureRecognizer *tapRecognizer() const { return m_tapRecognizer; }

private:
    QPointer<ImageView> m_imageView;
    QPointer<Label> m_titleLabel;
    QString m_imageName;
    QSizeF m_imageSize;
    int m_index = 0;
    qreal m_separateWidth = 0;
    QPointer<TapGestureRecognizer> m_tapRecognizer;
    bool m_tapAttached = false;
    WeakDelegate<FilterTabImageAndTitleViewDelegate> m_delegate;
};

class FilterTitleTabBarDelegate {
public:
    virtual ~FilterTitleTabBarDelegate() = default;
    virtual void changeSeletedTabBarFrom(int from, int to) = 0;
};

// The strip of tab titles over a filter panel, with the sliding marker under the chosen tab.
class FilterTitleTabBar : public QWidget, public FilterTabImageAndTitleViewDelegate {
    Q_OBJECT
public:
    FilterTitleTabBar(const QRectF &frame, const QStringList &titles, const QStringList &titleImages, int selectedIndex,
                      QWidget *parent = nullptr);
    // Every title with the black "filter_seleted_black" mark.
    FilterTitleTabBar(const QRectF &frame, const QStringList &titles, int selectedIndex, QWidget *parent = nullptr);

    void itemClickedWithIndex(int index) override;
    void setTabSeleted(int index);
    void setTabSeleted(int index, int tabsCount);
    void setSelectedTabFrameByIndex(int index, int tabCount);

    int itemCount() const { return m_itemCount; }
    qreal barWidth() const { return m_barWidth; }
    int lastSelectedIndex() const { return m_lastSelectedIndex; }
    ImageView *seletedTab() const { return m_seletedTab; }
    const QList<FilterTabImageAndTitleView *> &itemViews() const { return m_itemViews; }
    void setFilterTitleTabBarDelegate(FilterTitleTabBarDelegate *delegate) { m_delegate = delegate; }

private:
    QRectF markerFrame(int index, int count) const;

    int m_itemCount = 0;
    qreal m_barWidth = 0;
    int m_lastSelectedIndex = 0;
    ImageView *m_seletedTab = nullptr;
    QList<FilterTabImageAndTitleView *> m_itemViews;
    WeakDelegate<FilterTitleTabBarDelegate> m_delegate;
};

// A tab controller made for a frame that shows the standard loader while its requests run.
class CustomTabBarController : public TabBarController, public LanqiBaseActionDelegate {
    Q_OBJECT
public:
    explicit CustomTabBarController(QWidget *parent = nullptr) : TabBarController(parent) {}
    explicit CustomTabBarController(const QRectF &frame, QWidget *parent = nullptr);

    virtual void initTabBar() {}
    void startLoading() override;
    void stopLoading() override;
};

// The base of the filter panels: the filter data, the ids chosen at creation, the hidden system
// bar and the title strip on top. Subclasses create and install the pages; choices never pass here.
class BaseFilterTabController : public CustomTabBarController, public FilterTitleTabBarDelegate {
    Q_OBJECT
public:
    // Only the frame and the hidden bar; set up with setUpWithFilterData (from the subclass's
    // constructor, so that its overrides take part).
    explicit BaseFilterTabController(const QRectF &frame, QWidget *parent = nullptr);

    void setUpWithFilterData(const QJsonObject &filterData, const QString &brandID, const QString &categoryID,
                             const QString &functionID, bool isShowCategoryTwoLevel);
    void setUpWithFilterData(const QJsonObject &filterData, const QString &brandID, const QString &categoryID,
                             const QString &functionID, const QString &priceID, bool isShowCategoryTwoLevel);

    virtual void setFilterData(const QJsonObject &filterData);
    virtual int getDefatultSeletedIndex() { return 0; }
    virtual void createTabBar();
    virtual void initTabController();
    virtual void initTabItemEntities();
    void changeSeletedTabBarFrom(int from, int to) override;

    const QJsonObject &filterData() const { return m_filterData; }
    int selectedTabIndex() const { return m_selectedTabIndex; }
    void setSelectedTabIndex(int index) { m_selectedTabIndex = index; }
    bool isCategoryShowTwoLevel() const { return m_isCategoryShowTwoLevel; }
    void setIsCategoryShowTwoLevel(bool on) { m_isCategoryShowTwoLevel = on; }
    const QList<TabItemEntity *> &tabItems() const { return m_tabItems; }
    void setTabItems(const QList<TabItemEntity *> &items) { m_tabItems = items; }
    FilterTitleTabBar *filterTabBar() const { return m_filterTabBar; }
    void setFilterTabBar(FilterTitleTabBar *bar) { m_filterTabBar = bar; }
    QWidget *filterTitleView() const { return m_filterTitleView; }
    QWidget *filterContentView() const { return m_filterContentView; }
    void setFilterContentView(QWidget *view) { m_filterContentView = view; }
    const QJsonArray &categories() const { return m_categories; }
    void setCategories(const QJsonArray &list) { m_categories = list; }
    const QJsonArray &functions() const { return m_functions; }
    void setFunctions(const QJsonArray &list) { m_functions = list; }
    const QJsonArray &brands() const { return m_brands; }
    void setBrands(const QJsonArray &list) { m_brands = list; }
    QString brandID() const { return m_brandID; }
    void setBrandID(const QString &id) { m_brandID = id; }
    QString categoryID() const { return m_categoryID; }
    void setCategoryID(const QString &id) { m_categoryID = id; }
    QString functionID() const { return m_functionID; }
    void setFunctionID(const QString &id) { m_functionID = id; }
    QString priceID() const { return m_priceID; }
    void setPriceID(const QString &id) { m_priceID = id; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The shown page fills the controller, whatever frame it gave itself when it loaded.
    void layoutSelectedPage();

private:
    QJsonObject m_filterData;
    int m_selectedTabIndex = 0;
    bool m_isCategoryShowTwoLevel = false;
    QList<TabItemEntity *> m_tabItems;
    QPointer<FilterTitleTabBar> m_filterTabBar;
    QPointer<QWidget> m_filterTitleView;
    QPointer<QWidget> m_filterContentView;
    QJsonArray m_categories, m_functions, m_brands;
    QString m_brandID, m_categoryID, m_functionID, m_priceID;
};
