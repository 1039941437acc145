/*
 * Turns the base field's editing start and end into keyboard show and hide reports to the weak
 * kbDelegate. With no delegate it falls back to adjusting a named key view, and because
 * findKeyView always returns null, every key-view helper ends without effect.
 */
#include "views/KBCustomTextField.h"

KBCustomTextField::KBCustomTextField(QWidget *parent) : TextField(parent) {
    // Tying the hand-over to the editing signals means both explicit responder calls and taps
    // report, and only when editing really starts or ends.
    connect(this, &TextField::editingDidBegin, this, &KBCustomTextField::keyboardShown);
    connect(this, &TextField::editingDidEnd, this, &KBCustomTextField::keyboardHidden);
}

bool KBCustomTextField::becomeFirstResponder() { return TextField::becomeFirstResponder(); }

bool KBCustomTextField::resignFirstResponder() { return TextField::resignFirstResponder(); }

void KBCustomTextField::keyboardShown() {
    if (auto *delegate = m_kbDelegate.get())
        delegate->keyboardShow(this);
    else
        modifyKeyView(QStringLiteral("NumberPad-Empty"), QStringLiteral("."), QStringLiteral("."),
                      QStringLiteral("String"));
}

void KBCustomTextField::keyboardHidden() {
    if (auto *delegate = m_kbDelegate.get())
        delegate->keyboardHide(this);
    else
        modifyKeyView(QStringLiteral("NumberPad-Empty"), QString(), QString(), QStringLiteral("None"));
}

QWidget *KBCustomTextField::findKeyView(const QString &) const { return nullptr; }

void KBCustomTextField::modifyKeyView(const QString &name, const QString &, const QString &, const QString &) {
    if (QWidget *key = findKeyView(name)) key->update();
}

QWidget *KBCustomTextField::addCustomButton(const QString &name, const QString &, QObject *, const char *) {
    return findKeyView(name);
}

void KBCustomTextField::delCustomButton(const QString &) {}
