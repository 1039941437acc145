#pragma once

#include <QPainterPath>
#include <optional>

#include "views/BaseCells.h"

class Button;
class ImageView;
class Label;
class LQCustomSwitch;
class TextBlock;

// A two-text row inside a 300-point box with a disclosure arrow (tag 57628), grey exactly
// while a finger is on it.
class LanQiDoubleTextViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kArrowTag = 57628;
    explicit LanQiDoubleTextViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                     QWidget *parent = nullptr);

    TextBlock *mLeftLabel() const { return m_left; }
    TextBlock *mRightLabel() const { return m_right; }
    QWidget *backgroundV() const { return m_backgroundV; }
    QWidget *selectedBackgroundV() const { return m_selectedBackgroundV; }
    void setSelected(bool selected, bool animated = false) override;
    void adjustCellSize();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void initUI();
    TextBlock *m_left = nullptr;
    TextBlock *m_right = nullptr;
    QWidget *m_backgroundV = nullptr;
    QWidget *m_selectedBackgroundV = nullptr;
};

// A title at the left and a right-aligned subtitle; margins 20 in grouped tables, 10 otherwise.
// Create with createCell<...>(reuseIdentifier, frame, tableViewStyle).
class LQDoubleTextTableViewCell : public LQBaseTableViewCell {
    Q_OBJECT
public:
    LQDoubleTextTableViewCell(const QString &reuseIdentifier, const QRectF &cellFrame, int tableViewStyle,
                              QWidget *parent = nullptr);
    void setUp() override;

    virtual void createCellDefaultUI();
    virtual void createTitleLabel();
    virtual void createSubTitleLabel();

    int tableViewStyle() const { return m_tableViewStyle; }
    qreal horizonMarginWidth() const { return m_horizonMarginWidth; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *subTitleLabel() const { return m_subTitleLabel; }

protected:
    void paintEvent(QPaintEvent *) override;
    int m_tableViewStyle = 0;
    qreal m_horizonMarginWidth = 10;
    Label *m_titleLabel = nullptr;
    Label *m_subTitleLabel = nullptr;
};

// A row with one small bold title.
class LQLableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQLableCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Label *titleLable() const { return m_titleLable; }
    void createTitleLableIfNo();

private:
    Label *m_titleLable = nullptr;
};

class LQLargeButtonCellDelegate {
public:
    virtual ~LQLargeButtonCellDelegate() = default;
    virtual void largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &indexPath) = 0;
};

// A row holding one wide stretchable button ("ButtonRedLarge.png" unless named).
class LQLargeButtonCell : public TableViewCell {
    Q_OBJECT
public:
    LQLargeButtonCell(const QString &reuseIdentifier, const QString &buttonImageName, const QString &buttonText,
                      const std::optional<IndexPath> &cellIndexPath, QWidget *parent = nullptr);
    Button *cellButton() const { return m_cellButton; }
    std::optional<IndexPath> cellIndexPath() const { return m_cellIndexPath; }
    void setCellIndexPath(const std::optional<IndexPath> &indexPath) { m_cellIndexPath = indexPath; }
    void setLargeButtonCellDelegate(LQLargeButtonCellDelegate *delegate) { m_delegate = delegate; }
    LQLargeButtonCellDelegate *largeButtonCellDelegate() const { return m_delegate.get(); }
    void btn_clicked(Button *button);

private:
    Button *m_cellButton;
    std::optional<IndexPath> m_cellIndexPath;
    WeakDelegate<LQLargeButtonCellDelegate> m_delegate;
};

// A row with one background image view of a given frame.
class LQImageBackgroundTableCell : public LQBaseTableViewCell {
    Q_OBJECT
public:
    LQImageBackgroundTableCell(const QString &reuseIdentifier, const QRectF &cellFrame, QWidget *parent = nullptr);
    void setUp() override;
    virtual void createCellUIWithCellFrame(const QRectF &frame);
    virtual void createBackgroundImageViewWithFrame(const QRectF &frame);
    ImageView *backgroundImageView() const { return m_backgroundImageView; }

private:
    QRectF m_cellFrame;
    ImageView *m_backgroundImageView = nullptr;
};

class LQSwitchTableViewCellDelegate {
public:
    virtual ~LQSwitchTableViewCellDelegate() = default;
    virtual void changeSwitch(bool on, const std::optional<IndexPath> &cellIndexPath) = 0;
};

// A title with the shop's switch at the right; a change goes to the delegate. Starts off.
class LQSwitchTableViewCell : public LQDoubleTextTableViewCell {
    Q_OBJECT
public:
    using LQDoubleTextTableViewCell::LQDoubleTextTableViewCell;
    void createCellDefaultUI() override;
    void createTitleLabel() override;
    virtual void createCustomSwitch();
    void customSwitchIndexChanged(QObject *sender);

    LQCustomSwitch *customSwitch() const { return m_customSwitch; }
    std::optional<IndexPath> cellIndexPath() const { return m_cellIndexPath; }
    void setCellIndexPath(const std::optional<IndexPath> &indexPath) { m_cellIndexPath = indexPath; }
    void setSwitchTableViewCellDelegate(LQSwitchTableViewCellDelegate *delegate) { m_delegate = delegate; }

private:
    LQCustomSwitch *m_customSwitch = nullptr;
    std::optional<IndexPath> m_cellIndexPath;
    WeakDelegate<LQSwitchTableViewCellDelegate> m_delegate;
};

// The two-text cell with a check-box picture at the right.
class LQCheckBoxTableCell : public LQDoubleTextTableViewCell {
    Q_OBJECT
public:
    using LQDoubleTextTableViewCell::LQDoubleTextTableViewCell;
    void createCellDefaultUI() override;
    virtual void createCheckBoxImage();
    virtual void resetLabelsFrame() {}
    void setCheckBoxBeSelected(bool selected);
    ImageView *checkBoxImageView() const { return m_checkBoxImageView; }

protected:
    ImageView *m_checkBoxImageView = nullptr;
};

// The check-box cell with a square icon and the two texts stacked beside it.
class LQImageAndCheckBoxCell : public LQCheckBoxTableCell {
    Q_OBJECT
public:
    using LQCheckBoxTableCell::LQCheckBoxTableCell;
    void createCellDefaultUI() override;
    void resetLabelsFrame() override;
    virtual void createCellImage();
    qreal imageWidth() const { return m_imageWidth; }
    qreal imageHeight() const { return m_imageHeight; }
    ImageView *cellIconImageView() const { return m_cellIconImageView; }

private:
    qreal m_imageWidth = 0;
    qreal m_imageHeight = 0;
    ImageView *m_cellIconImageView = nullptr;
};

// A background whose chosen corners (1 top left, 2 top right, 4 bottom left, 8 bottom right)
// are rounded; its background colour shows through the mask.
class LQTableGroupedBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit LQTableGroupedBackgroundView(const QRectF &frame = {}, QWidget *parent = nullptr);
    int corners() const { return m_corners; }
    void setCorners(int corners);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QPainterPath maskPath(const QRectF &rect) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void updateMask();
    int m_corners = 0;
    qreal m_radius = 0;
};
