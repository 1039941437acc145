#pragma once

#include <QPointer>
#include <QString>

#include "api/LanqiBaseAction.h"
#include "ui/AlertView.h"

// How a screen keeps its requests and shows the shop's one-button alert.
namespace ScreenRequests {

// The screen's request of a kind: made once as the screen's child, and pointed at the screen
// again on every use, since a cancel cuts its links.
template <class Action>
Action *requestFor(QPointer<Action> &action, QObject *screen) {
    if (!action) {
        action = new Action(screen);
        action->setParent(screen);
    }
    action->setDelegate(screen);
    action->setBaseActionDelegate(screen);
    return action;
}

// Cuts the request's links to its screen and stops its transfer.
template <class Action>
void cancelRequest(Action *action) {
    if (!action) return;
    action->setDelegate(nullptr);
    action->setBaseActionDelegate(nullptr);
    action->cancelRequest();
}

inline const QString kAlertTitle = QStringLiteral("小琪提示");

// The words of a failure: its own, or the shared message when it has none.
inline QString failureWords(const QString &message) {
    return message.trimmed().isEmpty() ? LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)
                                       : message;
}

// "小琪提示" with the message and one button; tag 0 means none. A failure without words of its
// own shows the shared message: the alert is never empty.
inline AlertView *showAlert(const QString &message, const QString &button = QStringLiteral("确定"),
                            int tag = 0, AlertViewDelegate *delegate = nullptr) {
    auto *alert = new AlertView(kAlertTitle, failureWords(message), delegate, button);
    if (tag != 0) alert->setTag(tag);
    alert->show();
    return alert;
}

}  // namespace ScreenRequests
