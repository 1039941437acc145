/*
 * Builds the two market-place table cells. The product row lays out its three places once, at
 * construction, each with a picture, a button of the same frame, and price and discount labels
 * beneath. The category cell rebuilds its grid of touchable network pictures on every
 * setCategories call, four to a row. It reports a tap to its delegate using the tile's tag, which
 * is the tile's index in the list given.
 */
#include "mall/MarketPlaceCells.h"

#include <algorithm>

#include "api/LQNetworkingImageView.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

// ---- LanQi_MarketPlaceTabelCell

LanQi_MarketPlaceTabelCell::LanQi_MarketPlaceTabelCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    // The places start at x = 5, 110 and 215, and each is 100 wide, so the row spans 5 to 315.
    for (int i = 0; i < 3; ++i) {
        const qreal left = 5 + 105 * i;
        LQMarketPlaceProductPlace &place = m_places[i];
        place.imageView = new ImageView(content);
        place.imageView->setContentMode(ContentMode::ScaleAspectFit);
        place.imageView->setBackgroundColor(Color::whiteColor());
        View::setFrame(place.imageView, QRectF(left, 5, 100, 100));
        place.button = new Button(Button::Type::Custom, content);
        // The button is added after the picture with the same frame, so it lies on top and
        // receives the taps.
        View::setFrame(place.button, QRectF(left, 5, 100, 100));
        place.priceLabel = new Label(content);
        place.priceLabel->setFont(Fonts::system(14));
        place.priceLabel->setTextColor(Color::rgb(236, 2, 84));
        // Under the picture at y 110, the price takes the left 60 points and the right-aligned
        // discount takes the next 40.
        View::setFrame(place.priceLabel, QRectF(left, 110, 60, 20));
        place.discountLabel = new Label(content);
        place.discountLabel->setFont(Fonts::system(12));
        place.discountLabel->setTextColor(Color::rgb(128, 128, 128));
        place.discountLabel->setTextAlignment(TextAlignment::Right);
        View::setFrame(place.discountLabel, QRectF(left + 60, 110, 40, 20));
    }
}

// ---- LQMarketPlaceCategoryCell

LQMarketPlaceCategoryCell::LQMarketPlaceCategoryCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
}

qreal LQMarketPlaceCategoryCell::heightForCount(int count) {
    // Rows are rounded up from the clamped count. A count of 5 gives (5+3)/4 = 2 rows, so 160. A
    // count of 12 is clamped to 8, which also gives 160. Zero or a negative count gives 0.
    const int shown = std::clamp(count, 0, kMaximumImages);
    return kTileSide * ((shown + 3) / 4);
}

void LQMarketPlaceCategoryCell::setCategories(const QList<LQMarketPlaceCategory> &categories) {
    // Each old tile's pending image request is cancelled before the tile is deleted, so no load
    // finishes into a deleted view.
    for (LQTouchImageView *view : std::as_const(m_imageViews)) {
        LQNetworking::cancelImageRequest(view);
        delete view;
    }
    m_imageViews.clear();
    const int count = std::min(int(categories.size()), kMaximumImages);
    for (int i = 0; i < count; ++i) {
        // Tile i sits in column i%4 and row i/4 with a 5-point inset. For example, i = 5 gives x
        // 85, y 85 and a size of 70x70.
        const QRectF frame(kTileSide * (i % 4) + 5, kTileSide * (i / 4) + 5, kTileSide - 10, kTileSide - 10);
        auto *tile = new LQTouchImageView(frame, contentView());
        // The tag is the tile's index into categories, and imageViewWasTapped passes it on as is.
        View::setTag(tile, i);
        tile->setDelegate(this);
        tile->setContentMode(ContentMode::ScaleAspectFit);
        tile->show();
        LQNetworking::setImageWithURLString(tile, categories.at(i).imageUrl());
        m_imageViews << tile;
    }
}

void LQMarketPlaceCategoryCell::imageViewWasTapped(LQTouchImageView *view) {
    // With no delegate set, the tap is dropped.
    if (m_delegate) m_delegate->marketPlaceCategoryCellTappedImage(this, View::tag(view));
}
