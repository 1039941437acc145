/*
 * Small self-painting widgets: number badges, a label that grows to its text, struck-through and
 * underlined labels, vertically aligned labels, a multi-part label, a pill-shaped tag label and a
 * looping GIF view. Each widget takes its geometry through View::setFrame. Most draw in
 * paintEvent, either before or instead of the Label base's own painting. The badges size their
 * text by an estimate of 8 points per character rather than by measuring it. GifView decodes every
 * frame up front and lets a repeating timer step through them.
 */
#include "views/Labels.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "api/HJImageUtility.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ViewExtensions.h"

// ---- BadgeView

BadgeView::BadgeView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // The hidden image view is not what shows the background; paintEvent draws m_bgImage itself.
    m_bgImage = stretchableImage(HJImageUtility::getUIImage(QStringLiteral("Badge.png")), 11, 0);
    m_ivBg = new ImageView(this);
    m_ivBg->setImage(m_bgImage);
    m_ivBg->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BadgeView::setBadge(int value) {
    m_badgeValue = value;
    update();
}

qreal BadgeView::backgroundWidth(int value) {
    // Text width is estimated as 8 points per character, and a minus sign counts as one. For
    // example, 123 gives 24 + 9 = 33, and 7 gives 17, which is raised to the minimum of 22.
    const qreal textWidth = QString::asprintf("%d", value).size() * 8;
    return qMax(textWidth + 9, qreal(22));
}

void BadgeView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = QString::asprintf("%d", m_badgeValue);
    const qreal width = backgroundWidth(m_badgeValue);
    // The background always starts at the left edge and is 24 high, so it grows rightwards
    // whatever the frame's width.
    const QRectF background(0, 0, width, 24);
    // When the image did not load, a rounded rectangle inset by one point is drawn instead.
    if (!m_bgImage.isNull()) {
        drawStretchable(painter, background, m_bgImage);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::rgb(237, 20, 91));
        painter.drawRoundedRect(background.adjusted(1, 1, -1, -1), 11, 11);
    }
    painter.setPen(Color::whiteColor());
    painter.setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 14));
    // Centred in the badge at every width, whatever the font's own line spacing.
    painter.drawText(background, Qt::AlignCenter | Qt::TextDontClip, text);
}

// ---- BadgeViewForDetail

BadgeViewForDetail::BadgeViewForDetail(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_bgImage = stretchableImage(Extend::noCacheImageNamed(QStringLiteral("shopCar_number.png")), 7, 0);
    m_ivBg = new ImageView(this);
    m_ivBg->setImage(m_bgImage);
    m_ivBg->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BadgeViewForDetail::setBadge(int value) {
    m_badgeValue = value;
    update();
}

qreal BadgeViewForDetail::badgeWidth(int value) {
    const qreal w = QString::asprintf("%d", value).size() * 8;
    // For example, 5 gives 8 + 4 = 12, which is raised to 14; 42 gives 20.
    return qMax(w + 4, qreal(14));
}

qreal BadgeViewForDetail::textX(int value) {
    const int n = int(QString::asprintf("%d", value).size());
    // Centres the estimated text width in the badge, then shifts it right by one point per
    // character. For example, 42 gives (20 - 16) / 2 + 2 = 4, and 5 gives (14 - 8) / 2 + 1 = 4.
    return (badgeWidth(value) - n * 8) / 2 + n;
}

void BadgeViewForDetail::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = QString::asprintf("%d", m_badgeValue);
    // The text box uses the same 8-points-per-character estimate. TextDontClip below lets real
    // glyphs run past it.
    const qreal w = text.size() * 8;
    const QRectF background(0, 0, badgeWidth(m_badgeValue), 14);
    if (!m_bgImage.isNull()) {
        drawStretchable(painter, background, m_bgImage);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::rgb(237, 20, 91));
        painter.drawRoundedRect(background, 7, 7);
    }
    painter.setPen(Color::whiteColor());
    painter.setFont(Fonts::boldSystem(10));
    painter.drawText(QRectF(textX(m_badgeValue), 0, w, 14), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     text);
}

// ---- TextBlock

TextBlock::TextBlock(const QRectF &frame, QWidget *parent) : Label(parent) {
    View::setFrame(this, frame);
    setNumberOfLines(0);
    setLineBreakMode(LineBreakMode::WordWrap);
}

// Wraps the text so both overloads share one path.
void TextBlock::setText(const QString &text) { setText(std::optional<QString>(text)); }

void TextBlock::setText(const std::optional<QString> &text) {
    // The height is fitted to the new text before the base label stores it.
    adjustSizeByStr(text);
    Label::setText(text.value_or(QString()));
}

void TextBlock::adjustSize() { adjustSizeByStr(text()); }

void TextBlock::adjustSizeByStr(const std::optional<QString> &text) {
    // Only a label of unlimited lines (0) is resized; with a line limit the frame is left alone.
    if (numberOfLines() != 0) return;
    QRectF frame = View::frame(this);
    qreal height = 0;
    if (text) {
        // The width is kept and the text is measured against a very tall box, so the height
        // becomes whatever the wrapped text needs. Without text the height becomes 0.
        const QSizeF size = TextMeasure::sizeWithFont(*text, font(), QSizeF(frame.width(), 1e6), lineBreakMode());
        height = size.height();
    }
    frame.setHeight(height);
    View::setFrame(this, frame);
}

// ---- YKCustomMiddleLineLable

YKCustomMiddleLineLable::YKCustomMiddleLineLable(const QRectF &frame, QWidget *parent) : Label(parent) {
    View::setFrame(this, frame);
}

void YKCustomMiddleLineLable::setTextColor(const QColor &color, int components) {
    // Until a colour is set with 4 components (the default is 2), the strike line uses the fixed
    // grey.
    m_colorComponents = components;
    Label::setTextColor(color);
}

QColor YKCustomMiddleLineLable::middleLineColor() const {
    if (m_colorComponents == 4) {
        QColor c = textColor();
        // The strike line is drawn opaque even when the text colour is translucent.
        c.setAlphaF(1.0);
        return c;
    }
    return Color::rgb(152, 154, 158);
}

QLineF YKCustomMiddleLineLable::middleLine() const {
    // Measured without a width limit, so the line follows one unwrapped line of text.
    const qreal textWidth = TextMeasure::sizeWithFont(text(), font()).width();
    qreal x = 0;
    switch (textAlignment()) {
    // For example, a width of 100 with text 60 wide, centred, gives a line from x 20 to 80 at half
    // the height.
    case TextAlignment::Center: x = (width() - textWidth) / 2; break;
    case TextAlignment::Right: x = width() - textWidth; break;
    default: x = 0; break;
    }
    return QLineF(x, height() / 2.0, x + textWidth, height() / 2.0);
}

void YKCustomMiddleLineLable::paintEvent(QPaintEvent *event) {
    // The line is painted before the base label's painting, so the text is drawn over it.
    if (m_middleLine) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(middleLineColor(), 1));
        painter.drawLine(middleLine());
    }
    Label::paintEvent(event);
}

// ---- GrayPageControl

GrayPageControl::GrayPageControl(const QRectF &frame, QWidget *parent) : PageControl(parent) {
    View::setFrame(this, frame);
}

void GrayPageControl::setCurrentPage(int page) {
    PageControl::setCurrentPage(page);
    updateDots();
}

// ---- YKCustomLabel and VerticallyAlignedLabel

YKCustomLabel::YKCustomLabel(const QRectF &frame, QWidget *parent) : Label(parent) {
    View::setFrame(this, frame);
}

void YKCustomLabel::setVerticalAlignment(int alignment) {
    m_verticalAlignment = alignment;
    update();
}

QRectF YKCustomLabel::alignedTextRect(const QRectF &bounds) const {
    // The base label's text rectangle keeps its size; only its vertical position is changed.
    QRectF r = textRectForBounds(bounds, numberOfLines());
    switch (m_verticalAlignment) {
    case 0: r.moveTop(bounds.top()); break;
    case 2: r.moveBottom(bounds.bottom()); break;
    // Alignment 1 and any value other than 0 or 2 centre the text. For example, a 40-high box with
    // 16-high text puts the top at 12.
    default: r.moveTop(bounds.top() + (bounds.height() - r.height()) / 2); break;
    }
    return r;
}

void YKCustomLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF r = alignedTextRect(QRectF(rect()));
    painter.setFont(font());
    painter.setPen(textColor());
    Qt::Alignment align = textAlignment() == TextAlignment::Center  ? Qt::AlignHCenter
                          : textAlignment() == TextAlignment::Right ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    // Top alignment is used because the rectangle is already placed vertically. Wrapping is on
    // unless the label is limited to one line.
    const int flags = int(align | Qt::AlignTop) | (numberOfLines() == 1 ? 0 : int(Qt::TextWordWrap));
    const QString shown = numberOfLines() == 1
                              ? QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, r.width())
                              : text();
    painter.drawText(r, flags, shown);
}

VerticallyAlignedLabel::VerticallyAlignedLabel(const QRectF &frame, QWidget *parent)
    : YKCustomLabel(frame, parent) {
    // 1 is centred by alignedTextRect.
    setVerticalAlignment(1);
}

// ---- YKCustomUnderlineLabel

void YKCustomUnderlineLabel::paintEvent(QPaintEvent *event) {
    // Measured in the font the line was designed for; the line runs level under the text.
    const QSizeF size = TextMeasure::sizeWithFont(text(), Fonts::named(QStringLiteral("STHeitiSC-Medium"), 14));
    qreal x = 0;
    // Left alignment keeps x at 0.
    if (textAlignment() == TextAlignment::Center) x = (width() - size.width()) / 2;
    if (textAlignment() == TextAlignment::Right) x = width() - size.width();
    QPainter painter(this);
    QColor color = textColor();
    color.setAlphaF(1.0);
    painter.setPen(QPen(color, 1));
    // The line sits 2 points below the text, but never below the last row of pixels. For example,
    // text 17 high in a 15-high label puts it at 14.
    const qreal y = qMin(size.height() + 2, qreal(height() - 1));
    painter.drawLine(QPointF(x, y), QPointF(x + size.width(), y));
    // The painter is ended before the base paints, because Qt allows only one active painter on a
    // widget.
    painter.end();
    Label::paintEvent(event);
}

// ---- MultipartLabel

MultipartLabel::MultipartLabel(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

void MultipartLabel::updateNumberOfLabels(int count) {
    // Deleting the container also deletes the old labels it parents, which is why the list is
    // cleared afterwards.
    delete m_containerView;
    m_containerView = new QWidget(this);
    // The container takes the label's size at this moment; later resizes do not reach it.
    View::setFrame(m_containerView, QRectF(0, 0, width(), height()));
    m_containerView->show();
    m_labels.clear();
    // An invalid colour means none was set, so the parts keep their own background.
    const QColor background = View::backgroundColor(this);
    for (int i = 0; i < count; ++i) {
        auto *label = new Label(m_containerView);
        if (background.isValid()) label->setBackgroundColor(background);
        label->show();
        m_labels.append(label);
    }
    updateLayout();
}

void MultipartLabel::setPart(int index, const QString &text, const std::optional<QFont> &font,
                             const std::optional<QColor> &color) {
    // An out-of-range index changes nothing, but the layout is still rerun.
    if (index >= 0 && index < m_labels.size()) {
        Label *label = m_labels[index];
        label->setText(text);
        if (font) label->setFont(*font);
        if (color) label->setTextColor(*color);
    }
    updateLayout();
}

void MultipartLabel::setText(const QString &text, int index) { setPart(index, text, {}, {}); }
void MultipartLabel::setText(const QString &text, const QFont &font, int index) { setPart(index, text, font, {}); }
void MultipartLabel::setText(const QString &text, const QColor &color, int index) {
    setPart(index, text, {}, color);
}
void MultipartLabel::setText(const QString &text, const QFont &font, const QColor &color, int index) {
    setPart(index, text, font, color);
}

void MultipartLabel::updateLayout() {
    QList<QSizeF> sizes;
    qreal total = 0;
    for (Label *label : m_labels) {
        // Each part is measured at its natural size inside an effectively unlimited box.
        const QSizeF size =
            TextMeasure::sizeWithFont(label->text(), label->font(), QSizeF(9999, 9999), label->lineBreakMode());
        sizes.append(size);
        total += size.width();
    }
    const int mode = int(m_contentMode);
    qreal x = 0;
    // Content-mode values are compared as integers: 4 centres on both axes, 8, 10 and 12 push to
    // the right, 6, 11 and 12 push to the bottom, and any other value keeps left and top. For
    // example, a width of 200 with parts 50 and 70 in mode 4 starts at x 40.
    if (mode == 4) x = (width() - total) / 2;
    if (mode == 8 || mode == 10 || mode == 12) x = width() - total;
    for (int i = 0; i < m_labels.size(); ++i) {
        qreal y = 0;
        if (mode == 4) y = (height() - sizes[i].height()) / 2;
        if (mode == 6 || mode == 11 || mode == 12) y = height() - sizes[i].height();
        // Positions are cut to whole points, while x advances by the exact width, so rounding
        // errors do not pile up along the row.
        View::setFrame(m_labels[i], QRectF(qreal(int(x)), qreal(int(y)), sizes[i].width(), sizes[i].height()));
        x += sizes[i].width();
    }
}

// ---- LQBaseLabel and LQCornerRadiusLabel

LQBaseLabel::LQBaseLabel(const QRectF &frame, QWidget *parent) : Label(parent) { View::setFrame(this, frame); }

LQCornerRadiusLabel::LQCornerRadiusLabel(const QRectF &frame, QWidget *parent) : LQBaseLabel(frame, parent) {
    // A default radius of 10, which the text constructor below replaces.
    View::setCornerRadius(this, 10, true);
}

LQCornerRadiusLabel::LQCornerRadiusLabel(const QPointF &origin, const QString &text, const QFont &font,
                                         const std::optional<QColor> &backgroundColor, QWidget *parent)
    : LQCornerRadiusLabel(QRectF(), parent) {
    setBackgroundColor(backgroundColor && backgroundColor->isValid() ? *backgroundColor : Color::whiteColor());
    setText(text);
    const QSizeF size = TextMeasure::sizeWithFont(text, font);
    // The text's height is added to the width as padding on both sides. For example, text
    // measuring 40 x 14 gives a 54 x 16 frame with a corner radius of 8.
    View::setFrame(this, QRectF(origin.x(), origin.y(), size.width() + size.height(), size.height() + 2));
    View::setCornerRadius(this, (size.height() + 2) / 2, true);
    setFont(font);
    setTextAlignment(TextAlignment::Center);
    setTextColor(Color::whiteColor());
}

// ---- GifView

GifView::GifView(const QRectF &frame, const QString &filePath, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    QFile file(filePath);
    // When the file cannot be opened, load never runs: there are no frames, no timer and nothing
    // is painted.
    if (file.open(QIODevice::ReadOnly)) load(&file);
}

GifView::GifView(const QRectF &frame, const QByteArray &data, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The decoded frames are copied into m_frames during load, so the local buffer can go when the
    // constructor ends.
    load(&buffer);
}

// Stopping the timer keeps its callback, which captures this, from running on a destroyed view.
GifView::~GifView() { m_timer.invalidate(); }

void GifView::load(QIODevice *device) {
    // The format is forced to GIF rather than guessed from the data.
    QImageReader reader(device, "gif");
    QImage image;
    while (reader.read(&image)) {
        m_frames.append(image);
        // Stops after the last image, so a one-frame file gives one frame.
        if (!reader.canRead()) break;
    }
    // Every frame stands for 0.12 seconds, whatever the file's own delays; the timer fires at once.
    m_timer = Timer::scheduled(0.12, true, this, [this] { play(); });
    // With a single frame the modulo keeps the index at 0.
    play();
}

void GifView::play() {
    if (m_frames.isEmpty()) return;
    // Wraps from the last frame back to 0.
    m_index = (m_index + 1) % int(m_frames.size());
    update();
}

QImage GifView::currentFrame() const {
    // With no frames this gives a null image, which paintEvent skips.
    if (m_frames.isEmpty()) return {};
    return m_frames.value(m_index);
}

void GifView::removeFromSuperview() {
    // The timer is stopped before the widget is detached, and deletion waits for the event loop.
    m_timer.invalidate();
    hide();
    setParent(nullptr);
    deleteLater();
}

void GifView::paintEvent(QPaintEvent *) {
    const QImage frame = currentFrame();
    if (frame.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), frame);
}
