/*
 * Declares the product grid of one sale, with two tiles per row, and the row cell that holds those
 * tiles. The view borrows a product list through setDataarray. The TwoUpCardRows hooks (cardCount,
 * rowCell, fillCard, cardPicture and requestMore) turn that list into rows. Scrolling, tile taps
 * and the need for more data go to an LQPopDiscountViewDelegate. Each cell keeps its widgets in
 * QPointers, so an accessor returns null once its widget is destroyed.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "models/LQPopDiscountDetailItemData.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "views/SmallViews.h"
#include "views/TwoUpCardRows.h"

class Button;
class Label;
class LQPopDiscountViewCell;

// Receiver for the grid's scroll events and tile taps. The scroll and tap calls must be
// implemented. requestMoreData does nothing unless it is overridden, so a delegate that never
// pages can ignore it.
class LQPopDiscountViewDelegate {
public:
    virtual ~LQPopDiscountViewDelegate() = default;
    virtual void onScrollViewDidScroll(ScrollView *scrollView) = 0;
    virtual void onScrollViewDidEndDragging(ScrollView *scrollView) = 0;
    virtual void gotoDetailView(int index) = 0;
    virtual void requestMoreData() {}
};

// The body of a sale's product list: rows of two product tiles, ten rows a loaded page, with
// a "loading" footer and a request for more when the last loaded row comes into view.
class LQPopDiscountView : public TwoUpCardRows, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 245;
    static inline const QString kCellIdentifier = QStringLiteral("LanQiLuxuryTableCellIdentifier");

    explicit LQPopDiscountView(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(LQPopDiscountViewDelegate *delegate) { m_delegate = delegate; }
    // Only the pointer is stored, and the list stays the caller's. cardCount and the tiles read it
    // directly, so it must outlive the view or be replaced; null counts as zero cards.
    void setDataarray(QList<LQPopDiscountDetailItemData> *products) { m_products = products; }
    void setRownum(int rows) { m_rownum = rows; }
    int rownum() const { return m_rownum; }
    void tapproduct(int index);

    // Every row is 245 high, whatever its contents or position.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;

protected:
    int cardCount() const override { return m_products ? int(m_products->size()) : 0; }
    TableViewCell *rowCell(TableView *table, int firstIndex) override;
    void fillCard(TableViewCell *row, int index, bool left) override;
    ImageView *cardPicture(TableViewCell *row, bool left) const override;
    void requestMore() override {
        if (m_delegate) m_delegate->requestMoreData();
    }

private:
    LQPopDiscountViewDelegate *m_delegate = nullptr;
    QList<LQPopDiscountDetailItemData> *m_products = nullptr;
    // Only stored and handed back by setRownum and rownum; nothing here derives it from the
    // product count.
    int m_rownum = 0;
};

// A row of the grid: a left and a right product tile, rebuilt on each use.
class LQPopDiscountViewCell : public TwoUpCardCell {
    Q_OBJECT
public:
    explicit LQPopDiscountViewCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void BuildCell(const LQPopDiscountDetailItemData &product);
    void BuildSecondCell(const LQPopDiscountDetailItemData &product);
    void prepareForReuse() override;

    Button *m_btnleft() const { return m_left; }
    Button *m_btnright() const { return m_right; }
    LQTouchImageView *imageview1() const { return m_image1; }
    LQTouchImageView *imageview2() const { return m_image2; }
    Label *productname1() const { return m_name1; }
    Label *productname2() const { return m_name2; }
    Label *discoundpriceLabel1() const { return m_price1; }
    // Back pointer to the grid that owns the row; as a QPointer it reads null once that view is
    // destroyed.
    QPointer<LQPopDiscountView> delegate;

private:
    void buildTile(const LQPopDiscountDetailItemData &product, bool left);

    QPointer<Button> m_left, m_right;
    QPointer<LQTouchImageView> m_image1, m_image2;
    QPointer<Label> m_name1, m_name2, m_price1;
};
