#pragma once

#include <QRect>
#include <QString>
#include <QVariantMap>

// The phone's keyboard notifications through NotificationCenter. A desktop has no on-screen
// keyboard, so its frame has no height; install() posts the notifications when a text input
// takes or loses the focus, and tests post them with any height they need.
namespace Keyboard {

inline const QString WillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString DidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
inline const QString WillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString DidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");

// userInfo keys: frames as QRect, the duration in seconds as double.
inline const QString FrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString FrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString BoundsUserInfoKey = QStringLiteral("UIKeyboardBoundsUserInfoKey");
inline const QString AnimationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");

// The keyboard's frame at the bottom of the screen for a height.
QRect frameForHeight(int height);
// Post will-show then did-show (or will-hide then did-hide) with a keyboard of that height.
void postShow(int height = 0);
void postHide(int height = 0);
// Posts show/hide when a text input gains or loses the focus (the desktop program).
void install();
bool isShown();
// The height of the keyboard shown now (0 when hidden, and always on a desktop).
int height();
// The keyboard's height a show or hide notice carries. Forms move for the keyboard only when
// it covers something: with no height they stay as they are.
int heightIn(const QVariantMap &userInfo);

}  // namespace Keyboard
