/*
 * Builds the account row shown at the head of a table and relays its button taps. The constructor
 * picks one of two layouts from the login flag. Each layout places fixed-frame images, labels and
 * buttons in the content view. Every button's tap lambda calls a *Clicked method, which passes the
 * cell on only if the stored delegate resolves to an LQLoginInfoCellDelegate; otherwise the tap is
 * dropped silently.
 */
#include "account/LQLoginInfoCell.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringUtility.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

// Shared label recipe: left-aligned text, transparent background and a system font whose size
// defaults to 14 (the upgrade hint asks for 13). Callers restyle after it returns, as the guest
// name label does when it switches to bold and centred.
Label *infoLabel(QWidget *parent, const QRectF &frame, const QString &text, qreal points = 14) {
    auto *label = new Label(text, parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::system(points));
    label->setTextAlignment(TextAlignment::Left);
    label->setBackgroundColor(Color::clear());
    return label;
}

}  // namespace

LQLoginInfoCell::LQLoginInfoCell(Style style, const QString &reuseIdentifier, bool login,
                                 const LQ_UserAccountInfoData &info, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent), m_islogin(login) {
    // Only the chosen layout creates widgets; the members of the other layout stay null. A guest
    // cell therefore returns null from logoutButton() and the label getters, and a logged-in cell
    // returns null from loginButton() and registerButton().
    if (login)
        layoutLoggedIn(info);
    else
        layoutGuest();
}

// Both layouts use this for their 45×28 buttons: a custom button in the content view with a bold
// 14-point black title and a normal/highlighted background pair. The caller sets the object name
// and the tap target afterwards.
Button *LQLoginInfoCell::smallButton(const QString &title, const QRectF &frame) {
    auto *button = new Button(Button::Type::Custom, contentView());
    View::setFrame(button, frame);
    button->setTitle(title);
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->setTitleColor(Color::black());
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("public_nav_liftBtn_smallNormal")));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("public_nav_liftBtn_smallSelected")),
                               ControlState::Highlighted);
    return button;
}

void LQLoginInfoCell::layoutLoggedIn(const LQ_UserAccountInfoData &info) {
    QWidget *content = contentView();
    m_loginImageView = new ImageView(content);
    View::setFrame(m_loginImageView, QRectF(10, 10, 64, 64));
    m_loginImageView->setBackgroundColor(Color::clear());
    // An empty avatar address leaves the 64×64 view blank instead of starting an image request.
    if (!info.avatar().isEmpty()) LQNetworking::setImageWithURLString(m_loginImageView, info.avatar());
    m_userNameLable = infoLabel(content, QRectF(78, 12, 200, 15), info.nickname());
    m_moneyLable = infoLabel(content, QRectF(78, 30, 180, 15), QStringLiteral("余额:%1元").arg(info.balance()));
    m_privilege = infoLabel(content, QRectF(78, 48, 80, 15), info.privilegeGroupName());
    m_privilege->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#ec145b")));
    // The UID label is placed from the level label's frame: x 78 plus width 80 plus a 20-point gap
    // puts it at x 178, on the same row at y 48.
    const QRectF level = View::frame(m_privilege);
    m_userUID = infoLabel(content, QRectF(level.x() + level.width() + 20, level.y(), 200, 15),
                          QStringLiteral("UID:%1").arg(info.uid()));
    m_privilegeDESC = infoLabel(content, QRectF(78, 66, 202, 15), info.upgrade_info(), 13);
    m_privilegeDESC->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#a5a5a5")));
    // The hint's tap area is its frame widened by 40 and made 24 high, starting 5 points above it.
    // For the hint at (78, 66, 202, 15) that gives (78, 61, 242, 24), which also covers the arrow
    // at x 280.
    const QRectF hint = View::frame(m_privilegeDESC);
    m_privilegeDESCBtn = new Button(Button::Type::Custom, content);
    m_privilegeDESCBtn->setObjectName(QStringLiteral("privilegeDESCBtn"));
    View::setFrame(m_privilegeDESCBtn, QRectF(hint.x(), hint.y() - 5, hint.width() + 40, 24));
    m_privilegeDESCBtn->addTarget(this, ControlEvent::TouchUpInside,
                                  [this](Control *, const TouchEvent &) { privilegeDESCBtnClicked(); });
    auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("com_garyArrowhead")), content);
    View::setFrame(arrow, QRectF(hint.x() + hint.width(), hint.y(), 8, 14));
    m_logoutButton = smallButton(QStringLiteral("退出"), QRectF(245, 10, 45, 28));
    m_logoutButton->setObjectName(QStringLiteral("logoutButton"));
    m_logoutButton->addTarget(this, ControlEvent::TouchUpInside,
                              [this](Control *, const TouchEvent &) { logoutButtonClicked(); });
    // The arrow was added after the tap button and lies inside its area; raising the button puts
    // it back on top, so a tap on the arrow still reaches privilegeDESCBtnClicked.
    m_privilegeDESCBtn->raise();
}

void LQLoginInfoCell::layoutGuest() {
    QWidget *content = contentView();
    m_loginImageView = new ImageView(Bundle::imageNamed(QStringLiteral("nologin")), content);
    View::setFrame(m_loginImageView, QRectF(10, 10, 27, 27));
    m_loginImageView->setBackgroundColor(Color::clear());
    m_userNameLable = infoLabel(content, QRectF(42, 10, 70, 30), QStringLiteral("尚未登录"));
    m_userNameLable->setFont(Fonts::boldSystem(14));
    m_userNameLable->setTextAlignment(TextAlignment::Center);
    m_registerButton = smallButton(QStringLiteral("注册"), QRectF(245, 10, 45, 28));
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_registerButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { registerButtonClicked(); });
    // Login sits at x 190, just left of register at x 245; both are 45 wide, which leaves a
    // 10-point gap between them.
    m_loginButton = smallButton(QStringLiteral("登录"), QRectF(190, 10, 45, 28));
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->addTarget(this, ControlEvent::TouchUpInside,
                             [this](Control *, const TouchEvent &) { loginButtonClicked(); });
}

void LQLoginInfoCell::registerButtonClicked() {
    if (auto *d = m_delegate.as<LQLoginInfoCellDelegate>()) d->registerButton(this);
}

void LQLoginInfoCell::loginButtonClicked() {
    if (auto *d = m_delegate.as<LQLoginInfoCellDelegate>()) d->loginButton(this);
}

void LQLoginInfoCell::logoutButtonClicked() {
    if (auto *d = m_delegate.as<LQLoginInfoCellDelegate>()) d->logoutButton(this);
}

void LQLoginInfoCell::privilegeDESCBtnClicked() {
    if (auto *d = m_delegate.as<LQLoginInfoCellDelegate>()) d->privilegeDESCBtn(this);
}
