/*
 * Builds the price page of the mall list filter. Its cells show a band name and a check mark, and
 * the controller answers the table from m_priceArray. While the table draws, a row whose id equals
 * the selected id is recorded through the choice's preselect. A tap goes through the choice page's
 * selectedFilterItemData, which toggles the choice and reloads, so the next draw moves the check
 * mark.
 */
#include "shell/views/MallListFilterPages.h"

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

// ---- PriceFilterItemCell

PriceFilterItemCell::PriceFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : FilterItemCell(style, reuseIdentifier, parent) {
    QWidget *content = contentView();
    m_priceNameLabel = new Label(content);
    View::setFrame(m_priceNameLabel, QRectF(25, 15, 200, 15));
    m_priceNameLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    m_priceNameLabel->setTextAlignment(TextAlignment::Left);
    // The label, top line and check mark all ignore the mouse, so a tap anywhere on the row
    // reaches the cell and selects it.
    m_priceNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *topLine = new QWidget(content);
    View::setFrame(topLine, QRectF(0, 0, 320, 1));
    View::setBackgroundColor(topLine, Color::whiteColor());
    topLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedImageView = new ImageView(Bundle::imageNamed(QStringLiteral("Filter")), content);
    View::setFrame(m_selectedImageView, QRectF(261, 16, 12, 9));
    m_selectedImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The check mark starts hidden and shows only while setCellBeSelected(true) holds.
    m_selectedImageView->hide();
    auto *selectedBackground = new QWidget;
    View::setBackgroundColor(selectedBackground, Color::rgb(236, 236, 236));
    // This grey background shows for the selected state, but didSelectRowAtIndexPath deselects the
    // row at once, so it appears only briefly.
    setSelectedBackgroundView(selectedBackground);
}

void PriceFilterItemCell::setCellBeSelected(bool selected) { m_selectedImageView->setVisible(selected); }

// ---- LQMallListPriceFilterController

QJsonArray LQMallListPriceFilterController::priceBands() {
    static const char *const names[] = {"1-49", "50-99", "100-199", "200-299", "300-399", "400-599", "600-799", "800以上"};
    QJsonArray rows;
    // Ids follow the array index plus one: "1-49" gets "1" and "800以上" gets "8".
    for (int i = 0; i < 8; ++i)
        rows.append(QJsonObject{{"name", QString::fromUtf8(names[i])}, {"id", QString::number(i + 1)}});
    return rows;
}

TableViewCell *LQMallListPriceFilterController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("PriceFilterItemCell");
    auto *cell = static_cast<PriceFilterItemCell *>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new PriceFilterItemCell(TableViewCell::Style::Default, identifier);
    const QJsonObject row = m_priceArray.at(indexPath.row).toObject();
    cell->priceNameLabel()->setText(filterFieldText(row, QStringLiteral("name")));
    // An empty selected id checks no row, so a row whose id text is empty is never marked.
    const bool chosen = !selectedID().isEmpty() && filterFieldText(row, QStringLiteral("id")) == selectedID();
    cell->setCellBeSelected(chosen);
    if (chosen) {
        FilterItemData item;
        item.setName(filterFieldText(row, QStringLiteral("name")));
        item.setItemID(filterFieldText(row, QStringLiteral("id")));
        item.setFilterType(QStringLiteral("price"));
        // Every redraw of the chosen row records it again and hands it on once more through the
        // base handler.
        m_choice.preselect(*this, item);
    }
    return cell;
}

void LQMallListPriceFilterController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // The row is deselected first, so a tap outside the band array still clears the highlight and
    // then does nothing else.
    if (indexPath.row < 0 || indexPath.row >= m_priceArray.size()) return;
    const QJsonObject row = m_priceArray.at(indexPath.row).toObject();
    FilterItemData item;
    item.setName(filterFieldText(row, QStringLiteral("name")));
    item.setItemID(filterFieldText(row, QStringLiteral("id")));
    item.setFilterType(QStringLiteral("price"));
    // This is the virtual call into the choice page, which applies the toggle and reloads the
    // table.
    selectedFilterItemData(item);
}
