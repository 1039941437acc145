#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

#include "ui/TableViewCell.h"
#include "views/SmallViews.h"

class Button;
class ImageView;
class Label;

// An entry of the category grid: its title and its picture's address.
class LQMarketPlaceCategory {
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString &url) { m_imageUrl = url; }

private:
    QString m_title;
    QString m_imageUrl;
};

// A brand entry: its title and its picture.
class LQMarketPlaceBranch {
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image) { m_image = image; }

private:
    QString m_title;
    QPixmap m_image;
};

// One product place of a three-product row: picture, button over it, price and discount.
struct LQMarketPlaceProductPlace {
    ImageView *imageView = nullptr;
    Button *button = nullptr;
    Label *priceLabel = nullptr;
    Label *discountLabel = nullptr;
};

// A row of three products side by side: left, middle and right places.
class LanQi_MarketPlaceTabelCell : public TableViewCell {
    Q_OBJECT
public:
    LanQi_MarketPlaceTabelCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    static constexpr qreal kRowHeight = 140;

    const LQMarketPlaceProductPlace &leftPlace() const { return m_places[0]; }
    const LQMarketPlaceProductPlace &middlePlace() const { return m_places[1]; }
    const LQMarketPlaceProductPlace &rightPlace() const { return m_places[2]; }

private:
    LQMarketPlaceProductPlace m_places[3];
};

class LQMarketPlaceCategoryCell;

class LQMarketPlaceCategoryCellDelegate {
public:
    virtual ~LQMarketPlaceCategoryCellDelegate() = default;
    // The tapped picture's index among the cell's categories.
    virtual void marketPlaceCategoryCellTappedImage(LQMarketPlaceCategoryCell *cell, int index) = 0;
};

// A grid of up to eight category pictures, four to a row; a tap passes the picture's index on.
class LQMarketPlaceCategoryCell : public TableViewCell, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    LQMarketPlaceCategoryCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    static constexpr int kMaximumImages = 8;
    static constexpr qreal kTileSide = 80;

    LQMarketPlaceCategoryCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(LQMarketPlaceCategoryCellDelegate *delegate) { m_delegate = delegate; }
    // Replaces the grid with the first eight categories' pictures.
    void setCategories(const QList<LQMarketPlaceCategory> &categories);
    QList<LQTouchImageView *> imageViews() const { return m_imageViews; }
    // The height the grid of count categories needs.
    static qreal heightForCount(int count);

    void imageViewWasTapped(LQTouchImageView *view) override;

private:
    LQMarketPlaceCategoryCellDelegate *m_delegate = nullptr;
    QList<LQTouchImageView *> m_imageViews;
};
