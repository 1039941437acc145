/*
 * Holds the shared steps of the account screens together with a base form screen. AccountLoginRoad
 * checks login and registration input and returns the first error message or nothing. It also
 * offers e-mail domain completions, leaves a screen in one of three ways and replays a step that
 * waited on login. LQAccountFormViewController builds a grouped table from rows() and sets up a
 * tap recogniser plus, on request, keyboard observers that move the table between the frames
 * tableFrame gives. Each row's text field is tagged with its row index. That tag drives e-mail
 * completion (row 0 only), the move to the next field on return and the shared show-password
 * button.
 */
#include "account/LQAccountForm.h"

#include <QCoreApplication>

#include "account/LQAccountFormViews.h"
#include "api/requests/account/AccountRequests.h"
#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/LQGlobal.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "ui/ViewAnimation.h"
#include "views/LQLableAndTextFieldCell.h"

// ---- AccountLoginRoad

namespace AccountLoginRoad {

// Both values are stripped of whitespace and newlines first. The first failing check's message is
// returned, so an empty name hides any password problem; lengths are counted in QString units.
std::optional<QString> checkLogin(const QString &account, const QString &password) {
    const QString name = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(account);
    const QString secret = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(password);
    if (name.isEmpty()) return QStringLiteral("请您输入用户名.");
    if (name.size() > 50) return QStringLiteral("请您输入长度50以下的用户名.");
    if (secret.isEmpty()) return QStringLiteral("请您输入密码.");
    if (secret.size() < 4 || secret.size() > 12) return QStringLiteral("密码长度需为4-12位.");
    return std::nullopt;
}

// The checks run in order: name, name length, prefix, e-mail, then password. For example, "TY_abc"
// passes the 4–12 length check and is then refused for its prefix.
std::optional<QString> checkRegister(const QString &mail, const QString &name, const QString &password) {
    const QString email = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(mail);
    const QString user = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(name);
    const QString secret = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(password);
    if (user.isEmpty()) return QStringLiteral("请输入用户名");
    if (user.size() < 4 || user.size() > 12) return QStringLiteral("用户名长度需为4-12位");
    // Only these two spellings are refused; "Ty_abc" passes.
    if (user.startsWith(QLatin1String("TY_")) || user.startsWith(QLatin1String("ty_")))
        return QStringLiteral("用户名不可以TY_或ty_开头");
    if (!YKStringUtility::isEmail(email)) return QStringLiteral("您的邮箱输入有误，请输入合法的邮箱");
    if (secret.isEmpty()) return QStringLiteral("请您输入密码");
    if (secret.size() < 4 || secret.size() > 12) return QStringLiteral("密码长度需为4-12位");
    return std::nullopt;
}

// Returns null when the text has no "@". Otherwise it returns every configured domain containing
// the part from "@" on, possibly none. For example, "tom@q" sets keyWord to "tom" and matches the
// domains containing "@q".
std::optional<QStringList> completions(const QString &text, QString *keyWord) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0) return std::nullopt;
    if (keyWord) *keyWord = text.left(at);
    QString suffix = text.mid(at);
    // A doubled "@" anywhere shrinks the suffix to "@", which then matches every domain that
    // contains "@".
    if (suffix.contains(QLatin1String("@@"))) suffix = QStringLiteral("@");
    QStringList found;
    for (const QString &domain : LQGlobal::sharedGlobal().emailArray())
        if (domain.contains(suffix)) found << domain;
    return found;
}

std::optional<QString> encipher(const QString &plain) { return LanqiCredentials::encipher(plain); }

// Posts "IgnoreViewAppearOnce" only when systemVersionAbove49 holds.
void postIgnoreAppearOnce() {
    if (VedUrEroVuzoziva::systemVersionAbove49()) NotificationCenter::defaultCenter().post("IgnoreViewAppearOnce");
}

// Resets "malldatafreshen" to 0 and writes the defaults out at once.
void clearMallFreshen() {
    UserDefaults::standard().setValue("malldatafreshen", 0);
    UserDefaults::standard().synchronize();
}

// Source 0 dismisses the modal on the application's root screen, 1 pops the navigation stack, and
// 2 dismisses the navigation controller when something presented it, or else the screen itself.
// Any other value does nothing.
void leave(ViewController *screen, int source) {
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    switch (source) {
    case 0:
        if (auto *app = VedUrEroVuzoziva::shared(); app && app->mviewController())
            app->mviewController()->dismissModal(true);
        break;
    case 1:
        if (nav) nav->popViewController(true);
        break;
    case 2:
        if (nav && nav->presentingViewController())
            nav->dismissModal(true);
        else if (screen)
            screen->dismissModal(true);
        break;
    default:
        break;
    }
}

// The exchanges empty handOver, so a second call finds nothing to do. When a target screen is set,
// it is pushed from the source screen's navigation stack after 0.8 s and the pending action is not
// run.
void resume(LoginHandOver &handOver) {
    // The container goes away with its presentation; the wait hangs on the application and
    // holds the screens weakly.
    GateAction pending = std::exchange(handOver.resume, GateAction{});
    QPointer<ViewController> from = std::exchange(handOver.from, nullptr);
    QPointer<ViewController> to = std::exchange(handOver.to, nullptr);
    if (to) {
        performAfterDelay(0.8, QCoreApplication::instance(), [from, to] {
            // Both screens are checked again because either may be destroyed during the delay.
            if (to && from && from->navigationController()) from->navigationController()->pushViewController(to, true);
        });
        return;
    }
    if (!pending.isRunnable()) return;
    // Runs the waiting action once after the same 0.8 s delay.
    performAfterDelay(0.8, QCoreApplication::instance(), [pending]() mutable { pending.runOnce(); });
}

}  // namespace AccountLoginRoad

// ---- LQAccountFormViewController

LQAccountFormViewController::LQAccountFormViewController(QWidget *parent) : BaseViewController(parent) {}

LQAccountFormViewController::~LQAccountFormViewController() = default;

// Must run before the table callbacks are used: until then m_tableView is null, and rowCell,
// fieldAt and the keyboard handlers do nothing.
void LQAccountFormViewController::buildForm(QWidget *footer, bool followKeyboard) {
    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("formTableView"));
    View::setFrame(m_tableView, tableFrame(TablePlace::Initial));
    m_tableView->setSeparatorColor(QColor(238, 238, 238));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setBackgroundColor(QColor(255, 255, 255));
    m_tableView->setAllowsSelection(false);
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    if (footer) m_tableView->setTableFooterView(footer);
    m_tableView->show();

    // A tap outside the controls ends all editing and hides the e-mail list;
    // gestureRecognizerShouldReceiveTouch decides which taps count.
    m_tap = new TapGestureRecognizer(this, [this](GestureRecognizer *) { tapGestureEvent(); });
    m_tap->setDelegate(this);

    // Without followKeyboard the table keeps the initial frame for good.
    if (followKeyboard) {
        NotificationCenter::defaultCenter().addObserver(
            this, Keyboard::WillShowNotification, [this](const Notification &n) { keyboardWillShow(n.userInfo); });
        NotificationCenter::defaultCenter().addObserver(this, Keyboard::WillHideNotification, [this](const Notification &n) {
            // A hide notice reporting no keyboard height leaves the table where it is.
            if (Keyboard::heightIn(n.userInfo) > 0) keyboardWillHide();
        });
    }
}

void LQAccountFormViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(pageName());
}

void LQAccountFormViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(pageName());
}

// The delegate is cleared before cancelling, so the request no longer reports back to this screen.
void LQAccountFormViewController::dropRequest(LanqiBaseAction *request) {
    if (!request) return;
    request->setBaseActionDelegate(nullptr);
    request->cancelRequest();
}

TableViewCell *LQAccountFormViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Every row shares one identifier, so a cell dequeued here may have served another row before.
    const QString identifier = QStringLiteral("loginTableViewCell");
    auto *cell = qobject_cast<LQLableAndTextFieldCell *>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new LQLableAndTextFieldCell(identifier);
    const QList<AccountFormRow> all = rows();
    // A row outside rows() gets the cell back unconfigured.
    if (indexPath.row < 0 || indexPath.row >= all.size()) return cell;
    const AccountFormRow &row = all.at(indexPath.row);
    TextField *field = cell->contentTextField();
    // A row handed to another place starts empty: no text moves between fields.
    if (View::tag(field) != indexPath.row) field->setText(QString());
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->titleLable()->setText(row.title);
    field->setPlaceholderText(row.placeholder);
    field->setKeyboardType(row.keyboard);
    field->setReturnKeyType(row.returnKey);
    field->setSecureTextEntry(row.secure);
    // The tag is set only after the comparison above, so the next reuse compares against this row.
    View::setTag(field, indexPath.row);
    field->setObjectName(QStringLiteral("field%1").arg(indexPath.row));
    field->setDelegate(this);
    cell->setContentFieldFrame(row.fieldFrame);
    // One toggle button is created lazily and moved into whichever cell asks for it; a second
    // toggle row would take it from the first.
    if (row.showPasswordToggle) {
        if (!m_showPasswdButton) {
            m_showPasswdButton = new Button(Button::Type::Custom);
            m_showPasswdButton->setObjectName(QStringLiteral("showPasswdButton"));
            m_showPasswdButton->setBackgroundColor(QColor(240, 240, 240));
            m_showPasswdButton->setTitle(QStringLiteral("显示密码"));
            m_showPasswdButton->titleLabel()->setFont(Fonts::system(12));
            m_showPasswdButton->setTitleColor(QColor(203, 203, 203));
            m_showPasswdButton->setTitleColor(QColor(0, 0, 0), ControlState::Selected);
            m_showPasswdButton->setSelected(false);
            m_showPasswdButton->addTarget(this, ControlEvent::TouchUpInside,
                                          [this](Control *, const TouchEvent &) { showPasswdButtonEvent(); });
        }
        m_showPasswdButton->setParent(cell->contentView());
        View::setFrame(m_showPasswdButton, QRectF(230, 10, 60, 24));
        m_showPasswdButton->show();
        // Selected means the password is shown, so secure entry is off while the button is
        // selected.
        field->setSecureTextEntry(!m_showPasswdButton->isSelected());
    }
    return cell;
}

// Null when no table is built yet or when the table returns no cell for that row.
LQLableAndTextFieldCell *LQAccountFormViewController::rowCell(int row) const {
    if (!m_tableView) return nullptr;
    return qobject_cast<LQLableAndTextFieldCell *>(m_tableView->cellForRowAtIndexPath(IndexPath{0, row}));
}

TextField *LQAccountFormViewController::fieldAt(int row) const {
    LQLableAndTextFieldCell *cell = rowCell(row);
    return cell ? cell->contentTextField() : nullptr;
}

// Rows whose cell the table doesn't return are skipped.
void LQAccountFormViewController::endEditingAll() {
    for (int row = 0; row < int(rows().size()); ++row)
        if (TextField *field = fieldAt(row)) field->resignFirstResponder();
}

void LQAccountFormViewController::hideEmailView() {
    if (m_loginEmailView) m_loginEmailView->hide();
}

void LQAccountFormViewController::setRefurbishEmailView(const QStringList &mailArray, const QString &keyWord) {
    // One suggestion gives a height of 50, three give 150, and four or more are capped at 160; an
    // empty list gives 0.
    const qreal height = mailArray.size() > 3 ? 160 : 50 * mailArray.size();
    const QRectF frame(10, emailViewTop(), 300, height);
    if (m_loginEmailView) {
        m_loginEmailView->show();
        View::setFrame(m_loginEmailView, frame);
        m_loginEmailView->setEmailArray(mailArray, keyWord);
    } else {
        createLoginEmailViewIfNo(frame, mailArray, keyWord);
    }
    // Raised so the list sits above the table that was built before it.
    m_loginEmailView->raise();
}

void LQAccountFormViewController::createLoginEmailViewIfNo(const QRectF &frame, const QStringList &mailArray,
                                                           const QString &keyWord) {
    if (m_loginEmailView) return;
    m_loginEmailView = new LQLoginEmailView(frame, mailArray, keyWord, this);
    View::setBorder(m_loginEmailView, 1, QColor(238, 238, 238));
    View::setBackgroundColor(m_loginEmailView, QColor(255, 255, 255));
    // Picking a suggestion writes it into row 0 and hides the list.
    m_loginEmailView->setTargetAndAction(this, [this](const QString &text) { refurbishTableViewText(text); });
    m_loginEmailView->show();
    m_loginEmailView->raise();
}

void LQAccountFormViewController::refurbishTableViewText(const QString &text) {
    if (TextField *field = fieldAt(0)) field->setText(text);
    hideEmailView();
}

// Each toggle row's secure flag takes the button's current selected state before the flip. For
// example, unselected (hidden) sets secure to false, showing the text, and the button then becomes
// selected.
void LQAccountFormViewController::showPasswdButtonEvent() {
    if (!m_showPasswdButton) return;
    for (int row = 0; row < int(rows().size()); ++row) {
        if (!rows().at(row).showPasswordToggle) continue;
        if (TextField *field = fieldAt(row)) {
            field->resignFirstResponder();
            field->setSecureTextEntry(m_showPasswdButton->isSelected());
        }
    }
    m_showPasswdButton->setSelected(!m_showPasswdButton->isSelected());
}

void LQAccountFormViewController::tapGestureEvent() {
    endEditingAll();
    hideEmailView();
}

bool LQAccountFormViewController::textFieldShouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                         const QString &replacement) {
    // Completion only while the account or e-mail field is edited: never from a password or a
    // captcha.
    if (View::tag(field) != 0) {
        hideEmailView();
        return true;
    }
    // Builds the text as it will look after the edit on a copy. For example, "tom@" plus "q" at
    // location 4 gives "tom@q". Returning true lets the field apply the edit itself.
    const QString text = field->text().replace(location, length, replacement);
    QString keyWord;
    const auto found = AccountLoginRoad::completions(text, &keyWord);
    if (!found) {
        hideEmailView();
        return true;
    }
    setRefurbishEmailView(*found, keyWord);
    return true;
}

bool LQAccountFormViewController::textFieldShouldReturn(TextField *field) {
    const int row = View::tag(field);
    // Return moves to the next row's field when its cell is available; on the last row it only
    // closes the keyboard.
    if (row + 1 < int(rows().size())) {
        if (TextField *next = fieldAt(row + 1)) next->becomeFirstResponder();
    } else {
        field->resignFirstResponder();
    }
    return true;
}

bool LQAccountFormViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) {
    // Walks from the touched view up to this screen. Touches on the visible e-mail list or on any
    // control or field are refused, so the form's tap doesn't also take them.
    for (QWidget *view = touchedView; view; view = view->parentWidget()) {
        if (view == this) break;
        if (m_loginEmailView && view == m_loginEmailView && m_loginEmailView->isVisible()) return false;
        // A field keeps its tap too: here the tap reaches the field and the recogniser alike.
        if (qobject_cast<Control *>(view) || qobject_cast<TextField *>(view)) return false;
    }
    return true;
}

void LQAccountFormViewController::keyboardWillShow(const QVariantMap &info) {
    // No keyboard that covers anything (a desktop's): the form stays where it is.
    const int height = Keyboard::heightIn(info);
    if (height <= 0 || !m_tableView) return;
    // The frame above a keyboard of this height comes from tableFrame. The move in takes 0.4 s,
    // while the move back when the keyboard hides takes 0.2 s.
    const QRectF frame = tableFrame(TablePlace::AboveKeyboard, height);
    ViewAnimation::animate(0.4, [this, frame](ViewAnimation::Changes &c) { c.setFrame(m_tableView, frame); });
}

void LQAccountFormViewController::keyboardWillHide() {
    if (!m_tableView) return;
    const QRectF frame = tableFrame(TablePlace::KeyboardGone);
    ViewAnimation::animate(0.2, [this, frame](ViewAnimation::Changes &c) { c.setFrame(m_tableView, frame); });
}
