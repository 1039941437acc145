/*
 * Declares the login-form screen. The table asks it for two sections, two rows in the first and
 * one in the second, each 50 points tall. Its pointer members are QPointers, so they read null
 * once their widgets are destroyed. The bar button and text-field handlers are empty bodies.
 */
#pragma once

#include <QPointer>
#include <QString>

#include "shell/BaseViewController.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "views/Controls.h"

// A microblog login form: account and password in one section, "bind after login" with a
// switch in the other. Nothing reads what is typed.
class Microblogging : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit Microblogging(QWidget *parent = nullptr);

    // The title is read once, in viewDidLoad.
    QString mlableTitle() const { return m_mlableTitle; }
    void setMlableTitle(const QString &title) { m_mlableTitle = title; }
    TableView *mtableMicroblogging() const { return m_mtableMicroblogging; }
    Label *mlabelFirst() const { return m_mlabelFirst; }
    TextField *mtextfieldFirst() const { return m_mtextfieldFirst; }
    Label *mlabelSecond() const { return m_mlabelSecond; }
    TextField *mtextfieldSecond() const { return m_mtextfieldSecond; }
    Label *mlabelLast() const { return m_mlabelLast; }
    LQCustomSwitch *mswitch() const { return m_mswitch; }

    void createrightbutton();
    void clickbutton() {}
    void textFieldDidBeginEditing(TextField *) {}
    void clicktextfield() {}

    int numberOfSectionsInTableView(TableView *) override { return 2; }
    // Section 0 holds the account and password rows; section 1 holds the bind switch.
    int numberOfRowsInSection(TableView *, int section) override { return section == 0 ? 2 : 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *, int section) override;
    // The cell layout centres its 30- and 35-point controls against this 50-point height.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 50; }

protected:
    void viewDidLoad() override;

private:
    QString m_mlableTitle;
    QPointer<TableView> m_mtableMicroblogging;
    QPointer<Label> m_mlabelFirst;
    QPointer<TextField> m_mtextfieldFirst;
    QPointer<Label> m_mlabelSecond;
    QPointer<TextField> m_mtextfieldSecond;
    QPointer<Label> m_mlabelLast;
    QPointer<LQCustomSwitch> m_mswitch;
};
