#pragma once

#include <QJsonArray>
#include <optional>

#include "shell/views/FilterPages.h"
#include "shell/views/MallListFilterChoice.h"

class ImageView;
class Label;

// A price band row: the band's name and a check mark while it is the chosen one.
class PriceFilterItemCell : public FilterItemCell {
    Q_OBJECT
public:
    PriceFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setCellBeSelected(bool selected);
    Label *priceNameLabel() const { return m_priceNameLabel; }
    ImageView *selectedImageView() const { return m_selectedImageView; }

private:
    Label *m_priceNameLabel = nullptr;
    ImageView *m_selectedImageView = nullptr;
};

// The price page of the mall list filter: eight fixed bands, no row for all prices.
class LQMallListPriceFilterController : public MallListFilterChoicePage<BaseFilterContentController> {
    Q_OBJECT
public:
    using MallListFilterChoicePage::MallListFilterChoicePage;

    // The eight bands {"name", "id"}, ids "1" to "8" as the price band ids of the filter data.
    static QJsonArray priceBands();

    const QJsonArray &priceArray() const { return m_priceArray; }
    void setPriceArray(const QJsonArray &rows) { m_priceArray = rows; }

    int numberOfSectionsInTableView(TableView *) override { return 1; }
    int numberOfRowsInSection(TableView *, int) override { return int(m_priceArray.size()); }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

private:
    QJsonArray m_priceArray;
};
