#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "api/LanqiBaseAction.h"
#include "ui/TableView.h"

class Button;
class Label;

// One completion row: the key word followed by a mail domain.
class LQLoginEmailTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQLoginEmailTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *loginEmailLable() const { return m_loginEmailLable; }

private:
    Label *m_loginEmailLable;
};

// The e-mail completion drop-down: a plain table of "key word + domain" rows. Placement,
// border and hiding belong to the form that shows it.
class LQLoginEmailView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using Action = std::function<void(const QString &completion)>;

    LQLoginEmailView(const QRectF &frame, const QStringList &data, const QString &keyWord,
                     QWidget *parent = nullptr);

    QString keyWord() const { return m_keyWord; }
    QStringList emailArray() const { return m_emailArray; }
    TableView *emailTablewView() const { return m_emailTablewView; }
    // Replaces both, fits the table to the view and reloads it.
    void setEmailArray(const QStringList &domains, const QString &keyWord);
    // A chosen row goes to action while target lives.
    void setTargetAndAction(QObject *target, Action action);

    int numberOfRowsInSection(TableView *, int) override { return int(m_emailArray.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 50; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_keyWord;
    QStringList m_emailArray;
    TableView *m_emailTablewView;
    QPointer<QObject> m_target;
    Action m_action;
};

class LQArrangeViewDelegate {
public:
    virtual ~LQArrangeViewDelegate() = default;
    // 0 Sina Weibo, 1 QQ, 2 Renren, 3 Alipay.
    virtual void loginUseOtherAccountEvent(int index) = 0;
};

// The partner-login row: a caption over four buttons in two rows of two.
class LQArrangeView : public QWidget {
    Q_OBJECT
public:
    explicit LQArrangeView(const QRectF &frame, QWidget *parent = nullptr);

    // Not held: a delegate that has gone gets nothing.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate.object(); }
    QStringList dataArray() const { return m_dataArray; }
    int arraylength() const { return int(m_dataArray.size() / 2); }
    int row() const { return int(m_dataArray.size() / 4); }
    Label *headTitleLabel() const { return m_headTitleLabel; }
    Button *buttonAt(int index) const { return m_buttons.value(index); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_dataArray;
    Label *m_headTitleLabel;
    QList<Button *> m_buttons;
    LQWeakDelegate m_delegate;
};

class LQLoginFootViewDelegate {
public:
    virtual ~LQLoginFootViewDelegate() = default;
    virtual void pushLoginButtonPage() = 0;
    virtual void pushForgetPasswdPage() = 0;
};

// The login form's footer: the forgotten-password button, the login button and the partner row.
class LQLoginFootView : public QWidget {
    Q_OBJECT
public:
    explicit LQLoginFootView(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    Button *loginButton() const { return m_loginButton; }
    Button *forgetPasswdButton() const { return m_forgetPasswdButton; }
    LQArrangeView *arrangeView() const { return m_arrangeView; }

private:
    Button *m_forgetPasswdButton = nullptr;
    Button *m_loginButton = nullptr;
    LQArrangeView *m_arrangeView = nullptr;
    LQWeakDelegate m_delegate;
};

// A 320 x 80 footer holding one wide red button at (10, 15, 300, 44), as the registration,
// reset and bind forms have it.
QWidget *accountFormButtonFooter(const QString &title, Button **button);
