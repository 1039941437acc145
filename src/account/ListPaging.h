#pragma once

#include <QPointer>
#include <QWidget>

class TableView;

// The lists of the user centre that come in pages of 20 (likes, cash coupons): the next page
// is asked while the finger drags, when row 2 of the last page shown reaches the top.
namespace ListPaging {

constexpr int kRowsPerPage = 20;

// Called as the table scrolls. While it is dragged past its end with a page still to come and
// none asked, the table is reloaded; a row index not reached before that is row 2 of a page
// with a following page answers that page's number (rowIndex keeps the furthest row reached).
// Answers 0 when nothing is to be asked.
int pageToAsk(TableView *table, qreal rowPitch, int &rowIndex, int currentPage, int totalPages,
              bool requesting);

// The "正在加载..." footer, made again once the table has let the kept one go.
QWidget *loadingFooter(QPointer<QWidget> &kept);

// The footer of a list with no rows: the note in grey, centred.
QWidget *emptyNote(const QString &text);

}  // namespace ListPaging
