#pragma once

#include "ui/AlertView.h"

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet *, int buttonIndex) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet *, int buttonIndex) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet *, int buttonIndex) {}
};

// The sheet of buttons that rises from the bottom: the destructive button first (index 0 when
// there is one), then the other buttons, the cancel button last. Deletes itself once dismissed.
class ActionSheet : public ButtonOverlay {
    Q_OBJECT
public:
    ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                const QString &destructiveButtonTitle, const QStringList &otherButtonTitles);

    QString title() const { return m_title; }
    ActionSheetDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ActionSheetDelegate *delegate) { m_delegate = delegate; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int firstOtherButtonIndex() const;

    // Shows the sheet over the window that holds view (over view itself when it has none).
    void showInView(QWidget *view);

    static QList<ActionSheet *> visibleSheets();
    static ActionSheet *topSheet();

protected:
    void layoutPanel() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

private:
    QString m_title;
    WeakDelegate<ActionSheetDelegate> m_delegate;
    int m_destructiveIndex = -1;
};
