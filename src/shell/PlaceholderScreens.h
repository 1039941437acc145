#pragma once

#include <QPointer>
#include <QVariantMap>

#include "shell/BaseViewController.h"
#include "shell/LoginGate.h"
#include "shell/ScreenRegistry.h"

class Label;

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

namespace PlaceholderScreens {
// The stand-in of a class name: a search panel or a plain placeholder.
ViewController *make(const QString &className, const QVariantMap &values);
}  // namespace PlaceholderScreens
