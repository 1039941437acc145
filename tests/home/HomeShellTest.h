#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include "home/LanQiLimitBuyViewController.h"
#include "sandbox/SandboxServer.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"

// The launched shell of the home tests and what they read of it: the home screen, the
// requests the sandbox heard, the cart badge and the alert on top.
class HomeShellTest : public ShellTest {
protected:
    LanQiLimitBuyViewController *home() const {
        return dynamic_cast<LanQiLimitBuyViewController *>(tab(0)->viewControllers().value(0));
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    int badge() const { return tabs()->m_badgeView()->badgeValue(); }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static QByteArray envelope(const QJsonValue &data, const QString &message = {}) {
        return QJsonDocument(
                   QJsonObject{
                       {"result", "1"}, {"error", ""}, {"message", message}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }
};
