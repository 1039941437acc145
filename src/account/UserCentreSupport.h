#pragma once

#include <QWidget>

#include "ui/TableView.h"

namespace UserCentreSupport {

// A row made while a screen transition held updates off keeps them off afterwards, and would
// never be drawn: rows take the table's state again when they are filled.
inline void keepDrawing(TableView *table, QWidget *row) {
    if (table && row && table->updatesEnabled() && !row->updatesEnabled()) row->setUpdatesEnabled(true);
}

// The same for every row in view, once the screen has appeared.
inline void keepDrawingVisibleRows(TableView *table) {
    if (!table) return;
    for (TableViewCell *cell : table->visibleCells()) keepDrawing(table, cell);
    if (QWidget *header = table->tableHeaderView()) keepDrawing(table, header);
    if (QWidget *footer = table->tableFooterView()) keepDrawing(table, footer);
}

}  // namespace UserCentreSupport
