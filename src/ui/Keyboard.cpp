/*
 * Tracks whether a keyboard counts as shown and posts paired will/did notifications through the
 * default NotificationCenter, each carrying begin and end frames, bounds and a 0.25 s duration.
 * postShow and postHide set the shared shown flag and height before posting, so observers calling
 * isShown() or height() during a notice already see the new state. install() hooks the
 * application's focus changes and posts, with height 0, only when text-input focus crosses the
 * shown flag.
 */
#include "ui/Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"

namespace Keyboard {
namespace {
bool shown = false;
int shownHeight = 0;

// Showing moves the keyboard from just below its frame into it; hiding does the reverse. For
// height 300 on a 480-high screen the frame spans y 180 to 479 and "below" starts at y 480.
QVariantMap userInfo(int height, bool showing) {
    const QRect frame = frameForHeight(height);
    const QRect below(0, frame.bottom() + 1, frame.width(), height);
    return {{FrameBeginUserInfoKey, showing ? below : frame},
            {FrameEndUserInfoKey, showing ? frame : below},
            {BoundsUserInfoKey, QRect(0, 0, frame.width(), height)},
            {AnimationDurationUserInfoKey, 0.25}};
}

// Text and plain-text edits count only when editable; any line edit or spin box counts, read-only
// or not.
bool isTextInput(QWidget *w) {
    if (!w)
        return false;
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return !edit->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w);
}
}  // namespace

QRect frameForHeight(int height) {
    const QSize screen = DeviceInfo::current().screenSize;
    return QRect(0, screen.height() - height, screen.width(), height);
}

void postShow(int height) {
    shown = true;
    shownHeight = height;
    const QVariantMap info = userInfo(height, true);
    NotificationCenter::defaultCenter().post(WillShowNotification, {}, info);
    NotificationCenter::defaultCenter().post(DidShowNotification, {}, info);
}

void postHide(int height) {
    shown = false;
    shownHeight = 0;
    const QVariantMap info = userInfo(height, false);
    NotificationCenter::defaultCenter().post(WillHideNotification, {}, info);
    NotificationCenter::defaultCenter().post(DidHideNotification, {}, info);
}

bool isShown() { return shown; }

int height() { return shown ? shownHeight : 0; }

// Takes the larger of the end frame's and the bounds' heights, so a notice carrying only one of
// them still gives a height; with neither, both rects are empty and the result is 0.
int heightIn(const QVariantMap &userInfo) {
    const QRect frame = userInfo.value(FrameEndUserInfoKey).toRect();
    const QRect bounds = userInfo.value(BoundsUserInfoKey).toRect();
    return std::max(frame.height(), bounds.height());
}

void install() {
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        const bool text = isTextInput(now);
        // Comparing with the shown flag keeps a focus move from one text input to another from
        // posting again.
        if (text && !shown)
            postShow(0);
        else if (!text && shown)
            postHide(0);
    });
}

}  // namespace Keyboard
