/*
 * Builds one brand-sale card from labels and image views set at fixed points, and fills it from a
 * sale's data. The constructor creates every subview and lays them out once. resizeEvent lays them
 * out again, though the frames do not depend on the cell's size. setCellData writes the name, the
 * text from discountText, a badge chosen from the sale's flags and the time left from
 * getTimeString, which splits the seconds into days, hours and minutes through the three interval
 * helpers. prepareForReuse drops pending picture loads and empties both pictures before the cell
 * takes another sale.
 */
#include "brandsales/LQPopDiscountCell.h"

#include <cmath>

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/ShownValues.h"

namespace {

// Whole units of a span, each lower unit holding only what the higher ones leave.
qint64 wholeSeconds(double seconds) { return qint64(std::floor(std::max(0.0, seconds))); }

// Pads single digits to two places: 5 gives "05" and 12 gives "12". Larger values print in full,
// so 120 days gives "120". Callers pass only results of wholeSeconds, which are never negative.
QString twoDigits(qint64 value) {
    return value <= 9 ? QString::asprintf("0%d", int(value)) : QString::asprintf("%d", int(value));
}

}  // namespace

LQPopDiscountCell::LQPopDiscountCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    // Every subview is a child of the content view, not of m_card. The white card is created
    // first, so it draws beneath all the others.
    QWidget *content = contentView();
    m_card = new QWidget(content);
    View::setBackgroundColor(m_card, Color::whiteColor());
    m_card->setAutoFillBackground(true);

    m_name = new Label(content);
    m_name->setFont(Fonts::boldSystem(16));
    m_name->setTextColor(Color::rgb(51, 51, 51));
    m_name->setBackgroundColor(Qt::transparent);

    m_time = new Label(content);
    m_time->setFont(Fonts::system(14));
    m_time->setTextColor(Color::rgb(164, 164, 164));
    m_time->setTextAlignment(TextAlignment::Left);
    m_time->setBackgroundColor(Qt::transparent);

    m_big = new ImageView(content);
    m_big->setContentMode(ContentMode::ScaleToFill);
    m_big->setClipsToBounds(true);

    // The ribbon and discount label are created after m_big, so they draw over the lower part of
    // the big picture where their frames fall.
    m_ribbon = new ImageView(Extend::noCacheImageNamed(QStringLiteral("BrandDiscount.png")), content);
    m_ribbon->setContentMode(ContentMode::ScaleAspectFit);
    m_discount = new Label(content);
    m_discount->setFont(Fonts::boldSystem(12));
    m_discount->setTextColor(Color::whiteColor());
    m_discount->setTextAlignment(TextAlignment::Center);
    m_discount->setBackgroundColor(Color::rgb(228, 56, 125, 0.85));

    m_clock = new ImageView(Extend::noCacheImageNamed(QStringLiteral("BrandAlarm.png")), content);
    m_clock->setContentMode(ContentMode::ScaleAspectFit);
    m_tag = new ImageView(content);
    m_tag->setContentMode(ContentMode::ScaleAspectFit);
    // The badge starts hidden, and setCellData shows it only for a new or ending sale.
    m_tag->hide();

    // The button is created hidden and nothing in this file shows it. Outside code reaches it
    // through m_downpicBtn().
    m_downpic = new Button(Button::Type::Custom, content);
    m_downpic->hide();

    m_small = new ImageView(content);
    m_small->setContentMode(ContentMode::ScaleAspectFit);
    // Frames are set here so the card has its layout before any resize event arrives.
    layoutSubviews();
}

void LQPopDiscountCell::resizeEvent(QResizeEvent *event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void LQPopDiscountCell::layoutSubviews() {
    // The card: 300 x 180, 10 in from the left and top.
    View::setFrame(m_card, QRectF(10, 10, 300, 180));
    // The big picture fills the card's top 120 points. The name, clock, time and small picture
    // share the 60 points below it.
    View::setFrame(m_big, QRectF(10, 10, 300, 120));
    View::setFrame(m_downpic, QRectF(10, 10, 300, 120));
    View::setFrame(m_ribbon, QRectF(14, 100, 24, 24));
    View::setFrame(m_discount, QRectF(40, 102, 84, 20));
    View::setFrame(m_tag, QRectF(265, 10, 45, 35));
    View::setFrame(m_name, QRectF(20, 136, 196, 22));
    View::setFrame(m_clock, QRectF(20, 164, 16, 16));
    View::setFrame(m_time, QRectF(40, 162, 176, 20));
    View::setFrame(m_small, QRectF(222, 140, 80, 40));
    // Raising m_downpic and then m_tag leaves the badge on top and the button just beneath it,
    // over the big picture, the ribbon and the discount label.
    m_downpic->raise();
    m_tag->raise();
}

QString LQPopDiscountCell::discountText(const QString &minDiscount, const QString &maxDiscount) {
    // A bound that is no discount on the scale of ten is one the sale does not give.
    const QString low = minDiscount.trimmed(), high = maxDiscount.trimmed();
    // A bound counts when ShownValues::discount gives any text for it, but the label shows the
    // trimmed bound as it came in, not that text. Example: " 8.5" and "9" give "8.5-9折"; an empty
    // min with "9" gives "9折".
    const bool hasMin = !ShownValues::discount(low).isEmpty(), hasMax = !ShownValues::discount(high).isEmpty();
    if (hasMin && hasMax) return QStringLiteral("%1-%2折").arg(low, high);
    if (hasMin) return QStringLiteral("%1折").arg(low);
    if (hasMax) return QStringLiteral("%1折").arg(high);
    return QStringLiteral("暂无折扣信息");
}

void LQPopDiscountCell::setCellData(const LQPopDiscountItemData &sale) {
    m_name->setText(sale.name());
    m_discount->setText(discountText(sale.min_discount(), sale.max_discount()));

    QString badge;
    // A sale flagged as both new and ending shows the jinrishangxian badge, because is_new is
    // checked first. Only the exact text "1" counts as set.
    if (sale.is_new() == QLatin1String("1"))
        badge = QStringLiteral("jinrishangxian");
    else if (sale.is_end() == QLatin1String("1"))
        badge = QStringLiteral("jijiangxiaxian");
    if (badge.isEmpty()) {
        m_tag->hide();  // keeps its former picture
    } else {
        m_tag->setImage(Bundle::imageNamed(badge));
        m_tag->show();
    }
    // badgeName() reports this value, so it is empty whenever the badge is hidden, even though the
    // image view keeps its last picture.
    m_badgeName = badge;
    // A sale without an end (blank or "0") counts nothing down, rather than "less than a minute".
    m_time->setText(ShownValues::seconds(sale.end_time()) ? QStringLiteral("还剩%1").arg(getTimeString(sale.end_time()))
                                                          : QString());
}

void LQPopDiscountCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A late picture must not land in a card that now shows another sale.
    LQNetworking::cancelImageRequest(m_big);
    LQNetworking::cancelImageRequest(m_small);
    // Emptying both pictures stops the previous sale's images from showing until the new ones are
    // set.
    m_big->setImage(QPixmap());
    m_small->setImage(QPixmap());
}

QString LQPopDiscountCell::getTimeString(const QString &endTime) {
    // Double precision: a float would blur whole minutes for end times near today's.
    const double left = endTime.toDouble() - LanQiStatusUtility::getNowTime();
    // Example: an end 90061 s after now gives 1 day, 3661/3600 = 1 hour and 61/60 = 1 minute, so
    // "01天01小时01分". An end 150 s away gives "00小时02分". Anything under 60, negative included, gives
    // the fixed text.
    if (left < 60) return QStringLiteral("小于一分钟");
    if (left < 3600) return QStringLiteral("00小时%1分").arg(getIntervalMinuteSinceNow(left));
    return QStringLiteral("%1天%2小时%3分")
        .arg(getIntervalDaySinceNow(left), getIntervalHourSinceNow(left),
             getIntervalMinuteSinceNow(left));
}

QString LQPopDiscountCell::getIntervalDaySinceNow(double seconds) {
    // Whole days in the span: 90061 / 86400 = 1.
    return twoDigits(wholeSeconds(seconds) / 86400);
}

QString LQPopDiscountCell::getIntervalHourSinceNow(double seconds) {
    // Hours left after the whole days: 90061 % 86400 = 3661, and 3661 / 3600 = 1.
    return twoDigits(wholeSeconds(seconds) % 86400 / 3600);
}

QString LQPopDiscountCell::getIntervalMinuteSinceNow(double seconds) {
    // Minutes left after the whole hours. Taking the value modulo 3600 is enough, because every
    // whole day is also a whole number of hours.
    return twoDigits(wholeSeconds(seconds) % 3600 / 60);
}
