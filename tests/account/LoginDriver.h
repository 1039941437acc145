#pragma once

#include <QApplication>

#include "account/LQLoginAndRegisterViewController.h"
#include "account/LanQiLoginViewController.h"
#include "sandbox/shop/LoginHandlers.h"
#include "shell/ShellTestSupport.h"
#include "ui/Button.h"
#include "ui/TextField.h"

// Drives the real login screen as a shopper does: a finger on the field, the keyboard's
// typing, a finger on the button.
namespace LoginDriver {

// The login container on screen (the last one opened), null when none is shown.
inline LQLoginAndRegisterViewController *shownContainer() {
    LQLoginAndRegisterViewController *found = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *container = qobject_cast<LQLoginAndRegisterViewController *>(widget);
            container && container->isVisible() && container->window() == Window::keyWindow())
            found = container;
    return found;
}

inline void tap(QWidget *widget) { Finger(widget).tap(widget->rect().center()); }

// Focuses the field with a tap and types the text after what it holds.
inline void type(TextField *field, const QString &text) {
    tap(field);
    field->insertText(text);
}

// A tap on the empty lower part of a form: editing ends and the mail list goes.
inline void tapEmptySpace(QWidget *form) { Finger(form).tap(QPoint(160, form->height() - 30)); }

// Fills the login form and presses "立即登录".
inline void logIn(LQLoginAndRegisterViewController *container, const QString &account = QLatin1String(ShopLoginRoad::kDemoAccount),
                  const QString &password = QLatin1String(ShopLoginRoad::kDemoPassword)) {
    LanQiLoginViewController *form = container->loginViewController();
    type(form->fieldAt(0), account);
    type(form->fieldAt(1), password);
    tap(form->loginFootView()->loginButton());
}

// Waits for the login screen and logs the sandbox's demonstration shopper in.
inline bool logInOnShownScreen() {
    if (!TestSupport::waitUntil([] { return shownContainer() != nullptr; })) return false;
    logIn(shownContainer());
    return true;
}

}  // namespace LoginDriver
