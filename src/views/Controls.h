#pragma once

#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "ui/Button.h"
#include "ui/PickerView.h"
#include "ui/ViewExtensions.h"

class ImageView;
class Label;
class LanqiCommonPickerView;
class PanGestureRecognizer;
class TapGestureRecognizer;
class GestureRecognizer;

// ---- The common picker overlay

// Row count and titles; std::nullopt means "not answered" (the overlay then uses m_elementNum
// and empty titles).
class LanqiCommonPickerViewDelegate {
public:
    virtual ~LanqiCommonPickerViewDelegate() = default;
    virtual std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) { return std::nullopt; }
    virtual std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) { return std::nullopt; }
};
// A delegate that also implements this hears the confirmed row; without it "确定" does nothing.
class LanqiCommonPickerViewSelection {
public:
    virtual ~LanqiCommonPickerViewSelection() = default;
    virtual void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) = 0;
};

// A one-column wheel with a "取消"/"确定" toolbar sliding up over a dimmed screen. Make it with
// the panel's frame, set the delegate (and optionally take the wheel over), add it to the
// window; it removes itself when closed.
class LanqiCommonPickerView : public QWidget, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    explicit LanqiCommonPickerView(const QRectF &panelFrame, QWidget *parent = nullptr);

    PickerView *m_pickerView() const { return m_wheel; }
    QWidget *m_pickerBar() const { return m_bar; }
    QWidget *m_showView() const { return m_panel; }
    Button *cancelButton() const { return m_cancel; }
    Button *okButton() const { return m_ok; }
    int m_elementNum = 0;
    int m_rowIndex = 0;
    int m_componentIndex = 0;
    int m_newRowIndex = 0;
    QStringList m_pickerArray;
    LanqiCommonPickerViewDelegate *m_delegate() const { return m_delegatePtr.get(); }
    void setM_delegate(LanqiCommonPickerViewDelegate *delegate) { m_delegatePtr = delegate; }

    void createPickerView();
    void appearView();
    void disappearView();
    void clickfreeSpace();
    void doPickCancle();
    void doPickOK();
    bool isClosing() const { return m_closing; }

    // The wheel's data source and delegate.
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int component) override;
    QString pickerViewTitleForRow(PickerView *, int row, int component) override;
    void pickerViewDidSelectRow(PickerView *, int row, int component) override;
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }

    // The panel frame callers use: 259 points above the screen's bottom, 284 high.
    static QRectF standardPanelFrame(qreal screenHeight) { return {0, screenHeight - 259, 320, 284}; }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QRectF m_panelFrame;
    QWidget *m_panel;
    QWidget *m_bar = nullptr;
    PickerView *m_wheel = nullptr;
    Button *m_cancel = nullptr;
    Button *m_ok = nullptr;
    WeakDelegate<LanqiCommonPickerViewDelegate> m_delegatePtr;
    bool m_pressedOnSelf = false;
    bool m_closing = false;
};

// ---- Star rating

class LQStarRatingView;
class LQStarRatingViewDelegate {
public:
    virtual ~LQStarRatingViewDelegate() = default;
    virtual void newRating(LQStarRatingView *view, float rating) = 0;
};

// Five stars rated by tapping or sliding; the delegate hears the rating after every tap and
// at the end of every touch. A fresh view rates 0 with no star lit.
class LQStarRatingView : public QWidget {
    Q_OBJECT
public:
    LQStarRatingView(const QRectF &frame, qreal padding, QWidget *parent = nullptr);

    int numberOfStars() const { return m_numberOfStars; }
    int currentIdx() const { return m_currentIdx; }
    qreal padding() const { return m_padding; }
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row) { m_currentRow = row; }
    LQStarRatingViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LQStarRatingViewDelegate *delegate) { m_delegate = delegate; }
    QPixmap starImage() const { return m_starImage; }
    void setStarImage(const QPixmap &image) { m_starImage = image; }
    QPixmap highlightedStarImage() const { return m_highlightedStarImage; }
    void setHighlightedStarImage(const QPixmap &image) { m_highlightedStarImage = image; }
    void setStar(const QPixmap &star, const QPixmap &highlightedStar);

    void setRating(float rating);
    float rating() const { return float(m_currentIdx + 1); }
    ImageView *starForPoint(const QPointF &point) const;
    ImageView *star(int tag) const;
    void enableStarsUpTo(int index);
    void disableStarsDownTo(int index);
    void disableStarsDownToExclusive(int index);
    int litStarCount() const;

    void tapGestureEvent(GestureRecognizer *recognizer);
    void touchesMoved(const QPointF &location);
    void touchesEnded();

protected:
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    void report();
    int m_numberOfStars = 5;
    int m_currentIdx = -1;
    qreal m_padding;
    int m_currentRow = 0;
    WeakDelegate<LQStarRatingViewDelegate> m_delegate;
    QPixmap m_starImage;
    QPixmap m_highlightedStarImage;
};

// ---- Custom switch

// The strip that slides under the switch body: on tint left, off tint right.
class LQSwitchBottomView : public QWidget {
    Q_OBJECT
public:
    explicit LQSwitchBottomView(const QRectF &frame, QWidget *parent = nullptr);
    QSizeF knobRadiusSize() const { return m_knobRadiusSize; }
    void setKnobRadiusSize(const QSizeF &size) { m_knobRadiusSize = size; }
    QColor onTintColor() const { return m_onTint; }
    QColor offTintColor() const { return m_offTint; }
    void setOnTintColor(const QColor &on, const QColor &off);
    void setOnImage(const QPixmap &on, const QPixmap &off);
    ImageView *onImageView() const { return m_onImageView; }
    ImageView *offImageView() const { return m_offImageView; }
    qreal partWidth() const { return m_partWidth; }
    void setPartWidth(qreal width) { m_partWidth = width; }
    // The pill the strip shows through, in the switch's coordinates: the tints and the two
    // pictures stay inside it wherever the strip slides. Empty: the whole strip.
    QRectF trackRect() const { return m_trackRect; }
    void setTrackRect(const QRectF &track);

protected:
    void paintEvent(QPaintEvent *) override;
    void moveEvent(QMoveEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QPainterPath trackPath() const;
    void updateTrackMask();

    QRectF m_trackRect;
    QSizeF m_knobRadiusSize;
    QColor m_onTint, m_offTint;
    ImageView *m_onImageView;
    ImageView *m_offImageView;
    qreal m_partWidth = 0;
};

// The shop's on/off switch: tap the half the knob should go to, or drag. With
// clickChangeSelected off, taps and drags only report (ValueChanged) and the owner decides.
class LQCustomSwitch : public Control {
    Q_OBJECT
public:
    explicit LQCustomSwitch(const QRectF &frame, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void setOn(bool on, bool animated);
    // None of the setters sends an event; the third argument has no effect.
    void setOn(bool on, bool animated, bool ignoreControlEvents);
    bool clickChangeSelected() const { return m_clickChangeSelected; }
    void setClickChangeSelected(bool on) { m_clickChangeSelected = on; }
    bool ifmiddleLocaleType() const { return m_ifmiddleLocaleType; }
    QSizeF switchSize() const { return m_switchSize; }
    QPixmap slectImage() const { return m_slectImage; }
    ImageView *backgroundImageView() const { return m_backgroundImageView; }
    LQSwitchBottomView *switchBottomView() const { return m_switchBottomView; }
    ImageView *selectionImageView() const { return m_selectionImageView; }

    // Geometry of the two states.
    qreal minX() const;
    qreal stripWidth() const;
    // The rounded track inside the body: as tall as the strip allows around the knob's middle.
    QRectF trackRect() const;
    QRectF stripFrame(bool on) const;
    QRectF knobFrame(bool on) const;

    void tapped(GestureRecognizer *recognizer);
    void toggleDragged(GestureRecognizer *recognizer);

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void sendDragEvent(GestureRecognizer *recognizer);
    QSizeF knobSize() const;

    QSizeF m_switchSize{54, 24};
    bool m_on = true;
    QPixmap m_slectImage;
    ImageView *m_backgroundImageView;
    LQSwitchBottomView *m_switchBottomView;
    bool m_clickChangeSelected = true;
    ImageView *m_selectionImageView;
    bool m_ifmiddleLocaleType = true;
};

// ---- Segment control

class LSSegmentController;
class LSSegmentControllerDelegate {
public:
    virtual ~LSSegmentControllerDelegate() = default;
    virtual void LSSegmentControlleClicked(LSSegmentController *control, int index) = 0;
};

// A row of equally wide buttons on background images with one selected; touches go to the
// delegate, which re-skins the control.
class LSSegmentController : public QWidget {
    Q_OBJECT
public:
    // Titles by tag: 1 ratings, 2 catalogue browsing, 3 product page tabs; others as 1.
    LSSegmentController(const QRectF &frame, const QPixmap &selectedImage, const QPixmap &normalImage,
                        int selectedIndex, int count, int tag, QWidget *parent = nullptr);
    // One segment per image, no titles.
    LSSegmentController(const QRectF &frame, const QList<QPixmap> &images, int selectedIndex,
                        QWidget *parent = nullptr);

    static QStringList titlesForTag(int tag);

    int items() const { return m_items; }
    void setItems(int items) { m_items = items; }
    int selectedindex() const { return m_selectedindex; }
    // Stores the index and acts as a touch of that segment.
    void setSelectedindex(int index);
    LSSegmentControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LSSegmentControllerDelegate *delegate) { m_delegate = delegate; }
    QList<Button *> segments() const { return m_segments; }
    QList<Label *> segmentLabels() const { return m_labels; }

    void buttonClicked(Button *segment);
    void setSelectedImage(const QPixmap &selected, const QPixmap &normal, int index, int tag);
    void setImage(const QPixmap &image, bool whiteTitleColor, unsigned index);
    void setButtonTitle(const QStringList &titles, const std::optional<QStringList> &labelTexts);
    void addButton(const QRectF &frame, const QPixmap &selectedImage, const QPixmap &normalImage, int selectedIndex,
                   int count, int tag);

private:
    void build(const QRectF &frame, const QPixmap &selectedImage, const QPixmap &normalImage, int selectedIndex,
               int count, int tag, bool titled);
    int m_items = 0;
    int m_selectedindex = 0;
    QList<Button *> m_segments;
    QList<Label *> m_labels;
    WeakDelegate<LSSegmentControllerDelegate> m_delegate;
};
