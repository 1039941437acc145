#pragma once

#include <QPainterPath>

class QPainter;
class TableViewCell;

// The rounded outline of a row in a grouped table (the whole row when it is not grouped), for
// rows that paint areas of their own: they clip to it, then stroke its border again over them.
namespace GroupOutline {
QPainterPath of(const TableViewCell *cell);
void paintBorder(QPainter &painter, const TableViewCell *cell);
}  // namespace GroupOutline
