#pragma once

#include <QMap>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/ImageExtensions.h"

class Label;
class ImageView;

// The phone's control events, with their bit values.
namespace ControlEvent {
enum : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEvents = 0xFFFFFFFFu,
};
}

// Control states as bits: highlighted 1, disabled 2, selected 4; Normal is 0.
namespace ControlState {
enum : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
}

// The touch that caused an action; actions use it to find the touched row.
struct TouchEvent {
    QPointF globalPosition;
    int tapCount = 1;
    bool hasTouch = false;
    // The touch in a view's coordinates (content coordinates inside a scroll view).
    QPointF locationInView(const QWidget *view) const;
};

class Control;
using ControlAction = std::function<void(Control *sender, const TouchEvent &event)>;

// A control: highlighted, selected and enabled states and target-actions for touch events.
// A target is the object whose life bounds the action (null: the action stays until removed).
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget *parent = nullptr);

    void addTarget(QObject *target, unsigned events, ControlAction action);
    // Removes the actions of target (all targets when null) for the events.
    void removeTarget(QObject *target, unsigned events = ControlEvent::AllEvents);
    void sendActionsForControlEvents(unsigned events, const TouchEvent &event = {});
    int actionCount(unsigned events = ControlEvent::AllEvents) const;

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool on);
    void setEnabled(bool on);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

protected:
    virtual void stateChanged() { update(); }
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;
    bool event(QEvent *) override;

private:
    struct Target {
        QPointer<QObject> target;
        bool hasTarget;
        unsigned events;
        ControlAction action;
    };
    bool insideWithSlop(const QPointF &pos) const;
    std::vector<Target> m_targets;
    QPointF m_pressGlobal;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

// A button with titles, title colours, images and stretchable background images per state,
// edge insets and the touch glow.
class Button : public Control {
    Q_OBJECT
public:
    enum class Type { Custom = 0, RoundedRect = 1 };
    enum class HorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
    enum class VerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

    explicit Button(QWidget *parent = nullptr);
    explicit Button(Type type, QWidget *parent = nullptr);

    void setTitle(const QString &title, unsigned state = ControlState::Normal);
    QString title(unsigned state = ControlState::Normal) const;
    QString currentTitle() const;
    void setTitleColor(const QColor &color, unsigned state = ControlState::Normal);
    QColor titleColor(unsigned state = ControlState::Normal) const;
    QColor currentTitleColor() const;
    void setTitleShadowColor(const QColor &color, unsigned state = ControlState::Normal);
    void setImage(const QPixmap &image, unsigned state = ControlState::Normal);
    QPixmap image(unsigned state = ControlState::Normal) const;
    QPixmap currentImage() const;
    void setBackgroundImage(const StretchableImage &image, unsigned state = ControlState::Normal);
    void setBackgroundImage(const QPixmap &image, unsigned state = ControlState::Normal);
    StretchableImage backgroundImage(unsigned state = ControlState::Normal) const;
    StretchableImage currentBackgroundImage() const;

    // Insets as on the phone: QMarginsF(left, top, right, bottom).
    void setContentEdgeInsets(const QMarginsF &insets);
    void setTitleEdgeInsets(const QMarginsF &insets);
    void setImageEdgeInsets(const QMarginsF &insets);
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    void setContentVerticalAlignment(VerticalAlignment alignment);
    void setShowsTouchWhenHighlighted(bool on);
    void setAdjustsImageWhenHighlighted(bool on);
    void setAdjustsImageWhenDisabled(bool on);
    void setBackgroundColor(const QColor &color);

    // The label that shows the title: its font, line count and wrapping are the button's.
    Label *titleLabel() const { return m_titleLabel; }
    QRectF titleRect() const { return m_titleRect; }
    QRectF imageRect() const { return m_imageRect; }
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    template <class T>
    T forState(const QMap<unsigned, T> &map, unsigned state, const T &fallback) const;
    void relayout();

    Type m_type;
    QMap<unsigned, QString> m_titles;
    QMap<unsigned, QColor> m_titleColors;
    QMap<unsigned, QColor> m_shadowColors;
    QMap<unsigned, QPixmap> m_images;
    QMap<unsigned, StretchableImage> m_backgrounds;
    QMarginsF m_contentInsets, m_titleInsets, m_imageInsets;
    HorizontalAlignment m_hAlign = HorizontalAlignment::Center;
    VerticalAlignment m_vAlign = VerticalAlignment::Center;
    bool m_showsTouch = false;
    bool m_adjustsHighlighted = true;
    bool m_adjustsDisabled = true;
    Label *m_titleLabel;
    QRectF m_titleRect, m_imageRect;
};
