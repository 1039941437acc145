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

// The login container's stand-in: a test (or a person) completes or cancels it.
class PlaceholderLoginViewController : public PlaceholderViewController, public LoginGateScreen {
    Q_OBJECT
public:
    using PlaceholderViewController::PlaceholderViewController;

    void setCurrentLoginAndRegistType(bool login) override { m_isLogin = login; }
    void setControllerFromSource(int source) override { m_resume.source = source; }
    void setTarget(const GateAction &resume) override { m_resume.resume = resume; }
    void setFromController(ViewController *from, ViewController *to) override;

    bool isLoginPage() const { return m_isLogin; }
    int controllerFromSource() const { return m_resume.source; }

    // Marks the user logged in (in memory) and reports success.
    void completeLogin(const QString &account = QStringLiteral("placeholder"));
    // The back step: closes without resuming.
    void cancel();

    // The login screen last opened by the gate (tests).
    static PlaceholderLoginViewController *lastOpened();

protected:
    void viewDidLoad() override;

private:
    bool m_isLogin = true;
    LoginResume m_resume;
};

namespace PlaceholderScreens {
// The stand-in of a class name: the login container, a search panel or a plain placeholder.
ViewController *make(const QString &className, const QVariantMap &values);
}  // namespace PlaceholderScreens
