#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

// The phone's line break modes, with their numbers.
enum class LineBreakMode {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Text measurement as the layouts need it: widths and heights in points, lines broken by
// word or by character, limited to the height given (whole lines only).
namespace TextMeasure {
// One line, unbroken.
QSizeF sizeWithFont(const QString &text, const QFont &font);
// Broken within constrained.width(), at most constrained.height() high.
QSizeF sizeWithFont(const QString &text, const QFont &font, const QSizeF &constrained,
                    LineBreakMode mode = LineBreakMode::WordWrap);
qreal lineHeight(const QFont &font);
// The lines text breaks into within width, as a label draws them.
QStringList lines(const QString &text, const QFont &font, qreal width, LineBreakMode mode = LineBreakMode::WordWrap);
}  // namespace TextMeasure

// A label: one style of text, a line count (0 for as many as fit), wrapping and truncation,
// centred vertically like the phone's. Transparent unless given a background colour.
class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    Label(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    void setHighlightedTextColor(const QColor &color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_mode; }
    void setLineBreakMode(LineBreakMode mode);
    void setShadowColor(const QColor &color);
    void setShadowOffset(const QSizeF &offset);
    void setAdjustsFontSizeToFitWidth(bool on);
    void setMinimumFontSize(qreal points);
    // A line through the middle of the text (struck-out prices).
    void setStrikeThrough(bool on, const QColor &color = QColor());
    void setBackgroundColor(const QColor &color);
    void setEnabled(bool on);

    QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();
    QRectF textRectForBounds(const QRectF &bounds, int lines) const;
    QSize sizeHint() const override;

    // Counts the changes of what it shows through its setters, so a composed look over it
    // (ComposedLook) knows when to draw it again.
    quint64 lookRevision() const { return m_lookRevision; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void changed() {
        ++m_lookRevision;
        update();
    }
    quint64 m_lookRevision = 0;
    QFont fittedFont() const;

    QString m_text;
    QFont m_font;
    QColor m_textColor{0, 0, 0};
    QColor m_highlightedColor;
    bool m_highlighted = false;
    TextAlignment m_alignment = TextAlignment::Left;
    int m_lines = 1;
    LineBreakMode m_mode = LineBreakMode::TailTruncation;
    QColor m_shadowColor;
    QSizeF m_shadowOffset{0, -1};
    bool m_adjustsFont = false;
    qreal m_minimumFontSize = 0;
    bool m_strike = false;
    QColor m_strikeColor;
};
