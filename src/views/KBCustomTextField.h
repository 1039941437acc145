#pragma once

#include "ui/TextField.h"

class KBCustomTextField;

// Told when a KBCustomTextField takes or gives up the keyboard.
class KBCustomTextFieldDelegate {
public:
    virtual ~KBCustomTextFieldDelegate() = default;
    virtual void keyboardShow(KBCustomTextField *) {}
    virtual void keyboardHide(KBCustomTextField *) {}
};

// A text field that hands its keyboard changes to kbDelegate. Without one it would decorate the
// system number pad's keys; a desktop has no on-screen keyboard, so no key view is ever found and
// the decoration does nothing.
class KBCustomTextField : public TextField {
    Q_OBJECT
public:
    explicit KBCustomTextField(QWidget *parent = nullptr);

    void setKbDelegate(KBCustomTextFieldDelegate *delegate) { m_kbDelegate = delegate; }
    KBCustomTextFieldDelegate *kbDelegate() const { return m_kbDelegate.get(); }

    // The base's answer; the hand-over follows when the field really took or gave up the
    // keyboard (a tap takes the same road).
    bool becomeFirstResponder();
    bool resignFirstResponder();

    // The keyboard's key view of that name, or none (always none here).
    QWidget *findKeyView(const QString &name) const;
    void modifyKeyView(const QString &name, const QString &display, const QString &represent,
                       const QString &interaction);
    QWidget *addCustomButton(const QString &name, const QString &title, QObject *target, const char *action);
    void delCustomButton(const QString &name);

private:
    void keyboardShown();
    void keyboardHidden();

    WeakDelegate<KBCustomTextFieldDelegate> m_kbDelegate;
};
