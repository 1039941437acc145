/*
 * Makes the navigation bar's background and its buttons from ShellArt pictures. Each button is a
 * custom Button, sized from its picture or text. Its tap runs the given action through connectTap.
 */
#include "shell/views/NavigationBarAdditionals.h"

#include <cmath>

#include "platform/Fonts.h"
#include "shell/views/ShellArt.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace UINavigationBar_Additionals {

void setDefaultBackground(NavigationBar *bar) {
    // A null bar is ignored. The picture may be the drawn pink gradient when the bundle has no
    // "nav_backimg".
    if (bar)
        setBackground(bar, ShellArt::picture("nav_backimg"));
}

void setBackground(NavigationBar *bar, const QPixmap &image) {
    if (bar)
        bar->setBackgroundImage(image);
}

bool isUsedCustomerBg(const NavigationBar *bar) {
    // This is true only for a live bar that holds a non-null background image.
    return bar && !bar->backgroundImage().isNull();
}

}  // namespace UINavigationBar_Additionals

namespace UIBarButtonItem_Additionals {

namespace {
void connectTap(Button *button, QObject *target, std::function<void()> action) {
    // An empty action adds no target, so the button shows but does nothing on a tap.
    if (!action)
        return;
    button->addTarget(target, ControlEvent::TouchUpInside,
                      [action](Control *, const TouchEvent &) { action(); });
}
}  // namespace

Button *barButtonItemWithTitle(const QString &title, QObject *target,
                               std::function<void()> action) {
    auto *button = new Button(Button::Type::Custom);
    const QFont font = Fonts::boldSystem(13);
    button->titleLabel()->setFont(font);
    const QPixmap image = ShellArt::picture("NavButton");
    const QSizeF imageSize = pointSize(image);
    const qreal textWidth = TextMeasure::sizeWithFont(title, font).width();
    StretchableImage background = stretchableImage(image, 0, 0);
    qreal width = imageSize.width();
    // Ten points of the picture are kept for padding. With the drawn 50-point picture, 36-point
    // text fits and the button stays 50 wide. With 45-point text, the button uses the stretchable
    // "NavButton.png" with cap 13 and is 55 wide.
    if (imageSize.width() - 10 < textWidth) {
        background = stretchableImage(ShellArt::picture("NavButton.png"), 13, 0);
        width = textWidth + 10;
    }
    // The width is rounded up so that the text is never clipped. The height is the picture's, cut
    // down to whole points.
    button->resize(int(std::ceil(width)), int(imageSize.height()));
    for (unsigned state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled})
        button->setBackgroundImage(background, state);
    // Disabled titles are white at alpha 153, and every other state is opaque white.
    button->setTitleColor(QColor(255, 255, 255, 153), ControlState::Disabled);
    button->setTitleColor(Qt::white);
    button->setTitle(title);
    // The negative top inset lifts the title 2 points above the centre of the background.
    button->setTitleEdgeInsets(QMarginsF(0, -2, 0, 0));
    button->setShowsTouchWhenHighlighted(true);
    connectTap(button, target, std::move(action));
    return button;
}

Button *barButtonItemWithImage(const QPixmap &image, QObject *target,
                               std::function<void()> action) {
    auto *button = new Button(Button::Type::Custom);
    // A null image still gives a 15-point-wide button with no picture. Otherwise the image width
    // plus 15 is cut down to an int, and the height is always 44.
    const qreal width = image.isNull() ? 15 : pointSize(image).width() + 15;
    button->resize(int(width), 44);
    if (!image.isNull())
        button->setImage(image);
    button->setShowsTouchWhenHighlighted(true);
    connectTap(button, target, std::move(action));
    return button;
}

Button *backbarButtonItemWithTarget(QObject *target, std::function<void()> action) {
    return barButtonItemWithImage(ShellArt::picture("NavButtonBack"), target, std::move(action));
}

void setCustomViewTitle(QWidget *customView, const QString &title) {
    // qobject_cast yields null for a null widget or a non-Button, so those pass through untouched.
    if (auto *button = qobject_cast<Button *>(customView))
        button->setTitle(title);
}

}  // namespace UIBarButtonItem_Additionals
