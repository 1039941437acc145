#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "models/LQ_DealProductData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_ProductSizeData.h"

class AnimationDelegate;
class ImageView;
class KeyframeAnimation;
class LanQi_ProductListTabelCell;
class QWidget;

// What every screen that puts a product into the cart shares: the decision after the
// product's detail arrived, the items text of the cart request, the sound, the flight of the
// picture to the cart tab and its landing, and the product row's picture rule.
namespace AddToCart {

struct AddToCartDecision {
    enum Step { NotStarted, Ended, SoldOut, PickSize, AddNow } step = SoldOut;
    QList<LQ_ProductSizeData> inStock;  // sizes whose has_stock is "1", detail order
    QString sku;                        // for AddNow
    QString sizeName;
};
inline const QString kChooseSize = QStringLiteral("请选择种类");

// The deal's detail; now is the server-corrected time.
AddToCartDecision decideAddToCart(const LQ_DealProductData &detail, double now);
// The mall product's detail: none when it names no product, else the same steps as a deal
// without the second-kill window ("is_sellable" not "1" is sold out).
std::optional<AddToCartDecision> decideMallAddToCart(const LQ_MallProductDetailData &detail);
// "%@,%@,%@" of sku, hash id (empty for a mall product) and quantity 1.
QString cartItems(const QString &sku, const QString &hashId);

// "addShopCarAudio" of type "caf", loaded once.
void playAddToCartSound();
// A yellow circle holding the picture of source (with the goods mark over it), flying from
// source's place to the cart tab with delegate hearing the animation. flight holds it from
// before the start: without animations the flight ends inside the call.
void startFlight(ImageView *source, AnimationDelegate *delegate, QPointer<QWidget> &flight);
// The same circle at a fixed place on the top view (the detail screen's flight).
void startFlightFrom(const QRectF &frame, const QImage &picture, AnimationDelegate *delegate,
                     QPointer<QWidget> &flight);
// The end of an animation the delegate heard: a finished flight of flight shrinks onto the
// cart tab, which bounces (delegate again), and the flight goes away; the end of the bounce
// sets the cart button straight. Clears flight when it was the flight's end.
void flightDidStop(KeyframeAnimation *animation, bool finished, QPointer<QWidget> &flight,
                   AnimationDelegate *delegate);

// The shared product row's badge: the tag picture, hidden without one.
void showRowBadge(LanQi_ProductListTabelCell *cell, const QString &tag);
// The row's picture as the picture setting allows: loaded now, or the stored one (else the
// stand-in) with the download button.
void showRowPicture(LanQi_ProductListTabelCell *cell, const QString &url);
// The download button's load over the placeholder; the button goes once the picture is in.
void downloadRowPicture(LanQi_ProductListTabelCell *cell, const QString &url,
                        const QImage &placeholder);

}  // namespace AddToCart
