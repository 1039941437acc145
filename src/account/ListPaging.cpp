/*
 * Implements the shared drag paging check and the two footers used by the paged user centre lists.
 */
#include "account/ListPaging.h"

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewExtensions.h"

namespace ListPaging {

int pageToAsk(TableView *table, qreal rowPitch, int &rowIndex, int currentPage, int totalPages,
              bool requesting) {
    // Nothing is asked without a table, when it is not being dragged by the finger, or when the
    // row pitch is not positive (the division below needs it).
    if (!table || !table->isDragging() || rowPitch <= 0) return 0;
    const qreal y = table->contentOffset().y();
    if (y > table->contentSize().height() - table->height() && !requesting &&
        currentPage < totalPages)
        table->reloadData();
    const int row = int(y / rowPitch);
    if (row <= rowIndex) return 0;
    rowIndex = row;
    // Worked example: rowPitch 90 and offset 2000 give row 22. Then 22 % 20 = 2 and 22 / 20 + 2 =
    // 3, so page 3 is answered if totalPages is at least 3.
    if (row % kRowsPerPage == 2 && row / kRowsPerPage + 2 <= totalPages)
        return row / kRowsPerPage + 2;
    return 0;
}

QWidget *loadingFooter(QPointer<QWidget> &kept) {
    if (!kept) {
        // Made without a parent; the table takes it as its footer, and the QPointer notices when
        // the table deletes it.
        kept = new QWidget;
        kept->resize(320, 44);
        auto *label = new Label(QStringLiteral("正在加载..."), kept);
        View::setFrame(label, QRectF(120, 12, 100, 20));
        label->setFont(Fonts::system(15));
    }
    return kept;
}

QWidget *emptyNote(const QString &text) {
    auto *footer = new QWidget;
    footer->resize(320, 100);
    auto *label = new Label(text, footer);
    View::setFrame(label, QRectF(35, 60, 250, 20));
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    label->setTextColor(Color::rgb(136, 136, 136));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    return footer;
}

}  // namespace ListPaging
