#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include "api/ImageDownLoader.h"
#include "views/PictureHandOver.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class ImageView;
class Label;

// The table of the two-up product grids: rows of a left and a right card, uncovered a step of
// rows at a time, with a "loading" footer while more is on its way. Subclasses say how many
// cards there are and build one card of a row; the step rule, the footer and the picture
// hand-over live here once.
class TwoUpCardRows : public QWidget, public TableViewDataSource, public TableViewDelegate, public ImageDownDelegate {
    Q_OBJECT
public:
    // The markers of a row's left and right picture (and of the clear button waiting over it).
    static constexpr int kLeftMarkerTag = 101;
    static constexpr int kRightMarkerTag = 102;

    TwoUpCardRows(const QRectF &frame, int rowsPerStep, QWidget *parent = nullptr);

    TableView *m_tableview() const { return m_table; }
    void tablereloadData();
    void setM_curRow(int step) { m_curRow = step; }
    int m_curRowValue() const { return m_curRow; }
    void setM_totalRow(int steps) { m_totalRow = steps; }
    int m_totalRowValue() const { return m_totalRow; }
    QWidget *footerView() const { return m_footer; }
    // 1 when the last picture loaded by touch was a left one, else 0.
    int m_isleft() const { return m_leftPicture; }

    // While steps remain and more than two steps of cards are held, rowsPerStep rows a step;
    // never more rows than the cards fill, so a short page makes no blank rows.
    int shownRows() const;
    // The last shown row while more is to come: it shows the footer.
    bool isLastRowBeforeMore(int row) const;
    // A grey spinner and "正在加载..." in the subclass's font size and colour.
    void setupFootSpinnerView();
    // A page that failed: nothing loads, so the footer goes; the last row asks again when it
    // comes into view again.
    void endLoadingMore();

    // The older picture hand-over: may come from any thread; the display step runs later on
    // the main thread. The picture is stored under its name.
    void imageDidLoad(const QVariantMap &result) override;
    void setCellImageWithData(const QVariantMap &data);
    QVariantMap tableImgeDict() const { return m_handOver.tableImgeDict(); }

    // A clear, unlit label of a card.
    static Label *cardLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color);

    int numberOfRowsInSection(TableView *, int) override { return shownRows(); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Shows the footer and asks for more on the last row; any other row with nothing more to
    // come drops the footer.
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;

protected:
    virtual int cardCount() const = 0;
    // A row cell from the reuse queue or a new one, emptied and told its first index.
    virtual TableViewCell *rowCell(TableView *table, int firstIndex) = 0;
    virtual void fillCard(TableViewCell *row, int index, bool left) = 0;
    // The picture of a row's card, for the hand-over.
    virtual ImageView *cardPicture(TableViewCell *row, bool left) const = 0;
    virtual void requestMore() {}
    // The "BrandBg" tile behind a clear table.
    void tileBrandBackground();

    TableView *m_table = nullptr;
    QPointer<QWidget> m_footer;
    int m_curRow = 1, m_totalRow = 0;
    int m_leftPicture = 0;
    qreal m_footerPoints = 14;
    QColor m_footerColor = QColor(120, 120, 120);

private:
    // Setting or dropping the footer lays the rows out again: the rows it shows then decide nothing.
    void placeFooter(QWidget *footer);

    int m_rowsPerStep;
    bool m_placingFooter = false;
    PictureHandOver m_handOver;
};

// A row of two cards: the index of its left card and the number of cards in the list; its
// cards are built anew for each use.
class TwoUpCardCell : public TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    void removeallSubviews();

    int m_curentFirst = 0;
    int m_totalCount = 0;
};
