#pragma once

#include <QPointer>
#include <QVariantMap>

#include "shell/BaseViewController.h"
#include "shell/LoginGate.h"
#include "shell/ScreenRegistry.h"

class Label;
class LanqiBaseAction;

// Stand-ins for the screens that later work builds: each carries its class name, its real
// title and the values it was opened with, and shows them.
class PlaceholderViewController : public BaseViewController {
    Q_OBJECT
public:
    PlaceholderViewController(const QString &className, const QVariantMap &values,
                              QWidget *parent = nullptr);

    QString className() const { return m_className; }
    QVariantMap values() const { return m_values; }
    // The title the real screen shows.
    static QString titleFor(const QString &className, const QVariantMap &values);

protected:
    void viewDidLoad() override;
    Label *m_body = nullptr;

private:
    QString m_className;
    QVariantMap m_values;
};

// A side-panel search screen stand-in.
class PlaceholderSearchPanel : public PlaceholderViewController, public SearchPanelScreen {
    Q_OBJECT
public:
    using PlaceholderViewController::PlaceholderViewController;
    void setParentController(ViewController *root) override { m_parent = root; }
    ViewController *parentController() const { return m_parent; }

private:
    QPointer<ViewController> m_parent;
};

// Today's deals as far as the shell goes: it loads the home deals once it first appears and
// lists their names.
class HomePlaceholderViewController : public PlaceholderViewController, public TableReloadScreen {
    Q_OBJECT
public:
    using PlaceholderViewController::PlaceholderViewController;
    ~HomePlaceholderViewController() override;

    void requestHomeDeals();
    void reloadTableWithoutRequest() override;
    int reloadCount() const { return m_reloads; }
    QStringList dealNames() const { return m_names; }

protected:
    void viewDidAppear(bool animated) override;

private:
    void showDeals(const QJsonValue &data);

    QPointer<LanqiBaseAction> m_request;
    QStringList m_names;
    int m_reloads = 0;
    bool m_requested = false;
};

namespace PlaceholderScreens {
// The stand-in of a class name: a search panel, the home screen or a plain placeholder.
ViewController *make(const QString &className, const QVariantMap &values);
}  // namespace PlaceholderScreens
