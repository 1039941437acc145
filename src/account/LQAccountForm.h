#pragma once

#include <QPointer>
#include <QStringList>
#include <optional>

#include "account/LQAccountFormViews.h"
#include "shell/BaseViewController.h"
#include "shell/LoginGate.h"
#include "ui/Button.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class Button;
class LQLableAndTextFieldCell;
class LQLoginEmailView;

// What the opener of the login container hands over; both children keep a copy.
struct LoginHandOver {
    int source = 0;
    GateAction resume;
    QPointer<ViewController> from;
    QPointer<ViewController> to;
};

// The steps the login screens share: checks, enciphering, leaving the container and resuming.
namespace AccountLoginRoad {
// The first failed login rule's message, none when all pass (account at most 50, password 4-12,
// both trimmed).
std::optional<QString> checkLogin(const QString &account, const QString &password);
// The six registration rules in order (user name, "TY_"/"ty_", e-mail, password).
std::optional<QString> checkRegister(const QString &mail, const QString &name, const QString &password);
// Completions of an edited text: the domains that contain the text from its first "@" (a
// suffix holding "@@" counts as "@"); none when the text has no "@".
std::optional<QStringList> completions(const QString &text, QString *keyWord);
// The credential as the server takes it; none when the cipher fails (nothing may be sent then).
std::optional<QString> encipher(const QString &plain);
// "IgnoreViewAppearOnce" when the system is newer than 4.9.
void postIgnoreAppearOnce();
void clearMallFreshen();
// Closes the container by how it was opened: 0 the tab bar controller dismisses what it
// presents, 1 the stack holding it pops, 2 its modal presentation is dismissed.
void leave(ViewController *screen, int source);
// 0.8 s later: the waiting screen pushed on from's stack (nothing without from), else the
// resume run once while its target lives. The hand-over is emptied.
void resume(LoginHandOver &handOver);
}  // namespace AccountLoginRoad

// One input row of a form.
struct AccountFormRow {
    AccountFormRow(QString title_, QString placeholder_, KeyboardType keyboard_ = KeyboardType::Default,
                   ReturnKeyType returnKey_ = ReturnKeyType::Default, bool secure_ = false,
                   bool showPasswordToggle_ = false, std::optional<QRectF> fieldFrame_ = std::nullopt)
        : title(std::move(title_)),
          placeholder(std::move(placeholder_)),
          keyboard(keyboard_),
          returnKey(returnKey_),
          secure(secure_),
          showPasswordToggle(showPasswordToggle_),
          fieldFrame(fieldFrame_) {}
    QString title;
    QString placeholder;
    KeyboardType keyboard = KeyboardType::Default;
    ReturnKeyType returnKey = ReturnKeyType::Default;
    bool secure = false;
    bool showPasswordToggle = false;
    std::optional<QRectF> fieldFrame;
};

// The account forms' common body: a grouped table of input rows, the e-mail drop-down under
// row 0, the show-password toggle, the tap that ends editing, the keyboard moves and Return.
class LQAccountFormViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public TextFieldDelegate,
                                    public GestureRecognizerDelegate {
    Q_OBJECT
public:
    explicit LQAccountFormViewController(QWidget *parent = nullptr);
    ~LQAccountFormViewController() override;

    TableView *formTableView() const { return m_tableView; }
    // The field of a row in view, null when there is none.
    TextField *fieldAt(int row) const;
    LQLableAndTextFieldCell *rowCell(int row) const;
    LQLoginEmailView *loginEmailView() const { return m_loginEmailView; }
    Button *showPasswdButton() const { return m_showPasswdButton; }
    TapGestureRecognizer *tapRecognizer() const { return m_tap; }

    void endEditingAll();
    void hideEmailView();
    // The drop-down for these candidates, placed at (10, y) and shown.
    void setRefurbishEmailView(const QStringList &mailArray, const QString &keyWord);
    void createLoginEmailViewIfNo(const QRectF &frame, const QStringList &mailArray, const QString &keyWord);
    // A chosen completion goes into row 0.
    virtual void refurbishTableViewText(const QString &text);
    void showPasswdButtonEvent();
    void tapGestureEvent();

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView *, int) override { return int(rows().size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    // TextFieldDelegate
    bool textFieldShouldChangeCharactersInRange(TextField *field, int location, int length,
                                                const QString &replacement) override;
    bool textFieldShouldReturn(TextField *field) override;
    // GestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) override;

protected:
    virtual QList<AccountFormRow> rows() const = 0;
    virtual qreal emailViewTop() const { return 69; }
    virtual QString pageName() const = 0;
    // The phone's width: the view is not laid out yet when the table is built.
    static constexpr qreal kFormWidth = 320;
    enum class TablePlace { Initial, AboveKeyboard, KeyboardGone };
    // The table's frame when built, above a keyboard of that height, and after the keyboard.
    virtual QRectF tableFrame(TablePlace place, int keyboardHeight = 0) const = 0;

    // Builds the table with the footer, the tap recogniser and the keyboard observers.
    void buildForm(QWidget *footer, bool followKeyboard = true);
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Detaches and cancels a request of this screen.
    static void dropRequest(LanqiBaseAction *request);

    TableView *m_tableView = nullptr;

private:
    void keyboardWillShow(const QVariantMap &info);
    void keyboardWillHide();

    QPointer<LQLoginEmailView> m_loginEmailView;
    QPointer<Button> m_showPasswdButton;
    TapGestureRecognizer *m_tap = nullptr;
};
