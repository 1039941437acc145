/*
 * Builds a product page's bottom buy bar: the sale price in pink, a struck-through list price and
 * a red buy button on a light strip with a top hairline. The constructor makes the views without
 * frames. setDetailDataWithSellPrice sets the texts, shrinks the sale price to fit, places both
 * labels and the button and enables it. A tap plays the add-to-cart sound and forwards to the
 * delegate that delegate() returns.
 */
#include "products/LQDetailProductBuyButtonView.h"

#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"
#include "views/Labels.h"

namespace {
constexpr qreal kBuyButtonLeft = 177;
}

LQDetailProductBuyButtonView::LQDetailProductBuyButtonView(const QRectF &frame, QWidget *parent)
    : QWidget(parent) {
    View::setFrame(this, frame);
    // A light bar with a hairline on top: the pink prices and button read on it.
    View::setBackgroundColor(this, Color::rgb(248, 248, 248));
    setAutoFillBackground(true);
    auto *line = new QWidget(this);
    View::setFrame(line, QRectF(0, 0, frame.width(), 1));
    View::setBackgroundColor(line, Color::rgb(226, 226, 226));
    line->setAutoFillBackground(true);

    m_sellPriceLabel = new Label(this);
    m_sellPriceLabel->setBackgroundColor(Color::clear());
    m_sellPriceLabel->setTextColor(Color::rgb(237, 20, 91));
    m_sellPriceLabel->setFont(Fonts::named(QStringLiteral("Nobel"), 22));

    m_mallPriceLabel = new YKCustomMiddleLineLable(QRectF(), this);
    m_mallPriceLabel->setBackgroundColor(Color::clear());
    m_mallPriceLabel->setEnabled_middleLine(true);
    m_mallPriceLabel->setFont(Fonts::named(QStringLiteral("Nobel"), 14));

    m_buyButton = new Button(this);
    m_buyButton->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedMedium_buy")), 15, 15));
    m_buyButton->addTarget(this, ControlEvent::TouchUpInside,
                           [this](Control *, const TouchEvent &) { buyButtonClicked(); });
}

Label *LQDetailProductBuyButtonView::sellPriceLabel() const { return m_sellPriceLabel; }

LQDetailProductBuyButtonViewDelegate *LQDetailProductBuyButtonView::delegate() const {
    return m_delegateObject ? m_delegate : nullptr;
}

void LQDetailProductBuyButtonView::setDelegate(LQDetailProductBuyButtonViewDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

void LQDetailProductBuyButtonView::setDetailDataWithSellPrice(const QString &sellPrice,
                                                              const QString &mallPrice,
                                                              const QString &buttonTitle,
                                                              bool canSelected) {
    const qreal height = View::frame(this).height();
    const QString yuan = QStringLiteral("元");
    // The list price shows only when it is given, is not the bare unit and is above the sale
    // price: "199" over "99" shows, while equal prices do not.
    const bool showsMallPrice = !mallPrice.isNull() && mallPrice != yuan &&
                                TextNumbers::doubleValue(mallPrice) > TextNumbers::doubleValue(sellPrice);
    if (!sellPrice.isNull() && sellPrice != yuan) {
        const QString text = sellPrice + yuan;
        m_sellPriceLabel->setText(text);
        // Four-figure prices would run the struck price into the button: the sale price's type
        // steps down until both fit before it.
        const qreal mallWidth =
            showsMallPrice ? TextMeasure::sizeWithFont(mallPrice + yuan, m_mallPriceLabel->font()).width() : 0;
        qreal points = 22;
        qreal width = TextMeasure::sizeWithFont(text, Fonts::named(QStringLiteral("Nobel"), points)).width();
        // From 22 points down to 14, one point at a time, until 10 + width + 15 + list width fits
        // under 173; a 120-wide price beside a 40-wide list price needs 185, so the type shrinks.
        while (points > 14 && 10 + width + 15 + mallWidth > kBuyButtonLeft - 4) {
            points -= 1;
            width = TextMeasure::sizeWithFont(text, Fonts::named(QStringLiteral("Nobel"), points)).width();
        }
        m_sellPriceLabel->setFont(Fonts::named(QStringLiteral("Nobel"), points));
        // Full bar height from x 10; with a null or bare-unit sale price this label keeps its
        // earlier text, font and frame.
        View::setFrame(m_sellPriceLabel, QRectF(10, 0, width, height));
    }
    if (showsMallPrice) {
        const QString text = mallPrice + yuan;
        m_mallPriceLabel->setText(text);
        // Sized for bold 18, though the fit above measured it at the label's own font; x is the
        // sale label's width plus 15, and the sale label starts at 10.
        const qreal width = TextMeasure::sizeWithFont(text, Fonts::boldSystem(18)).width();
        View::setFrame(m_mallPriceLabel,
                       QRectF(View::frame(m_sellPriceLabel).width() + 15, 3, width, height));
        m_mallPriceLabel->show();
    }
    // Fixed at x 177, 14 down, 133 by 35, whatever the bar's height; canSelected only enables or
    // disables it.
    View::setFrame(m_buyButton, QRectF(kBuyButtonLeft, 14, 133, 35));
    m_buyButton->setTitle(buttonTitle);
    m_buyButton->titleLabel()->setFont(Fonts::named(QStringLiteral("Nobel"), 16));
    m_buyButton->setTitleColor(Color::whiteColor());
    m_buyButton->setEnabled(canSelected);
}

void LQDetailProductBuyButtonView::buyButtonClicked() {
    LQDetailProductBuyButtonViewDelegate *target = delegate();
    // Without a live delegate no sound plays.
    if (!target) return;
    AddToCart::playAddToCartSound();
    target->buyButtonClicked();
}
