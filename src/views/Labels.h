#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <optional>

#include "platform/Clock.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"

// The tab bar's number badge: the value on a stretchable "Badge.png", growing to the right.
// Touches pass through to the views below.
class BadgeView : public QWidget {
    Q_OBJECT
public:
    explicit BadgeView(const QRectF &frame, QWidget *parent = nullptr);
    int badgeValue() const { return m_badgeValue; }
    // Stores the value without a redraw (the owner asks for one).
    void setBadgeValue(int value) { m_badgeValue = value; }
    // Stores the value and redraws.
    void setBadge(int value);
    // The background width the value draws: max(8 x characters + 9, 22).
    static qreal backgroundWidth(int value);
    ImageView *iv_bg() const { return m_ivBg; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    StretchableImage m_bgImage;
    ImageView *m_ivBg;
    int m_badgeValue = 0;
};

// The detail page's small count badge on "shopCar_number.png".
class BadgeViewForDetail : public QWidget {
    Q_OBJECT
public:
    explicit BadgeViewForDetail(const QRectF &frame, QWidget *parent = nullptr);
    int badgeValue() const { return m_badgeValue; }
    void setBadgeValue(int value) { m_badgeValue = value; }
    void setBadge(int value);
    // Width of the badge and x of the text for a value.
    static qreal badgeWidth(int value);
    static qreal textX(int value);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    StretchableImage m_bgImage;
    ImageView *m_ivBg;
    int m_badgeValue = 0;
};

// A label of unlimited lines that fits its height to its text.
class TextBlock : public Label {
    Q_OBJECT
public:
    explicit TextBlock(const QRectF &frame = {}, QWidget *parent = nullptr);
    void setText(const QString &text);
    void setText(const std::optional<QString> &text);
    void setText(const char *text) { setText(QString::fromUtf8(text)); }
    void adjustSize();
    void adjustSizeByStr(const std::optional<QString> &text);
};

// A price label that can strike its text through.
class YKCustomMiddleLineLable : public Label {
    Q_OBJECT
public:
    explicit YKCustomMiddleLineLable(const QRectF &frame = {}, QWidget *parent = nullptr);
    bool enabled_middleLine() const { return m_middleLine; }
    // Does not redraw by itself.
    void setEnabled_middleLine(bool on) { m_middleLine = on; }
    // components: 4 for a colour given as red, green, blue and alpha; 2 for a grey given as
    // white and alpha (the platform's named greys, black and white), which strikes in a fixed grey.
    void setTextColor(const QColor &color, int components = 4);
    // The line as drawn: from (x, h / 2) over the single-line text width, and its colour.
    QLineF middleLine() const;
    QColor middleLineColor() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_middleLine = false;
    int m_colorComponents = 2;
};

// The carousel's page control: the platform's standard dots; the two images are kept only.
class GrayPageControl : public PageControl {
    Q_OBJECT
public:
    explicit GrayPageControl(const QRectF &frame = {}, QWidget *parent = nullptr);
    QPixmap activeImage() const { return m_activeImage; }
    void setActiveImage(const QPixmap &image) { m_activeImage = image; }
    QPixmap inactiveImage() const { return m_inactiveImage; }
    void setInactiveImage(const QPixmap &image) { m_inactiveImage = image; }
    void setCurrentPage(int page);
    void updateDots() {}

private:
    QPixmap m_activeImage;
    QPixmap m_inactiveImage;
};

// A label whose text sticks to the top (0), the middle (1) or the bottom (2).
class YKCustomLabel : public Label {
    Q_OBJECT
public:
    explicit YKCustomLabel(const QRectF &frame = {}, QWidget *parent = nullptr);
    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int alignment);
    QRectF alignedTextRect(const QRectF &bounds) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_verticalAlignment = 0;
};

// The shell's label of the same kind: 0 top, 1 as the label places it, 2 bottom, else centred.
class VerticallyAlignedLabel : public YKCustomLabel {
    Q_OBJECT
public:
    explicit VerticallyAlignedLabel(const QRectF &frame = {}, QWidget *parent = nullptr);
};

// A label with a line under its text.
class YKCustomUnderlineLabel : public Label {
    Q_OBJECT
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A row of differently styled label parts laid out by content mode.
class MultipartLabel : public QWidget {
    Q_OBJECT
public:
    explicit MultipartLabel(const QRectF &frame = {}, QWidget *parent = nullptr);
    QWidget *containerView() const { return m_containerView; }
    QList<Label *> labels() const { return m_labels; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }

    void updateNumberOfLabels(int count);
    void setText(const QString &text, int index);
    void setText(const QString &text, const QFont &font, int index);
    void setText(const QString &text, const QColor &color, int index);
    void setText(const QString &text, const QFont &font, const QColor &color, int index);
    void updateLayout();

private:
    void setPart(int index, const QString &text, const std::optional<QFont> &font,
                 const std::optional<QColor> &color);
    QWidget *m_containerView = nullptr;
    QList<Label *> m_labels;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};

// A plain label base and a pill-shaped tag label sized to its text.
class LQBaseLabel : public Label {
    Q_OBJECT
public:
    explicit LQBaseLabel(const QRectF &frame = {}, QWidget *parent = nullptr);
};

class LQCornerRadiusLabel : public LQBaseLabel {
    Q_OBJECT
public:
    explicit LQCornerRadiusLabel(const QRectF &frame = {}, QWidget *parent = nullptr);
    // White text centred on the colour (white when none), frame (x, y, w + h, h + 2) of the
    // text's size, corner radius half the height.
    LQCornerRadiusLabel(const QPointF &origin, const QString &text, const QFont &font,
                        const std::optional<QColor> &backgroundColor, QWidget *parent = nullptr);
};

// Plays a GIF's frames in a loop, each for 0.12 seconds, starting with the second frame.
class GifView : public QWidget {
    Q_OBJECT
public:
    GifView(const QRectF &frame, const QString &filePath, QWidget *parent = nullptr);
    GifView(const QRectF &frame, const QByteArray &data, QWidget *parent = nullptr);
    ~GifView() override;

    int count() const { return int(m_frames.size()); }
    int index() const { return m_index; }
    QImage currentFrame() const;
    void play();
    void removeFromSuperview();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void load(QIODevice *device);
    QList<QImage> m_frames;
    int m_index = 0;
    Timer m_timer;
};
