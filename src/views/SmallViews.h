#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "ui/ImageView.h"
#include "ui/Popover.h"
#include "ui/TextView.h"
#include "ui/ViewExtensions.h"

class Button;
class Label;
class LQTouchImageView;

// Every operation is optional.
class LQTouchImageViewDelegate {
public:
    virtual ~LQTouchImageViewDelegate() = default;
    virtual void imageViewWasTapped(LQTouchImageView *) {}
    virtual void imageViewStartedTracking(LQTouchImageView *) {}
    virtual void imageViewMoved(LQTouchImageView *) {}
    virtual void imageViewStoppedTracking(LQTouchImageView *) {}
};

// A picture that reports its touches: a single tap, the start and the end of every touch.
class LQTouchImageView : public ImageView {
    Q_OBJECT
public:
    // Interactive, as the phone's frame initializer makes it.
    explicit LQTouchImageView(const QRectF &frame, QWidget *parent = nullptr);
    // Not interactive until the user enables interaction, as initWithImage:.
    explicit LQTouchImageView(const QPixmap &image, QWidget *parent = nullptr);

    LQTouchImageViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LQTouchImageViewDelegate *delegate) { m_delegate = delegate; }
    ActivityIndicatorView *activityIndicator() const { return m_activityIndicator; }
    QPointF touchLocation() const { return m_touchLocation; }
    void setTouchLocation(const QPointF &point) { m_touchLocation = point; }
    bool ratingHighlighted() const { return m_ratingHighlighted; }
    void setRatingHighlighted(bool on) { m_ratingHighlighted = on; }
    qint8 difClickType() const { return m_difClickType; }
    void setDifClickType(qint8 type) { m_difClickType = type; }

    void moveByOffset(const QPointF &offset);
    void createActivityIndicator();
    // A touch taken away (a scroll view began to drag).
    void touchesCancelled();
    // The touch that just stopped was taken away by a scroll view: a screen that opens on a
    // tile's stopped tracking opens nothing for it, or a drag over the tile would open it.
    bool touchWasTakenAway() const { return m_takenAway; }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void began(const QPointF &location, int tapCount);
    bool m_dragging = false;
    WeakDelegate<LQTouchImageViewDelegate> m_delegate;
    ActivityIndicatorView *m_activityIndicator = nullptr;
    QPointF m_touchLocation;
    bool m_ratingHighlighted = false;
    qint8 m_difClickType = 0;
    int m_tapCount = 0;
    bool m_takenAway = false;
};

// A block's title bar with a "more" button; a touch posts "kAllFlagshipTouchNotitfication"
// with viewtype as its object.
class LQModuleHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQModuleHeadView(const QRectF &frame, QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    Label *detailLabel() const { return m_detailLabel; }
    Button *leftClickButton() const { return m_leftClickButton; }
    int viewtype() const { return m_viewtype; }
    void setViewtype(int type);
    void setDetailLabelText(const QString &text);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void report();
    Label *m_titleLabel;
    Label *m_detailLabel = nullptr;
    Button *m_leftClickButton;
    int m_viewtype = 0;
    bool m_pressed = false;
};

// A text view with a grey placeholder (tag 999) shown while the text is empty.
class LQPlaceHolderTextView : public TextView {
    Q_OBJECT
public:
    explicit LQPlaceHolderTextView(const QRectF &frame, QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &text);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);
    Label *placeHolderLabel() const { return m_placeHolderLabel; }
    void setText(const QString &text);
    // Every text view's change arrives here; each placeholder view checks its own text.
    void textChanged();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void layoutPlaceholder();
    QString m_placeholder;
    Label *m_placeHolderLabel = nullptr;
    QColor m_placeholderColor;
};

// The base of every popover; showAtPoint keeps the phone's class operation's arguments.
class LQPopoverView : public Popover {
    Q_OBJECT
public:
    LQPopoverView() = default;
    static LQPopoverView *showPopoverAtPoint(const QPoint &point, QWidget *inView, const QString &title,
                                             QWidget *content, PopoverDelegate *delegate);
};

// The base of popover contents: a clear background.
class LQPopoverContentView : public QWidget {
    Q_OBJECT
public:
    explicit LQPopoverContentView(const QRectF &frame = {}, QWidget *parent = nullptr);
};

// Views that draw with a painter; subclasses draw in drawInContext.
class QuartzView : public QWidget {
    Q_OBJECT
public:
    explicit QuartzView(const QRectF &frame = {}, QWidget *parent = nullptr);
    virtual void drawInContext(QPainter &) {}
    int drawCount() const { return m_drawCount; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_drawCount = 0;
};

class QuartzLineView : public QuartzView {
    Q_OBJECT
public:
    using QuartzView::QuartzView;
    void drawInContext(QPainter &painter) override;
};

// A dashed border around the view's own frame.
class QuartzDashView : public QuartzView {
    Q_OBJECT
public:
    explicit QuartzDashView(const QRectF &frame = {}, QWidget *parent = nullptr);
    qreal dashPhase() const { return m_phase; }
    void setDashPhase(qreal phase);
    // At most 10 values are kept.
    void setDashPattern(const QList<qreal> &pattern, int count);
    QList<qreal> dashPattern() const { return m_pattern.mid(0, m_count); }
    void drawInContext(QPainter &painter) override;
    int redrawRequests() const { return m_redraws; }

private:
    qreal m_phase = 0;
    QList<qreal> m_pattern;
    int m_count = 0;
    int m_redraws = 0;
};

class QuartzCapJoinWidthView : public QuartzView {
    Q_OBJECT
public:
    explicit QuartzCapJoinWidthView(const QRectF &frame = {}, QWidget *parent = nullptr);
    // Cap: 0 butt, 1 round, 2 square. Join: 0 miter, 1 round, 2 bevel.
    void setCap(int cap);
    void setJoin(int join);
    void setWidth(qreal width);
    int cap() const { return m_cap; }
    int join() const { return m_join; }
    qreal lineWidth() const { return m_width; }
    void drawInContext(QPainter &painter) override;

private:
    int m_cap = 0;
    int m_join = 0;
    qreal m_width = 20;
};
