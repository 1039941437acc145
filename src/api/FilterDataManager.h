#pragma once

#include <QJsonValue>
#include <QMap>
#include <QMutex>
#include <QString>
#include <optional>

// One filter choice as it travels between filter pages, panels, tag bars and lists.
// filterType is "categories", "brands", "functions" or "price"; an empty itemID means "all".
class FilterItemData {
public:
    virtual ~FilterItemData() = default;
    QString filterType() const { return m_filterType; }
    void setFilterType(const QString &value) { m_filterType = value; }
    std::optional<QString> itemID() const { return m_itemID; }
    void setItemID(const std::optional<QString> &value) { m_itemID = value; }
    QString name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }

private:
    QString m_filterType;
    std::optional<QString> m_itemID;
    QString m_name;
};

class BrandFilterItemData : public FilterItemData {};

// The process-wide, in-memory store of the filter data the filter screens share: the deal
// filter lists, the complete mall category, brand and function lists, and the origin and the
// latest selection of the filtered mall list. Every operation locks, and values go in and out
// as copies (QJsonValue and QString are values), so a reader that edits what it got never
// changes the stored data. None is QJsonValue::Undefined or an empty optional.
class FilterDataManager {
public:
    static FilterDataManager &sharedFilterDataManager();

    FilterDataManager() = default;
    FilterDataManager(const FilterDataManager &) = delete;
    FilterDataManager &operator=(const FilterDataManager &) = delete;

    using Text = std::optional<QString>;

    // JSON slots: a JSON null handed in is stored as none.
    QJsonValue dealsFilterData() const;
    void setDealsFilterData(const QJsonValue &value);
    QJsonValue allMallCategories() const;
    void setAllMallCategories(const QJsonValue &value);
    QJsonValue allBrands() const;
    void setAllBrands(const QJsonValue &value);
    QJsonValue allMallFunctions() const;
    void setAllMallFunctions(const QJsonValue &value);
    QJsonValue filterData() const;
    void setFilterData(const QJsonValue &value);
    QJsonValue lastMallfilterData() const;
    void setLastMallfilterData(const QJsonValue &value);
    QJsonValue tmpLastMallfilterData() const;
    void setTmpLastMallfilterData(const QJsonValue &value);
    QJsonValue mallFilterPopViewInitData() const;
    void setMallFilterPopViewInitData(const QJsonValue &value);

    // Origin selection of the filtered mall list.
    Text brandID() const;
    void setBrandID(const Text &value);
    Text categoryID() const;
    void setCategoryID(const Text &value);
    Text functionID() const;
    void setFunctionID(const Text &value);
    Text searchKey() const;
    void setSearchKey(const Text &value);
    Text minPrice() const;
    void setMinPrice(const Text &value);
    Text maxPrice() const;
    void setMaxPrice(const Text &value);
    // Selection of its latest successful load.
    Text lastMallBrandID() const;
    void setLastMallBrandID(const Text &value);
    Text lastMallCategoryID() const;
    void setLastMallCategoryID(const Text &value);
    Text lastMallFunctionID() const;
    void setLastMallFunctionID(const Text &value);
    Text lastMallSearchKey() const;
    void setLastMallSearchKey(const Text &value);
    Text lastMallMinPrice() const;
    void setLastMallMinPrice(const Text &value);
    Text lastMallMaxPrice() const;
    void setLastMallMaxPrice(const Text &value);
    // The ids the mall list filter screen last asked its facets with.
    Text lastMallFilterBrandID() const;
    void setLastMallFilterBrandID(const Text &value);
    Text lastMallFilterCategoryID() const;
    void setLastMallFilterCategoryID(const Text &value);
    Text lastMallFilterFunctionID() const;
    void setLastMallFilterFunctionID(const Text &value);

    bool isShowLanqiMarketView() const;
    void setIsShowLanqiMarketView(bool value);

    // Members "categories", "brands", "functions" of the deal filter data; none when absent.
    QJsonValue getDealsFilterCategories() const;
    QJsonValue getDealsFilterBrands() const;
    QJsonValue getDealsFilterFunctions() const;
    // Members "category", "brand", "function" of a "filter" object; none for none.
    static QJsonValue getMallFilterCagegoriesWithData(const QJsonValue &filter);
    static QJsonValue getMallFilterBrandsWithData(const QJsonValue &filter);
    static QJsonValue getMallFilterFunctionsWithData(const QJsonValue &filter);

    // {"minPrice", "maxPrice"} of a price band "1" to "8"; none for anything else.
    static std::optional<QMap<QString, QString>> getMinAnaMaxPrice(const QJsonValue &bandID);
    // The band whose bounds these are; none when they are no band's.
    static Text getPriceSelctedIDWithMinPrice(const QJsonValue &minPrice, const QJsonValue &maxPrice);
    static Text getPriceSelctedIDWithMinPrice(const Text &minPrice, const Text &maxPrice);

    // Whether the latest selection differs from the origin, per dimension and overall.
    bool getBOOLtoShowMallFilterBrandDeleteBtn() const;
    bool getBOOLtoShowMallFilterCategoryDeleteBtn() const;
    bool getBOOLtoShowMallFilterFunctionDeleteBtn() const;
    bool getBOOLtoShowMallFilterPriceDeleteBtn() const;
    bool getBOOLtoShowMallFilterClearBtn() const;

    // Forgets both selections and the market-view flag; the lists and filter data stay.
    void clearMallFilterData();

    // Back to the freshly made state (tests).
    void reset();

private:
    struct State {
        QJsonValue dealsFilterData{QJsonValue::Undefined};
        QJsonValue allMallCategories{QJsonValue::Undefined};
        QJsonValue allBrands{QJsonValue::Undefined};
        QJsonValue allMallFunctions{QJsonValue::Undefined};
        QJsonValue filterData{QJsonValue::Undefined};
        QJsonValue lastMallfilterData{QJsonValue::Undefined};
        QJsonValue tmpLastMallfilterData{QJsonValue::Undefined};
        QJsonValue mallFilterPopViewInitData{QJsonValue::Undefined};
        Text brandID, categoryID, functionID, searchKey, minPrice, maxPrice;
        Text lastMallBrandID, lastMallCategoryID, lastMallFunctionID, lastMallSearchKey, lastMallMinPrice,
            lastMallMaxPrice;
        Text lastMallFilterBrandID, lastMallFilterCategoryID, lastMallFilterFunctionID;
        bool isShowLanqiMarketView = false;
    };
    template <class T>
    T get(T State::*member) const {
        QMutexLocker lock(&m_mutex);
        return m_state.*member;
    }
    template <class T>
    void put(T State::*member, const T &value) {
        QMutexLocker lock(&m_mutex);
        m_state.*member = value;
    }
    void putJson(QJsonValue State::*member, const QJsonValue &value);

    mutable QMutex m_mutex;
    State m_state;
};
