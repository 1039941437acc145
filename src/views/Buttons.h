#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <functional>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

class Label;
class TableViewCell;

// The base library's button factory. Images are bundle files read without the image cache;
// every button is a custom button whose action runs on touch up inside.
class YK_ButtonUtility {
public:
    using Action = std::function<void()>;

    static Button *customButtonWithImageName(const QString &imageName, const QString &highlightedImageName,
                                             const QRectF &rect, QObject *target, Action action);
    // The button inside a plain view of the button's frame (a non-zero origin offsets it twice).
    static QWidget *customButtonViewWithImageName(const QString &imageName, const QString &highlightedImageName,
                                                  const QRectF &rect, QObject *target, Action action);
    // Title width + 15, at least 40 wide.
    static Button *customButtonWithImageName(const QString &imageName, const QString &highlightedImageName,
                                             const QString &title, const QFont &font, QObject *target,
                                             Action action);
    // Title width + 18, between 48 and 120 wide; the button (tag 110) at (0, 0) in a plain view.
    static QWidget *customButtonViewWithImageName(const QString &imageName, const QString &highlightedImageName,
                                                  const QString &title, const QFont &font, QObject *target,
                                                  Action action);
    static QWidget *customButtonViewWithBackImageName(const QString &backImageName, const QString &frontImageName,
                                                      const QString &highlightedBackImageName,
                                                      const QString &frontHighlightedImageName, QObject *target,
                                                      Action action);
    static constexpr int kTitledButtonTag = 110;
};

// The shell's button factory: the base factory and stretchable and rounded backgrounds.
class YKButtonUtility : public YK_ButtonUtility {
public:
    static Button *initSimpleButton(const QRectF &frame, const QString &title, const QString &normalImage,
                                    const QString &highlightedImage);
    static Button *initSimpleButtonWithCapWidth(const QRectF &frame, const QString &title,
                                                const QString &normalImage, const QString &highlightedImage,
                                                int capWidth);
    static Button *initLeftBackButtonWithCapWidth(const QRectF &frame, const QString &title, const QFont &font,
                                                  const QString &normalImage, const QString &highlightedImage,
                                                  int capWidth, QObject *target, Action action);
    static QWidget *initBgCornerViewWithHeight(qreal height, qreal cornerRadius);
    static void setCommonCellBgCornerView(TableViewCell *cell);
    static void setCommonCellBg(TableViewCell *cell);
    static void setCommonViewBg(QWidget *view);
};

// UIView(Border) and UIImageView(drawborder).
namespace Border {
void drawBorder(QWidget *view);
}
namespace drawborder {
void drawGrayBorder(ImageView *view);
void drawLightGrayBorder(ImageView *view);
}  // namespace drawborder

// An image switch sliding between an on picture and an off picture. Taps during the 0.2-second
// slide are dropped; the delegate hears a tap's change when the slide ends.
class UISwitchCustom;
class UISwitchCustomDelegate {
public:
    virtual ~UISwitchCustomDelegate() = default;
    virtual void valueChangedInView(UISwitchCustom *view) = 0;
};

class UISwitchCustom : public Control {
    Q_OBJECT
public:
    explicit UISwitchCustom(const QRectF &frame, QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated);
    void setOnImage(const QPixmap &image);
    void setOffImage(const QPixmap &image);
    qreal slideWidth() const { return m_slideWidth; }
    void setSlideWidth(qreal width);
    void setDelegate(UISwitchCustomDelegate *delegate) { m_delegate = delegate; }
    bool isAnimating() const { return m_animating; }
    ImageView *onImageView() const { return m_onImage; }
    ImageView *offImageView() const { return m_offImage; }
    void buttonPressed();
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void setupUserInterface();
    void layoutAnimated(bool animated, std::function<void()> whenStopped);
    void setImageFinishedState();
    WeakDelegate<UISwitchCustomDelegate> m_delegate;
    bool m_on = true;
    ImageView *m_onImage = nullptr;
    ImageView *m_offImage = nullptr;
    qreal m_slideWidth = 30;
    bool m_animating = false;
};

// A check box: the creator registers checkBoxClicked as its action.
class YKCheckBox : public Button {
    Q_OBJECT
public:
    explicit YKCheckBox(QWidget *parent = nullptr);
    bool isChecked() const { return m_checked; }
    void setIsChecked(bool checked) { m_checked = checked; }
    bool checkBoxClicked();

private:
    bool m_checked = false;
};

// A button whose selected state flips at the end of every touch.
class YK_OnSelectedButton : public Button {
    Q_OBJECT
public:
    using Button::Button;

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
};

// A picture and a text side by side; the picture can turn upside down.
class SakuraImageAndTextButton : public Button {
    Q_OBJECT
public:
    SakuraImageAndTextButton(const QRectF &frame, const QPixmap &image, const QSizeF &imageFrame,
                             const QString &text, const QFont &textFont, bool imgIsLeft, qreal separateWidth,
                             QWidget *parent = nullptr);
    SakuraImageAndTextButton(const QRectF &frame, const QPixmap &image, const QSizeF &imageFrame,
                             const QString &text, const QFont &textFont, bool imgIsLeft, QWidget *parent = nullptr);

    Label *textLabel() const { return m_textLabel; }
    ImageView *imageLayer() const { return m_imageLayer; }
    void setImage(const QPixmap &image);
    void setText(const QString &text);
    void setTextFont(const QFont &font);
    void setImageSize(const QSizeF &size) { m_imageSize = size; }
    void setSeparateWidth(qreal width) { m_separateWidth = width; }
    void setImageIsLeft(bool left) { m_imageIsLeft = left; }
    void setIsAutoRotate(bool on) { m_isAutoRotate = on; }
    void setArrowIsAutoRotate(bool on);
    bool isUpsideDown() const { return m_upsideDown; }
    void rotateImage();
    void rotateImageUpsideDown();
    void rotateImageNormal();
    void initView();

private:
    Label *m_textLabel = nullptr;
    QPixmap m_image;
    QSizeF m_imageSize;
    QString m_text;
    QFont m_textFont;
    bool m_isAutoRotate = false;
    qreal m_separateWidth = 0;
    bool m_imageIsLeft = true;
    ImageView *m_imageLayer = nullptr;
    bool m_upsideDown = false;
};

// A text with the "ShowMore" arrow in a 20 x 20 box.
class TextAndRotateArrowButton : public SakuraImageAndTextButton {
    Q_OBJECT
public:
    TextAndRotateArrowButton(const QRectF &frame, const QString &text, const QFont &textFont, bool imgIsLeft,
                             qreal separateWidth, QWidget *parent = nullptr);
};

// A button carrying two payload objects (the cart's quantity button carries its row's field).
class CustomUIButton : public Button {
    Q_OBJECT
public:
    using Button::Button;
    QVariant Obj() const { return m_obj; }
    void setObj(const QVariant &object) { m_obj = object; }
    QWidget *ViewObj() const { return m_viewObj; }
    void setViewObj(QWidget *view) { m_viewObj = view; }

private:
    QVariant m_obj;
    QPointer<QWidget> m_viewObj;
};

// The grey stretchable button with a bold grey title.
class LQGreyMediumButton : public Button {
    Q_OBJECT
public:
    explicit LQGreyMediumButton(const QRectF &frame = {}, QWidget *parent = nullptr);
};
