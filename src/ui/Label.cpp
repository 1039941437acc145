/*
 * Lays out and draws label text. breakLines wraps text with QTextLayout, then moves each break for
 * CJK rules (bracketed marks, punctuation, numbers with their counted word, short spaced names);
 * it serves both the TextMeasure size queries and Label. For painting, labelShapeFor turns those
 * lines into elided, shaped glyph runs, keeps them per label in a hash and across labels in a
 * 512-entry cache keyed by font, area, line count, mode and text. Setters that change breaking
 * drop the label's kept shape, and every setter repaints through changed().
 */
#include "ui/Label.h"

#include <QFontMetricsF>
#include <QCache>
#include <QHash>
#include <QPainter>
#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextLayout>
#include <limits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Fonts.h"
#include "ui/ViewExtensions.h"

namespace {
struct Line {
    int start;
    int length;
    qreal width;
};

QTextOption::WrapMode wrapFor(LineBreakMode mode) {
    return mode == LineBreakMode::CharacterWrap ? QTextOption::WrapAnywhere
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// Lines of text broken within width; maxLines 0 means no limit.
std::vector<Line> breakLines(const QString &text, const QFont &font, qreal width,
                             LineBreakMode mode, int maxLines, qreal maxHeight) {
    std::vector<Line> lines;
    if (text.isEmpty()) return lines;
    // A line feed ends a line, as on the phone.
    QString laidOut = text;
    // One character replaces one, so line offsets also index the caller's original text, as
    // lines() relies on.
    laidOut.replace(QChar('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(wrapFor(mode));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal lineHeight = TextMeasure::lineHeight(font);
    // Matches an ASCII or full-width opening bracket, one to eight characters that are neither
    // brackets nor whitespace, and a closing bracket; kept holds each match's start and end.
    static const QRegularExpression bracketed(QStringLiteral("[(（][^()（）\\s]{1,8}[)）]"));
    std::vector<std::pair<int, int>> kept;
    for (auto it = bracketed.globalMatch(laidOut); it.hasNext();) {
        const auto match = it.next();
        kept.emplace_back(int(match.capturedStart()), int(match.capturedEnd()));
    }
    layout.beginLayout();
    qreal height = 0;
    while (maxLines <= 0 || int(lines.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Floored at 1 so a zero or negative width still lays out a line.
        line.setLineWidth(std::max<qreal>(width, 1));
        // A short mark in brackets, such as "(已售罄)", moves to the next line whole.
        int end = line.textStart() + line.textLength();
        for (const auto &[from, to] : kept) {
            if (from > line.textStart() && from < end && end < to) {
                line.setNumColumns(from - line.textStart());
                end = from;
                break;
            }
        }
        // Closing punctuation never starts a line, nor opening punctuation ends one: the
        // characters around the break go down together.
        static const QString noLineStart = QStringLiteral("，。、；：！？）」』”’》〉…");
        static const QString noLineEnd = QStringLiteral("“‘（《〈「『");
        if (end < laidOut.size()) {
            // Walks the break back past characters that may not start a line, then past ones that
            // may not end one, always leaving at least one character on the line; the move is kept
            // only if the new break does not itself start with a forbidden character.
            int moved = end;
            while (moved - line.textStart() > 1 && noLineStart.contains(laidOut.at(moved))) --moved;
            while (moved - line.textStart() > 1 && noLineEnd.contains(laidOut.at(moved - 1))) --moved;
            if (moved != end && !noLineStart.contains(laidOut.at(moved))) {
                line.setNumColumns(moved - line.textStart());
                end = moved;
            }
        }
        // A number stays with the word it counts ("5片装"): the number goes down with it.
        if (end < laidOut.size() && end > line.textStart() && laidOut.at(end - 1).isDigit() &&
            laidOut.at(end).script() == QChar::Script_Han) {
            // "12.5" before a Han character: from walks back over digits and dots to the "1", and
            // the line ends before it.
            int from = end - 1;
            while (from > line.textStart() && (laidOut.at(from - 1).isDigit() || laidOut.at(from - 1) == u'.'))
                --from;
            // Digits that begin the line stay, so the line never empties.
            if (from > line.textStart()) line.setNumColumns(from - line.textStart());
        }
        // A short word between spaces, such as a person's name before a phone number ("501 李明
        // 139..."), goes down whole: a name parted over two lines reads as two names.
        if (end < laidOut.size() && laidOut.at(end).script() == QChar::Script_Han) {
            // from and to span the Han run crossing the break; it moves down whole when a space
            // lies before it and a space or the end of text after, and it has at most four
            // characters.
            int from = end, to = end;
            while (from > line.textStart() && laidOut.at(from - 1).script() == QChar::Script_Han) --from;
            while (to < laidOut.size() && laidOut.at(to).script() == QChar::Script_Han) ++to;
            const bool spaced = from - 1 > line.textStart() && laidOut.at(from - 1).isSpace() &&
                                (to == laidOut.size() || laidOut.at(to).isSpace());
            if (spaced && from < end && to - from <= 4) line.setNumColumns(from - line.textStart());
        }
        // A line that would pass maxHeight ends the loop, except the first, which is always kept;
        // 0.01 absorbs rounding.
        if (height + lineHeight > maxHeight + 0.01 && !lines.empty()) break;
        height += lineHeight;
        // textLength() reflects any setNumColumns above, so the stored span is the adjusted line.
        lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}
// The lines of a label as drawn, kept between paints (breaking and eliding cost more than
// drawing), until its text, font, line count, mode or size change.
struct LabelShapedLine {
    qreal width;
    // Shaped once: shaping the glyphs again at each paint cost the most. Positions are from the
    // line's top, whose baseline lies `ascent` below.
    QList<QGlyphRun> glyphs;
    qreal ascent;
};
struct LabelShape {
    QFont font;
    QSizeF area;
    // The font's measures, so a paint builds no font metrics.
    qreal lineHeight;
    qreal fontAscent;
    qreal fontHeight;
    std::vector<LabelShapedLine> lines;
};
using SharedLabelShape = std::shared_ptr<const LabelShape>;
QHash<const Label *, SharedLabelShape> &labelShapes() {
    static QHash<const Label *, SharedLabelShape> shapes;
    return shapes;
}
// Shapes by text, font, area, line count and mode, shared by all labels: a list row reused
// for a product shown before finds its lines already broken and shaped.
QCache<QString, SharedLabelShape> &sharedLabelShapes() {
    static QCache<QString, SharedLabelShape> shapes(512);
    return shapes;
}
void forgetLabelShape(const Label *label) { labelShapes().remove(label); }
}  // namespace

namespace TextMeasure {
// Rounded up so stacked lines keep whole-pixel positions.
qreal lineHeight(const QFont &font) { return std::ceil(QFontMetricsF(font).height()); }

QSizeF sizeWithFont(const QString &text, const QFont &font) {
    if (text.isEmpty()) return QSizeF(0, 0);
    QFontMetricsF metrics(font);
    return QSizeF(std::ceil(metrics.horizontalAdvance(text)), lineHeight(font));
}

QSizeF sizeWithFont(const QString &text, const QFont &font, const QSizeF &constrained,
                    LineBreakMode mode) {
    const auto lines = breakLines(text, font, constrained.width(), mode, 0, constrained.height());
    qreal width = 0;
    for (const Line &line : lines) width = std::max(width, line.width);
    // Width is capped at the constraint; height is lines times line height, e.g. three lines of 21
    // px give 63.
    return QSizeF(std::ceil(std::min(width, constrained.width())), lines.size() * lineHeight(font));
}

QStringList lines(const QString &text, const QFont &font, qreal width, LineBreakMode mode) {
    QStringList out;
    for (const Line &line : breakLines(text, font, width, mode, 0, std::numeric_limits<qreal>::max()))
        out << text.mid(line.start, line.length);
    return out;
}
}  // namespace TextMeasure

Label::Label(QWidget *parent) : QWidget(parent), m_font(Fonts::system(17)) {
    const Label *self = this;
    // Captures only the pointer value, used as a hash key once the label is gone.
    connect(this, &QObject::destroyed, [self] { forgetLabelShape(self); });
}

Label::Label(const QString &text, QWidget *parent) : Label(parent) { m_text = text; }

void Label::setText(const QString &text) {
    // An unchanged value returns early, so neither the kept shape nor the repaint is touched.
    if (text == m_text) return;
    m_text = text;
    forgetLabelShape(this);
    changed();
}
void Label::setFont(const QFont &font) {
    if (font == m_font) return;  // rows refilled as they scroll set the same font again
    m_font = font;
    forgetLabelShape(this);
    changed();
}
void Label::setTextColor(const QColor &color) {
    if (color == m_textColor) return;
    m_textColor = color;
    changed();
}
// Colour, shadow, alignment and strike setters keep the shape: glyph runs carry no colour, and x
// and colours are worked out at paint.
void Label::setHighlightedTextColor(const QColor &color) {
    m_highlightedColor = color;
    changed();
}
void Label::setHighlighted(bool on) {
    m_highlighted = on;
    changed();
}
void Label::setTextAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    changed();
}
void Label::setNumberOfLines(int lines) {
    if (lines == m_lines) return;
    m_lines = lines;
    forgetLabelShape(this);
    changed();
}
// The mode picks both wrapping and eliding, so the kept shape is dropped.
void Label::setLineBreakMode(LineBreakMode mode) {
    m_mode = mode;
    forgetLabelShape(this);
    changed();
}
void Label::setShadowColor(const QColor &color) {
    m_shadowColor = color;
    changed();
}
void Label::setShadowOffset(const QSizeF &offset) {
    m_shadowOffset = offset;
    changed();
}
void Label::setAdjustsFontSizeToFitWidth(bool on) {
    m_adjustsFont = on;
    changed();
}
void Label::setMinimumFontSize(qreal points) {
    m_minimumFontSize = points;
    changed();
}
void Label::setStrikeThrough(bool on, const QColor &color) {
    m_strike = on;
    m_strikeColor = color;
    changed();
}
void Label::setBackgroundColor(const QColor &color) { View::setBackgroundColor(this, color); }
void Label::setEnabled(bool on) {
    QWidget::setEnabled(on);
    changed();
}

// Applies only to single-line labels with a positive minimum; it drops the pixel size by 1 until
// the text fits the width or the minimum is reached. A font sized in points reports pixelSize() as
// -1, so the loop never runs for it.
QFont Label::fittedFont() const {
    if (!m_adjustsFont || m_lines != 1 || m_minimumFontSize <= 0) return m_font;
    QFont font = m_font;
    while (font.pixelSize() > m_minimumFontSize &&
           QFontMetricsF(font).horizontalAdvance(m_text) > width())
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QSizeF Label::sizeThatFits(const QSizeF &size) const {
    // A zero or negative dimension counts as unbounded.
    const qreal maxWidth = size.width() > 0 ? size.width() : 1e6;
    const qreal maxHeight = size.height() > 0 ? size.height() : 1e6;
    const auto lines = breakLines(m_text, m_font, maxWidth, m_mode, m_lines, maxHeight);
    qreal width = 0;
    for (const Line &line : lines) width = std::max(width, line.width);
    return QSizeF(std::ceil(width), lines.size() * TextMeasure::lineHeight(m_font));
}

void Label::sizeToFit() {
    // A single-line label measures at unbounded width; others keep their width and take the height
    // they need.
    const QSizeF size = sizeThatFits(QSizeF(m_lines == 1 ? 0 : width(), 0));
    resize(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
}

QSize Label::sizeHint() const { return sizeThatFits(QSizeF()).toSize(); }

QRectF Label::textRectForBounds(const QRectF &bounds, int lines) const {
    const auto broken = breakLines(m_text, m_font, bounds.width(), m_mode, lines, bounds.height());
    qreal width = 0;
    for (const Line &line : broken) width = std::max(width, line.width);
    return QRectF(bounds.topLeft(),
                  QSizeF(std::ceil(width), broken.size() * TextMeasure::lineHeight(m_font)));
}

// The lines of this label's text for font within area, from the kept shape when it still fits.
static const LabelShape &labelShapeFor(const Label *label, const QFont &font, const QSizeF &area, const QString &text,
                                       int lineCount, LineBreakMode mode) {
    // operator[] inserts an empty entry on a label's first paint, filled below. The kept shape is
    // reused only when area and font match; text, line count and mode changes clear it through the
    // setters.
    SharedLabelShape &kept = labelShapes()[label];
    if (kept && kept->area == area && kept->font == font) return *kept;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(font.key())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(lineCount)
                            .arg(int(mode))
                            .arg(text);
    // A hit is used only when its font also compares equal, beyond the font key in the string.
    if (const SharedLabelShape *shared = sharedLabelShapes().object(key); shared && (*shared)->font == font) {
        kept = *shared;
        return *kept;
    }
    auto shape = std::make_shared<LabelShape>();
    const qreal lineHeight = TextMeasure::lineHeight(font);
    // One line is drawn whole (elided or clipped); more are broken within the width.
    const bool wraps = lineCount != 1;
    const qreal areaWidth = area.width();
    QFontMetricsF metrics(font);
    std::vector<Line> lines;
    // The area height is raised to one line, so a label shorter than a line still gets its first
    // line.
    if (wraps)
        lines = breakLines(text, font, areaWidth, mode, lineCount,
                           std::max<qreal>(area.height(), lineHeight));
    else
        lines.push_back({0, int(text.size()), 0});
    const Qt::TextElideMode elide = mode == LineBreakMode::HeadTruncation     ? Qt::ElideLeft
                                    : mode == LineBreakMode::MiddleTruncation ? Qt::ElideMiddle
                                    : mode == LineBreakMode::TailTruncation   ? Qt::ElideRight
                                                                                : Qt::ElideNone;
    shape->lines.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        QString shown = text.mid(lines[i].start, lines[i].length);
        shown.remove(QChar('\n'));
        // With numberOfLines 2, the second line elides all remaining text from its start,
        // whitespace collapsed, so the ellipsis stands for everything cut off.
        if (last && elide != Qt::ElideNone)  // the last line shows that more text follows
            shown = metrics.elidedText(wraps ? text.mid(lines[i].start).simplified() : shown, elide,
                                       areaWidth);
        else if (wraps)
            shown = shown.trimmed();
        const qreal width = metrics.horizontalAdvance(shown);
        // A no-wrap layout with a huge width gives one line whose glyph runs are kept for
        // painting.
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(1e6);
        layout.endLayout();
        const qreal ascent = line.isValid() ? line.ascent() : 0;
        shape->lines.push_back({width, layout.glyphRuns(), ascent});
    }
    shape->font = font;
    shape->area = area;
    shape->lineHeight = lineHeight;
    shape->fontAscent = metrics.ascent();
    shape->fontHeight = metrics.height();
    kept = shape;
    // QCache takes the new pointer; each entry costs 1, so up to 512 shapes stay shared.
    sharedLabelShapes().insert(key, new SharedLabelShape(shape));
    return *kept;
}

void Label::paintEvent(QPaintEvent *) {
    if (m_text.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The view's transform is applied about the label's centre.
    const QTransform t = View::transform(this);
    if (!t.isIdentity()) {
        p.translate(width() / 2.0, height() / 2.0);
        p.setTransform(t, true);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    const QFont font = fittedFont();
    const QRectF area = contentsRect();
    p.translate(area.topLeft());
    const qreal areaWidth = area.width(), areaHeight = area.height();
    // Glyph runs carry their own font: the painter needs none.
    const LabelShape &shape = labelShapeFor(this, font, area.size(), m_text, m_lines, m_mode);
    const std::vector<LabelShapedLine> &lines = shape.lines;
    const qreal lineHeight = shape.lineHeight;

    QColor color = m_highlighted && m_highlightedColor.isValid() ? m_highlightedColor : m_textColor;
    // A disabled label draws at half its colour's alpha.
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.5f);
    const qreal blockHeight = lines.size() * lineHeight;
    // The text block is centred vertically: area 44, two lines of 20, y starts at 2.
    qreal y = std::round((areaHeight - blockHeight) / 2);
    for (const LabelShapedLine &line : lines) {
        const qreal textWidth = line.width;
        qreal x = 0;
        if (m_alignment == TextAlignment::Center)
            x = std::round((areaWidth - textWidth) / 2);
        else if (m_alignment == TextAlignment::Right)
            x = areaWidth - textWidth;
        // Centres the font's height within the rounded-up line height.
        const qreal baseline = y + shape.fontAscent + (lineHeight - shape.fontHeight) / 2;
        if (m_shadowColor.isValid() && m_shadowColor.alpha() > 0) {
            p.setPen(m_shadowColor);
            // Glyph positions are from the line's top, so the shaped ascent is subtracted from the
            // baseline.
            const QPointF at(x + m_shadowOffset.width(), baseline + m_shadowOffset.height() - line.ascent);
            for (const QGlyphRun &run : line.glyphs) p.drawGlyphRun(at, run);
        }
        p.setPen(color);
        for (const QGlyphRun &run : line.glyphs) p.drawGlyphRun(QPointF(x, baseline - line.ascent), run);
        if (m_strike) {
            // Adding 0.5 puts the 1-pixel line on a pixel centre, keeping it sharp.
            const qreal mid = std::round(y + lineHeight / 2) + 0.5;
            p.setPen(QPen(m_strikeColor.isValid() ? m_strikeColor : color, 1));
            p.drawLine(QPointF(x, mid), QPointF(x + textWidth, mid));
        }
        y += lineHeight;
    }
}
