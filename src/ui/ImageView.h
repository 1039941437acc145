#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "ui/ImageExtensions.h"

class Animator;

// The phone's content modes, with their numbers.
enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Where an image of imageSize goes in bounds under a content mode.
QRectF contentRect(ContentMode mode, const QSizeF &imageSize, const QRectF &bounds);

// An image view: image or highlighted image under a content mode, stretch caps, frame
// animations (a list of images over a duration), the layer's corner radius and the view's
// transform. Like the phone's, it lets touches through unless user interaction is enabled.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &image, QWidget *parent = nullptr);

    QPixmap image() const { return m_image.image; }
    void setImage(const QPixmap &image);
    void setImage(const StretchableImage &image);
    QPixmap highlightedImage() const { return m_highlightedImage.image; }
    void setHighlightedImage(const QPixmap &image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    void setUserInteractionEnabled(bool on);
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setClipsToBounds(bool on);
    void setBackgroundColor(const QColor &color);

    // Frame animation: images shown in turn over duration seconds, repeatCount 0 for ever.
    void setAnimationImages(const QList<QPixmap> &images);
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    int animationFrame() const { return m_frame; }

    // Resizes to the image's size in points.
    void sizeToFit();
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
    StretchableImage m_image;
    StretchableImage m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_mode = ContentMode::ScaleToFill;
    bool m_interaction = false;
    bool m_clips = false;
    QList<QPixmap> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    bool m_animating = false;
    int m_frame = -1;
    QObject *m_animationContext = nullptr;
};
