#pragma once

#include <QList>
#include <QPointer>

#include "models/LQSearchItemData.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "views/Labels.h"

class CustomSearchViewDelegate {
public:
    virtual ~CustomSearchViewDelegate() = default;
    virtual void requestMoreData() {}
    virtual void gotoDetailView(int index) = 0;
};

class tapbtnProduct {
public:
    virtual ~tapbtnProduct() = default;
    virtual void tapproduct(int index) = 0;
};

// One row of the search results: a left and a right product card. Every display empties the
// row and builds its cards again with every field set; the card views themselves are kept per
// side and taken out again, since making them anew for each row costs a scroll dearly.
class CustomSearchCell : public TableViewCell {
    Q_OBJECT
public:
    explicit CustomSearchCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void removeallSubviews();
    void BuildCell(const LQSearchItemData &product);
    void BuildSecondCell(const LQSearchItemData &product);
    void tapButtonLeft();
    void tapButtonRight();
    void prepareForReuse() override;
    // The clear button over a card's waiting picture (tag 101 left, 102 right), put on the row.
    Button *showPictureButton(int side, int tag);

    int m_curentFirst = 0;
    tapbtnProduct *delegate = nullptr;

    // Each answers none while its card is not built.
    Button *m_btnleft() const { return part(0, &Card::button); }
    Button *m_btnright() const { return part(1, &Card::button); }
    ImageView *imageview1() const { return part(0, &Card::picture); }
    ImageView *imageview2() const { return part(1, &Card::picture); }
    ImageView *imageviewBack1() const { return part(0, &Card::back); }
    ImageView *imageviewBack2() const { return part(1, &Card::back); }
    Label *productname1() const { return part(0, &Card::name); }
    Label *productname2() const { return part(1, &Card::name); }
    Label *discoundpriceLabel1() const { return part(0, &Card::price); }
    Label *discoundpriceLabel2() const { return part(1, &Card::price); }
    YKCustomMiddleLineLable *origipriceLabel1() const { return part(0, &Card::original); }
    YKCustomMiddleLineLable *origipriceLabel2() const { return part(1, &Card::original); }
    Label *discoundLabel1() const { return part(0, &Card::discount); }
    Label *discoundLabel2() const { return part(1, &Card::discount); }
    // The deal mark of a card (none when its product is not a deal).
    ImageView *dealMark(bool left) const {
        const Card &card = m_cards[left ? 0 : 1];
        return card.built && card.mark && card.mark->isVisibleTo(card.back) ? card.mark.data() : nullptr;
    }

private:
    struct Card {
        bool built = false;
        QPointer<ImageView> back, picture, mark;
        QPointer<Label> name, price, discount;
        QPointer<YKCustomMiddleLineLable> original;
        QPointer<Button> button, pictureButton;
    };
    template <class T>
    T *part(int side, QPointer<T> Card::*member) const {
        return m_cards[side].built ? (m_cards[side].*member).data() : nullptr;
    }
    void makeCard(int side);
    void buildCard(const LQSearchItemData &product, int side);

    Card m_cards[2];
};

// The result table: rows of two cards, 205 points high, ten rows a page, with a load-more
// footer and a request for the next page when the last loaded row shows.
class CustomSearchView : public QWidget, public TableViewDataSource, public TableViewDelegate, public tapbtnProduct {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 205;
    static inline const QString kCellIdentifier = QStringLiteral("LanQiLuxuryTableCellIdentifier");
    static constexpr int kLeftPictureButtonTag = 101;
    static constexpr int kRightPictureButtonTag = 102;

    CustomSearchView(const QRectF &frame, int tag, QWidget *parent = nullptr);

    TableView *m_tableview() const { return m_table; }
    void setDelegate(CustomSearchViewDelegate *delegate) { m_delegate = delegate; }
    CustomSearchViewDelegate *delegate() const { return m_delegate; }
    void setDataarray(const QList<LQSearchItemData> *products) { m_products = products; }
    void setM_curRow(int page) { m_curRow = page; }
    int m_curRowValue() const { return m_curRow; }
    void setM_totalRow(int pages) { m_totalRow = pages; }
    int m_totalRowValue() const { return m_totalRow; }
    QWidget *m_footerview() const { return m_footer; }
    int m_isleft() const { return m_left; }

    void setupFootSpinnerView();
    void tapproduct(int index) override;
    // A tap on a card's waiting picture: loads that product's picture alone.
    void downleftPic(CustomSearchCell *cell, int buttonTag);

    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;

private:
    int productCount() const { return m_products ? int(m_products->size()) : 0; }
    void showPicture(CustomSearchCell *cell, int index, bool left);

    TableView *m_table = nullptr;
    CustomSearchViewDelegate *m_delegate = nullptr;
    const QList<LQSearchItemData> *m_products = nullptr;
    int m_curRow = 1, m_totalRow = 0, m_left = 1;
    QPointer<QWidget> m_footer;
};
