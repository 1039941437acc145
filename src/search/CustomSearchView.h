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
#include "views/TwoUpCardRows.h"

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
class CustomSearchView : public TwoUpCardRows, public tapbtnProduct {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 205;
    static inline const QString kCellIdentifier = QStringLiteral("LanQiLuxuryTableCellIdentifier");
    static constexpr int kLeftPictureButtonTag = kLeftMarkerTag;
    static constexpr int kRightPictureButtonTag = kRightMarkerTag;

    CustomSearchView(const QRectF &frame, int tag, QWidget *parent = nullptr);

    void setDelegate(CustomSearchViewDelegate *delegate) { m_delegate = delegate; }
    CustomSearchViewDelegate *delegate() const { return m_delegate; }
    void setDataarray(const QList<LQSearchItemData> *products) { m_products = products; }
    QWidget *m_footerview() const { return footerView(); }

    void tapproduct(int index) override;
    // A tap on a card's waiting picture: loads that product's picture alone.
    void downleftPic(CustomSearchCell *cell, int buttonTag);

    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }

protected:
    int cardCount() const override { return m_products ? int(m_products->size()) : 0; }
    TableViewCell *rowCell(TableView *table, int firstIndex) override;
    void fillCard(TableViewCell *row, int index, bool left) override;
    ImageView *cardPicture(TableViewCell *row, bool left) const override;
    void requestMore() override {
        if (m_delegate) m_delegate->requestMoreData();
    }

private:
    void showPicture(CustomSearchCell *cell, int index, bool left);

    CustomSearchViewDelegate *m_delegate = nullptr;
    const QList<LQSearchItemData> *m_products = nullptr;
};
