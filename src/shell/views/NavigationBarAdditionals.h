#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class Button;
class NavigationBar;
class NavigationItem;
class QObject;

// UINavigationBar(Additionals): the shop's bar background behind every navigation bar.
namespace UINavigationBar_Additionals {
// The "nav_backimg" picture as the bar's background.
void setDefaultBackground(NavigationBar *bar);
// A null image restores the kit's own drawing.
void setBackground(NavigationBar *bar, const QPixmap &image);
bool isUsedCustomerBg(const NavigationBar *bar);
}  // namespace UINavigationBar_Additionals

// UIBarButtonItem(Additionals): the navigation bar's buttons. Each answers the button to put
// into a navigation item; the action runs on a tap while target lives.
namespace UIBarButtonItem_Additionals {
// A text button on the "NavButton" picture, widened to the text + 10 when the text needs it.
Button *barButtonItemWithTitle(const QString &title, QObject *target,
                               std::function<void()> action);
// The image back button "NavButtonBack", (image width + 15) x 44.
Button *backbarButtonItemWithTarget(QObject *target, std::function<void()> action);
Button *barButtonItemWithImage(const QPixmap &image, QObject *target,
                               std::function<void()> action);
// Sets the title of a navigation item's button view; anything else is left alone.
void setCustomViewTitle(QWidget *customView, const QString &title);
}  // namespace UIBarButtonItem_Additionals
