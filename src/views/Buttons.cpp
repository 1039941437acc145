/*
 * Builds buttons and styled views for the screens, and implements a sliding image switch and
 * several button subclasses. The factory functions load bundle images through a cache-bypassing
 * loader and size each button from its image or its title. They hook the action to touch up
 * inside, and some wrap the button in a plain holder view that takes ownership of it.
 * UISwitchCustom keeps two full-size image views and slides them between fixed frames. A slide
 * sets m_animating and setImageFinishedState clears it, so taps during the slide are dropped.
 * SakuraImageAndTextButton rebuilds its image and label in initView and flips the image with short
 * rotation animations.
 */
#include "views/Buttons.h"

#include <QMouseEvent>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"

namespace {

// An empty action registers nothing, leaving the button without a touch target. The lambda holds
// its own copy of the action, so it outlives the caller's argument.
void onTouchUpInside(Button *button, QObject *target, const std::function<void()> &action) {
    if (!action) return;
    button->addTarget(target, ControlEvent::TouchUpInside, [action](Control *, const TouchEvent &) { action(); });
}

// Every image in this file goes through this loader, which reads the file without the image cache.
QPixmap bundle(const QString &name) { return Extend::noCacheImageNamed(name); }

// Shared by the titled factories: the width is title width plus extra, clamped to [minimum,
// maximum], and the height is the larger of the image height and the title height.
Button *titledButton(const QString &imageName, const QString &highlightedImageName, const QString &title,
                     const QFont &font, QObject *target, const std::function<void()> &action, qreal extra,
                     qreal minimum, qreal maximum) {
    // A null title is not measured and counts as width 0, giving width extra before clamping; an
    // empty but non-null title is measured.
    const QSizeF titleSize = title.isNull() ? QSizeF() : TextMeasure::sizeWithFont(title, font);
    const QPixmap normal = bundle(imageName), highlighted = bundle(highlightedImageName);
    auto *button = new Button;
    button->titleLabel()->setFont(font);
    // With extra 15, minimum 40: a 30-point title gives 45, and a 20-point title gives 35, which
    // is raised to 40. Callers pass 1e9 as the maximum when no upper limit is wanted.
    const qreal width = qBound(minimum, titleSize.width() + extra, maximum);
    const qreal height = qMax(pointSize(normal).height(), titleSize.height());
    View::setFrame(button, QRectF(0, 0, width, height));
    // Background images are made stretchable with caps 20 and 15, so the picture can widen to fit
    // the title.
    button->setBackgroundImage(stretchableImage(highlighted, 20, 15), ControlState::Highlighted);
    button->setBackgroundImage(stretchableImage(normal, 20, 15), ControlState::Normal);
    button->setTitle(title, ControlState::Normal);
    button->setTitle(title, ControlState::Highlighted);
    onTouchUpInside(button, target, action);
    return button;
}

// Wraps the button in a new plain view at frame. The button's own frame is kept in the holder's
// coordinates.
QWidget *holder(Button *button, const QRectF &frame) {
    auto *view = new QWidget;
    View::setFrame(view, frame);
    // Reparenting hides a Qt widget, so the button has to be shown again or it stays invisible
    // inside its holder.
    button->setParent(view);
    button->show();
    return view;
}

}  // namespace

// ---- YK_ButtonUtility

Button *YK_ButtonUtility::customButtonWithImageName(const QString &imageName, const QString &highlightedImageName,
                                                    const QRectF &rect, QObject *target, Action action) {
    // Uses foreground images rather than backgrounds and takes rect exactly, without measuring
    // anything.
    auto *button = new Button;
    button->setImage(bundle(imageName), ControlState::Normal);
    button->setImage(bundle(highlightedImageName), ControlState::Highlighted);
    View::setFrame(button, rect);
    onTouchUpInside(button, target, action);
    return button;
}

QWidget *YK_ButtonUtility::customButtonViewWithImageName(const QString &imageName,
                                                         const QString &highlightedImageName, const QRectF &rect,
                                                         QObject *target, Action action) {
    Button *button = customButtonWithImageName(imageName, highlightedImageName, rect, target, std::move(action));
    return holder(button, rect);
}

Button *YK_ButtonUtility::customButtonWithImageName(const QString &imageName, const QString &highlightedImageName,
                                                    const QString &title, const QFont &font, QObject *target,
                                                    Action action) {
    // Title width plus 15, at least 40; 1e9 as the maximum means no practical upper bound.
    return titledButton(imageName, highlightedImageName, title, font, target, action, 15, 40, 1e9);
}

QWidget *YK_ButtonUtility::customButtonViewWithImageName(const QString &imageName,
                                                         const QString &highlightedImageName, const QString &title,
                                                         const QFont &font, QObject *target, Action action) {
    // Tighter sizing than the bare titled button: for example a 120-point title gives 138, which
    // is capped at 120.
    Button *button = titledButton(imageName, highlightedImageName, title, font, target, action, 18, 48, 120);
    // The tag lets callers find the button again inside the holder view it is returned in.
    View::setTag(button, kTitledButtonTag);
    // The holder takes the button's own frame, which starts at (0, 0), so the button fills its
    // holder.
    return holder(button, View::frame(button));
}

QWidget *YK_ButtonUtility::customButtonViewWithBackImageName(const QString &backImageName,
                                                             const QString &frontImageName,
                                                             const QString &highlightedBackImageName,
                                                             const QString &frontHighlightedImageName,
                                                             QObject *target, Action action) {
    // The button and its holder take the back image's point size. Only the back images are
    // stretchable; the front images are drawn as they are.
    const QPixmap back = bundle(backImageName);
    auto *button = new Button;
    const QSizeF size = pointSize(back);
    View::setFrame(button, QRectF(QPointF(0, 0), size));
    button->setBackgroundImage(stretchableImage(back, 20, 15), ControlState::Normal);
    button->setBackgroundImage(stretchableImage(bundle(highlightedBackImageName), 20, 15), ControlState::Highlighted);
    button->setImage(bundle(frontImageName), ControlState::Normal);
    button->setImage(bundle(frontHighlightedImageName), ControlState::Highlighted);
    onTouchUpInside(button, target, action);
    return holder(button, QRectF(QPointF(0, 0), size));
}

// ---- YKButtonUtility

Button *YKButtonUtility::initSimpleButton(const QRectF &frame, const QString &title, const QString &normalImage,
                                          const QString &highlightedImage) {
    // The frame's height is ignored: the button takes the normal image's height. A frame of (10,
    // 20, 100, 50) with a 40-point image becomes (10, 20, 100, 40).
    const QPixmap normal = bundle(normalImage);
    auto *button = new Button;
    // A horizontal cap of 12 and a vertical cap of 0.
    button->setBackgroundImage(stretchableImage(normal, 12, 0), ControlState::Normal);
    button->setBackgroundImage(stretchableImage(bundle(highlightedImage), 12, 0), ControlState::Highlighted);
    button->setTitleColor(Color::whiteColor(), ControlState::Normal);
    button->setTitleColor(Color::whiteColor(), ControlState::Highlighted);
    button->titleLabel()->setFont(Fonts::named(QStringLiteral("STHeitiSC-Medium"), 14));
    button->titleLabel()->setTextAlignment(TextAlignment::Center);
    View::setFrame(button, QRectF(frame.x(), frame.y(), frame.width(), pointSize(normal).height()));
    button->setTitle(title, ControlState::Normal);
    return button;
}

Button *YKButtonUtility::initSimpleButtonWithCapWidth(const QRectF &frame, const QString &title,
                                                      const QString &normalImage, const QString &highlightedImage,
                                                      int capWidth) {
    // Builds the simple button first, then replaces both background images, reloading them from
    // the bundle with the caller's cap width.
    Button *button = initSimpleButton(frame, title, normalImage, highlightedImage);
    const QPixmap normal = bundle(normalImage), highlighted = bundle(highlightedImage);
    // A top cap of the image's own height: no vertical stretching.
    button->setBackgroundImage(stretchableImage(normal, capWidth, int(pointSize(normal).height())),
                               ControlState::Normal);
    // The highlighted image gets a top cap of its own height, matching the normal image, so both
    // states stretch only sideways.
    button->setBackgroundImage(stretchableImage(highlighted, capWidth, int(pointSize(highlighted).height())),
                               ControlState::Highlighted);
    return button;
}

Button *YKButtonUtility::initLeftBackButtonWithCapWidth(const QRectF &, const QString &title, const QFont &font,
                                                        const QString &normalImage, const QString &highlightedImage,
                                                        int, QObject *target, Action action) {
    // Sized like the bare titled button: title width plus 15, at least 40 wide.
    return titledButton(normalImage, highlightedImage, title, font, target, action, 15, 40, 1e9);
}

QWidget *YKButtonUtility::initBgCornerViewWithHeight(qreal height, qreal cornerRadius) {
    auto *view = new QWidget;
    // The position and width are fixed at (10, 5) and 300; only the height and the corner radius
    // come from the caller.
    View::setFrame(view, QRectF(10, 5, 300, height));
    View::setBackgroundColor(view, Color::rgb(236, 236, 236));
    View::setCornerRadius(view, cornerRadius, true);
    View::setBorder(view, 1, Color::rgb(149, 149, 149));
    return view;
}

void YKButtonUtility::setCommonCellBgCornerView(TableViewCell *cell) {
    auto *view = new QWidget;
    // The background view is sized from the cell's size at the time of the call.
    View::setFrame(view, QRectF(0, 0, cell->width(), cell->height()));
    View::setBackgroundColor(view, Color::rgb(236, 236, 236));
    View::setCornerRadius(view, 5, true);
    View::setBorder(view, 1, Color::rgb(176, 176, 176));
    cell->setBackgroundView(view);
}

void YKButtonUtility::setCommonCellBg(TableViewCell *cell) {
    auto *view = new QWidget;
    // The selected background is given a fixed 320 x 10 frame and a light grey colour.
    View::setFrame(view, QRectF(0, 0, 320, 10));
    View::setBackgroundColor(view, Color::rgb(245, 245, 245));
    cell->setSelectedBackgroundView(view);
}

void YKButtonUtility::setCommonViewBg(QWidget *view) {
    View::setCornerRadius(view, 5, true);
    View::setBorder(view, 1, Color::rgb(236, 236, 236));
}

void Border::drawBorder(QWidget *view) {
    View::setBorder(view, 1, NSObjectExtend::colorWithHexString(QStringLiteral("#6e6e6e")));
}
void drawborder::drawGrayBorder(ImageView *view) { View::setBorder(view, 1, Color::rgb(203, 203, 203)); }
void drawborder::drawLightGrayBorder(ImageView *view) { View::setBorder(view, 1, Color::lightGray()); }

// ---- UISwitchCustom

UISwitchCustom::UISwitchCustom(const QRectF &frame, QWidget *parent) : Control(parent) {
    // The frame is set before setupUserInterface because the image frames there are computed from
    // width() and height().
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::clear());
    // The switch is its own target: a tap runs buttonPressed.
    addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { buttonPressed(); });
    setupUserInterface();
}

void UISwitchCustom::setupUserInterface() {
    // Sets the starting state to on with a 30-point slide width, the same values as the field
    // defaults.
    m_on = true;
    m_slideWidth = 30;
    m_offImage = new ImageView(this);
    // The off image starts shifted right so that only its last 30 points would show beside the on
    // image.
    View::setFrame(m_offImage, QRectF(width() - 30, 0, width(), height()));
    m_onImage = new ImageView(this);
    View::setFrame(m_onImage, QRectF(0, 0, width(), height()));
    m_offImage->show();
    m_onImage->show();
    // Hides the off image, since the switch starts on, and clears m_animating.
    setImageFinishedState();
}

// Each of these setters lays the images out again for the current state.
void UISwitchCustom::setOnImage(const QPixmap &image) {
    m_onImage->setImage(image);
    layoutSubviews();
}

void UISwitchCustom::setOffImage(const QPixmap &image) {
    m_offImage->setImage(image);
    layoutSubviews();
}

void UISwitchCustom::setSlideWidth(qreal width) {
    m_slideWidth = width;
    layoutSubviews();
}

// Skipped while a slide runs, so a resize cannot snap the frames in the middle of the animation.
void UISwitchCustom::resizeEvent(QResizeEvent *) {
    if (!m_animating) layoutSubviews();
}

// Each image is full size; the inactive one is pushed aside leaving an s-wide strip. With w 80 and
// s 30: on puts the off image at x 50; off puts the on image at x -50, covering 0 to 30.
void UISwitchCustom::layoutSubviews() {
    const qreal w = width(), h = height(), s = m_slideWidth;
    if (m_on) {
        View::setFrame(m_onImage, QRectF(0, 0, w, h));
        View::setFrame(m_offImage, QRectF(w - s, 0, w, h));
    } else {
        View::setFrame(m_offImage, QRectF(0, 0, w, h));
        View::setFrame(m_onImage, QRectF(-(w - s), 0, w, h));
    }
}

// Unlike a tap, it does not check m_animating and never calls the delegate.
void UISwitchCustom::setOn(bool on, bool animated) {
    m_on = on;
    layoutAnimated(animated, [this] { setImageFinishedState(); });
}

void UISwitchCustom::buttonPressed() {
    // Taps are dropped while a slide is running; m_animating is cleared only when the slide
    // finishes.
    if (m_animating) return;
    // The state flips before layoutAnimated, because that method computes the target frames from
    // the new m_on.
    m_on = !m_on;
    // The completion runs later, so it checks through a QPointer that the switch still exists.
    QPointer<UISwitchCustom> self(this);
    layoutAnimated(true, [self] {
        if (!self) return;
        self->setImageFinishedState();
        // The delegate hears of the change only after the slide has finished, and only if it is
        // still set.
        if (auto *delegate = self->m_delegate.get()) delegate->valueChangedInView(self);
    });
}

void UISwitchCustom::layoutAnimated(bool animated, std::function<void()> whenStopped) {
    // Without animation the frames jump straight to place and whenStopped is not called.
    if (!animated) {
        layoutSubviews();
        setImageFinishedState();
        return;
    }
    m_animating = true;
    // Both images are shown so the incoming one is visible as it slides in; setImageFinishedState
    // hides the other one afterwards.
    m_onImage->show();
    m_offImage->show();
    const qreal w = width(), h = height(), s = m_slideWidth;
    // The targets match layoutSubviews for the new state, so a later relayout keeps the images in
    // place.
    const QRectF onFrame = m_on ? QRectF(0, 0, w, h) : QRectF(-(w - s), 0, w, h);
    const QRectF offFrame = m_on ? QRectF(w - s, 0, w, h) : QRectF(0, 0, w, h);
    QPointer<UISwitchCustom> self(this);
    ViewAnimation::animate(
        0.2,
        [self, onFrame, offFrame](ViewAnimation::Changes &c) {
            if (!self) return;
            c.setFrame(self->m_onImage, onFrame);
            c.setFrame(self->m_offImage, offFrame);
        },
        [whenStopped](bool) { whenStopped(); });
}

// At rest only the image for the current state is visible; clearing m_animating here lets taps
// through again.
void UISwitchCustom::setImageFinishedState() {
    m_onImage->setVisible(m_on);
    m_offImage->setVisible(!m_on);
    m_animating = false;
}

// ---- YKCheckBox and YK_OnSelectedButton

YKCheckBox::YKCheckBox(QWidget *parent) : Button(parent) {}

// Flips the flag, then shows the matching image and returns the new state. setIsChecked changes
// only the flag, so it does not change the image.
bool YKCheckBox::checkBoxClicked() {
    m_checked = !m_checked;
    setImage(bundle(m_checked ? QStringLiteral("checkbox_ticked.png") : QStringLiteral("checkbox_not_ticked.png")),
             ControlState::Normal);
    return m_checked;
}

void YK_OnSelectedButton::mouseReleaseEvent(QMouseEvent *event) {
    // Tracking is read before the base handler runs, so the toggle depends on the state the touch
    // had when it was released.
    const bool tracking = isTracking();
    Button::mouseReleaseEvent(event);
    if (tracking) setSelected(!isSelected());
}

// ---- SakuraImageAndTextButton

SakuraImageAndTextButton::SakuraImageAndTextButton(const QRectF &frame, const QPixmap &image,
                                                   const QSizeF &imageFrame, const QString &text,
                                                   const QFont &textFont, bool imgIsLeft, qreal separateWidth,
                                                   QWidget *parent)
    : Button(parent), m_image(image), m_imageSize(imageFrame), m_text(text), m_textFont(textFont),
      m_separateWidth(separateWidth), m_imageIsLeft(imgIsLeft) {
    // The frame is set before initView, which lays everything out from width() and height().
    View::setFrame(this, frame);
    initView();
}

SakuraImageAndTextButton::SakuraImageAndTextButton(const QRectF &frame, const QPixmap &image,
                                                   const QSizeF &imageFrame, const QString &text,
                                                   const QFont &textFont, bool imgIsLeft, QWidget *parent)
    : SakuraImageAndTextButton(frame, image, imageFrame, text, textFont, imgIsLeft, 0, parent) {}

// Lays the image and the text out together, centred, when they fit, or with the image pinned to
// one edge otherwise. The text is always centred vertically.
void SakuraImageAndTextButton::initView() {
    // A font equal to a default-constructed QFont counts as unset and is replaced by the 15-point
    // system font.
    const QFont font = m_textFont == QFont() ? Fonts::system(15) : m_textFont;
    const qreal w = width(), h = height();
    const QSizeF textSize = TextMeasure::sizeWithFont(m_text, font);
    const qreal tw = textSize.width(), th = textSize.height();
    const qreal iw = m_imageSize.width(), ih = m_imageSize.height(), s = m_separateWidth;
    QRectF imageRect, labelRect;
    if (!m_image.isNull()) {
        // A strict test: the text, the gap and the image must together be narrower than the
        // button.
        const bool fits = tw + s + iw < w;
        if (!fits) {
            if (m_imageIsLeft) {
                imageRect = QRectF(0, (h - ih) / 2, iw, ih);
                // When they do not fit, the label takes whatever width is left beside the image,
                // so long text is drawn in less space than it measures.
                labelRect = QRectF(iw + s, 0, w - iw - s, 0);
            } else {
                imageRect = QRectF(w - iw, (h - ih) / 2, iw, ih);
                labelRect = QRectF(0, 0, w - iw - s, 0);
            }
        } else {
            // The spare width is split equally on both sides. With w 100, image 20, gap 5 and text
            // 40: m is 17.5, the image sits at 17.5 and the text at 42.5.
            const qreal m = (w - iw - s - tw) / 2;
            if (m_imageIsLeft) {
                imageRect = QRectF(m, (h - ih) / 2, iw, ih);
                labelRect = QRectF(m + iw + s, 0, tw, 0);
            } else {
                labelRect = QRectF(m, 0, tw, 0);
                imageRect = QRectF(m + tw + s, (h - ih) / 2, iw, ih);
            }
        }
    } else {
        // Without an image the label spans the full width, and imageRect stays an empty rectangle.
        labelRect = QRectF(0, 0, w, 0);
    }
    labelRect.setY((h - th) / 2);
    labelRect.setHeight(th);

    // The previous subviews are deleted so that calling initView again rebuilds them instead of
    // stacking new ones. Both pointers start as nullptr, and deleting nullptr does nothing.
    delete m_imageLayer;
    delete m_textLabel;
    m_imageLayer = new ImageView(m_image, this);
    m_imageLayer->setContentMode(ContentMode::ScaleAspectFit);
    View::setFrame(m_imageLayer, imageRect);
    // A new image view starts unrotated, so the upside-down state is applied to it again.
    if (m_upsideDown) View::setTransform(m_imageLayer, QTransform().rotate(180));
    m_imageLayer->show();
    m_textLabel = new Label(m_text, this);
    m_textLabel->setTextColor(Color::black());
    m_textLabel->setTextAlignment(TextAlignment::Center);
    m_textLabel->setFont(font);
    // The label lets mouse events through so that taps reach the button beneath it.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setFrame(m_textLabel, labelRect);
    m_textLabel->show();
}

// These setters update the existing subviews but do not lay them out again; a new size is only
// taken into account by the next initView.
void SakuraImageAndTextButton::setImage(const QPixmap &image) {
    m_image = image;
    if (m_imageLayer) m_imageLayer->setImage(image);
}

void SakuraImageAndTextButton::setText(const QString &text) {
    m_text = text;
    if (m_textLabel) m_textLabel->setText(text);
}

void SakuraImageAndTextButton::setTextFont(const QFont &font) {
    m_textFont = font;
    if (m_textLabel) m_textLabel->setFont(font);
}

void SakuraImageAndTextButton::setArrowIsAutoRotate(bool on) {
    m_isAutoRotate = on;
    // Turning the flag off leaves the recognizer in place; rotateImage's flag check is what stops
    // the rotation.
    if (on) new TapGestureRecognizer(this, [this](GestureRecognizer *) { rotateImage(); });
}

void SakuraImageAndTextButton::rotateImage() {
    // Does nothing unless auto-rotation is on; otherwise it alternates between the two
    // orientations.
    if (!m_isAutoRotate) return;
    if (m_upsideDown)
        rotateImageNormal();
    else
        rotateImageUpsideDown();
}

void SakuraImageAndTextButton::rotateImageUpsideDown() {
    // The flag changes at once, before the 0.18-second animation, so quick repeated taps still
    // alternate correctly.
    m_upsideDown = true;
    // The animation holds a QPointer because initView may delete the image view before the
    // animation runs.
    QPointer<ImageView> image = m_imageLayer;
    ViewAnimation::animate(0.18, [image](ViewAnimation::Changes &c) {
        if (image) c.setTransform(image, QTransform().rotate(180));
    });
}

void SakuraImageAndTextButton::rotateImageNormal() {
    m_upsideDown = false;
    QPointer<ImageView> image = m_imageLayer;
    ViewAnimation::animate(0.18, [image](ViewAnimation::Changes &c) {
        // An identity transform puts the image back to its normal orientation.
        if (image) c.setTransform(image, QTransform());
    });
}

// Uses the bundle's "ShowMore" image at a fixed 20 x 20 size.
TextAndRotateArrowButton::TextAndRotateArrowButton(const QRectF &frame, const QString &text, const QFont &textFont,
                                                   bool imgIsLeft, qreal separateWidth, QWidget *parent)
    : SakuraImageAndTextButton(frame, Bundle::imageNamed(QStringLiteral("ShowMore")), QSizeF(20, 20), text,
                               textFont, imgIsLeft, separateWidth, parent) {}

// ---- LQGreyMediumButton

LQGreyMediumButton::LQGreyMediumButton(const QRectF &frame, QWidget *parent) : Button(parent) {
    View::setFrame(this, frame);
    // The grey background stretches with a horizontal cap of 17 and a vertical cap of 0.
    setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreyMedium")), 17, 0),
                       ControlState::Normal);
    titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 14));
    setTitleColor(Color::rgb(138, 138, 138), ControlState::Normal);
}
