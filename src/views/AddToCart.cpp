/*
 * Decides from a product's detail which step adding it to the cart takes, builds the cart
 * request's items text, and drives the picture that flies to the cart tab. decideMallAddToCart
 * rewrites a mall detail as a deal object and reuses decideAddToCart. Both flight starters build
 * the circle through fly, which stores it in the caller's flight pointer; flightDidStop must later
 * receive that same pointer to land and delete the circle. The row helpers set a product cell's
 * badge and picture through LQNetworking.
 */
#include "views/AddToCart.h"

#include <QRegion>

#include <QJsonObject>

#include "api/LQNetworkingImageView.h"
#include "platform/TextNumbers.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/SoundEffects.h"
#include "ui/ViewExtensions.h"
#include "views/LQHelper.h"
#include "views/ProductListCells.h"

namespace AddToCart {

AddToCartDecision decideAddToCart(const LQ_DealProductData &detail, double now) {
    AddToCartDecision decision;
    // Only second-kill deals have a time window. The start is checked before the end, so a deal
    // whose start is still ahead is NotStarted whatever its end says. For example, start 1000 and
    // now 900 give 100 > 0, so NotStarted.
    if (detail.category() == QLatin1String("second_kill")) {
        // Double precision: single precision cannot tell seconds apart at today's epoch values.
        if (TextNumbers::doubleValue(detail.second_kill_time()) - now > 0) {
            decision.step = AddToCartDecision::NotStarted;
            return decision;
        }
        if (TextNumbers::doubleValue(detail.end_time()) - now < 0) {
            decision.step = AddToCartDecision::Ended;
            return decision;
        }
    }
    // Only a has_stock of exactly "1" counts; any other text, empty included, is out of stock.
    for (const LQ_ProductSizeData &size : detail.size())
        if (size.has_stock() == QLatin1String("1")) decision.inStock.append(size);
    // Status "2" is sold out even when sizes have stock. Two or more stocked sizes ask the shopper
    // to pick, with kChooseSize as both sku and name. For example, flags "1","0","1" leave two
    // sizes, so PickSize.
    if (detail.status() == QLatin1String("2") || decision.inStock.isEmpty()) {
        decision.step = AddToCartDecision::SoldOut;
    } else if (decision.inStock.size() > 1) {
        decision.step = AddToCartDecision::PickSize;
        decision.sku = decision.sizeName = kChooseSize;
    } else {
        decision.step = AddToCartDecision::AddNow;
        decision.sku = decision.inStock.first().sku();
        decision.sizeName = decision.inStock.first().name();
    }
    return decision;
}

std::optional<AddToCartDecision> decideMallAddToCart(const LQ_MallProductDetailData &detail) {
    // The deal built carries only the size list and a status of "1" or "2", so a product that is
    // not sellable comes out SoldOut; now is passed as 0.
    if (detail.product_id().isEmpty()) return std::nullopt;
    // A mall product decides as a deal without a second-kill window whose status says sold out
    // when it is not sellable.
    const QJsonObject asDeal{
        {QStringLiteral("size"), detail.m_Dictionary().value(QStringLiteral("size"))},
        {QStringLiteral("status"), detail.is_sellable() == QLatin1String("1") ? "1" : "2"}};
    return decideAddToCart(LQ_DealProductData(asDeal), 0);
}

QString cartItems(const QString &sku, const QString &hashId) {
    // For example, sku "A12" and hash "h9" give "A12,h9,1"; the quantity is always 1.
    return QStringLiteral("%1,%2,%3").arg(sku, hashId, QStringLiteral("1"));
}

void playAddToCartSound() {
    LQAudioManagement::sharedManager().playAudio(QStringLiteral("addShopCarAudio"),
                                                 QStringLiteral("caf"));
    LQAudioManagement::sharedManager().playSound(QStringLiteral("addShopCarAudio"));
}

namespace {

// The yellow circle (radius 42 in a 100-point square) with the picture and the goods mark.
void fly(QWidget *key, const QRectF &frame, const QPixmap &picture, AnimationDelegate *delegate,
         QPointer<QWidget> &flight) {
    auto *view = new QWidget(key);
    // The picture flies over the screen without taking its touches.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setFrame(view, frame);
    View::setBackgroundColor(view, Color::rgb(255, 255, 0));
    // Masked to a circle of radius height / 2 - 8 about its centre.
    const int radius = std::max(0, int(frame.height() / 2 - 8));
    const QPoint centre(int(frame.width() / 2), int(frame.height() / 2));
    view->setMask(QRegion(QRect(centre - QPoint(radius, radius), QSize(2 * radius, 2 * radius)), QRegion::Ellipse));
    auto *image = new ImageView(picture, view);
    View::setFrame(image, QRectF(0, 0, 100, 100));
    auto *mark = new ImageView(Bundle::imageNamed(QStringLiteral("CartAnimationGoodsImage")), view);
    View::setFrame(mark, QRectF(0, 0, 100, 100));
    view->show();
    view->raise();
    // Set before the animation starts, so that flightDidStop, which compares the animated view
    // with flight, recognises this circle.
    flight = view;
    LQHelper::goodsAddToCartAnimation(view, delegate);
}

}  // namespace

void startFlightFrom(const QRectF &frame, const QImage &picture, AnimationDelegate *delegate,
                     QPointer<QWidget> &flight) {
    if (QWidget *key = LSAdditional::keyView())
        fly(key, frame, QPixmap::fromImage(picture), delegate, flight);
}

void startFlight(ImageView *source, AnimationDelegate *delegate, QPointer<QWidget> &flight) {
    if (!source) return;
    QWidget *key = LSAdditional::keyView();
    // Falls back to the source's own window. The circle starts at the source's top-left mapped
    // into that view, with the source's size.
    if (!key) key = source->window();
    fly(key, QRectF(source->mapTo(key, QPoint(0, 0)), View::frame(source).size()), source->image(),
        delegate, flight);
}

void flightDidStop(KeyframeAnimation *animation, bool finished, QPointer<QWidget> &flight,
                   AnimationDelegate *delegate) {
    QObject *animated =
        animation ? animation->value(QStringLiteral("imageViewBeingAnimated")).value<QObject *>()
                  : nullptr;
    // Only the stop of this flight's own animation lands it; any other stop, such as the cart
    // button's bounce, resets the button's transform.
    if (flight && animated == flight.data()) {
        if (finished) {
            const QRectF rect = animation->value(QStringLiteral("parabolaRect")).toRectF();
            // Lands as a 20-point square centred on the parabola rect's bottom-right corner: rect
            // (0,0,300,500) gives (290,490,20,20).
            View::setFrame(flight, QRectF(rect.x() + rect.width() - 10,
                                          rect.y() + rect.height() - 10, 20, 20));
            if (QWidget *cart = LQHelper::cartTabButton())
                LQHelper::tabBarBuyButtonAnimation(cart, delegate);
        }
        flight->hide();
        flight->deleteLater();
        flight = nullptr;
    } else if (QWidget *cart = LQHelper::cartTabButton()) {
        View::setTransform(cart, QTransform());
    }
}

void showRowBadge(LanQi_ProductListTabelCell *cell, const QString &tag) {
    if (tag.isEmpty()) {
        cell->m_imageview_back()->hide();
        return;
    }
    LQNetworking::setImageWithURLString(cell->m_imageview_back(), tag, LQImageAnimation::fade(0.6));
    cell->m_imageview_back()->show();
}

void showRowPicture(LanQi_ProductListTabelCell *cell, const QString &url) {
    // When the picture may not load now, the download button shows and only a cached copy is set,
    // over a different placeholder.
    const bool now = ProductListCells::mayLoadPicture(url);
    cell->m_downpicBtn()->setVisible(!now);
    if (now)
        LQNetworking::setImageWithURLString(
            cell->m_imageview_info(), url,
            Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
            LQImageAnimation::fade(0.6));
    else
        LQNetworking::setCacheImageWithURLString(
            cell->m_imageview_info(), url,
            Extend::noCacheImageNamed(QStringLiteral("detailapp100x100.png")).toImage());
}

void downloadRowPicture(LanQi_ProductListTabelCell *cell, const QString &url,
                        const QImage &placeholder) {
    // Held through QPointer so the completion hides the button only if it still exists when the
    // picture arrives.
    QPointer<Button> button = cell->m_downpicBtn();
    LQNetworking::setImageWithURLString(cell->m_imageview_info(), url, placeholder,
                                        LQImageAnimation::fade(0.6),
                                        [button](const auto &, const auto &, const QImage &) {
                                            if (button) button->hide();
                                        },
                                        {});
}

}  // namespace AddToCart
