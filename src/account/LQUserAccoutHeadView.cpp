/*
 * Builds the user-centre head widget and switches it between a guest arrangement and a logged-in
 * arrangement. The constructor makes only the avatar image view and the name label, which both
 * arrangements share. setSubViewForType creates each other part the first time its arrangement is
 * needed, and on later calls only re-frames, hides or shows it. setViewData fills the logged-in
 * parts from account data; parts not yet created are skipped, so it is meant to follow
 * setSubViewForType(true). The three button handlers pass each tap on to the delegate, if one
 * implementing the delegate interface is set.
 */
#include "account/LQUserAccoutHeadView.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/Money.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

// The name label starts with the logged-in font, bold 18; the guest branch of setSubViewForType
// later switches it to bold 14.
LQUserAccoutHeadView::LQUserAccoutHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accoutHeadView"));
    View::setFrame(this, frame);
    m_userImageView = new ImageView(this);
    m_userImageView->setObjectName(QStringLiteral("userImageView"));
    m_nameLabel = new Label(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextColor(Color::black());
    m_nameLabel->setFont(Fonts::boldSystem(18));
    m_nameLabel->setTextAlignment(TextAlignment::Left);
}

QString LQUserAccoutHeadView::badgeImageName(const QString &groupName) {
    // Built once on first call and keyed by the exact group name. value() returns an empty QString
    // for any other name, including an empty one, and setViewData takes that to mean "no badge".
    static const QHash<QString, QString> badges = {
        {QStringLiteral("普通会员"), QStringLiteral("putongmember")},
        {QStringLiteral("黄金会员"), QStringLiteral("huangjinmember")},
        {QStringLiteral("白金会员"), QStringLiteral("baijinmember")},
        {QStringLiteral("钻石会员"), QStringLiteral("zuanshimember")},
    };
    return badges.value(groupName);
}

// Shared builder for the two guest buttons. Every state gets the same background image, and the
// frame always sits at y 18 with the x the caller gives (194 and 256). The title is nudged up 2
// points, and the disabled title is white at alpha 153.
Button *LQUserAccoutHeadView::makeNavButton(const QString &title, qreal x) {
    auto *button = new Button(Button::Type::Custom, this);
    const QPixmap background = Bundle::imageNamed(QStringLiteral("NavButton"));
    for (unsigned state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled})
        button->setBackgroundImage(background, state);
    // A missing image leaves a null pixmap, so a fixed 50×30 size is used instead of the image's
    // point size.
    const QSizeF size = background.isNull() ? QSizeF(50, 30) : pointSize(background);
    View::setFrame(button, QRectF(QPointF(x, 18), size));
    button->setTitle(title);
    button->titleLabel()->setFont(Fonts::boldSystem(13));
    button->setTitleEdgeInsets(QMarginsF(0, -2, 0, 0));
    button->setTitleColor(QColor(255, 255, 255, 153), ControlState::Disabled);
    return button;
}

// Each branch first hides the other arrangement's parts, then resets the shared avatar and name
// label, then creates or shows its own parts. Calling it again with the same value reuses the
// existing parts, so no duplicates are made.
void LQUserAccoutHeadView::setSubViewForType(bool loggedIn) {
    if (loggedIn) {
        if (m_loginButton) m_loginButton->hide();
        if (m_registerButton) m_registerButton->hide();

        View::setFrame(m_userImageView, QRectF(15, 15, 90, 90));
        m_userImageView->setClipsToBounds(true);
        View::setCornerRadius(m_userImageView, 10);
        // Any image request still pending on the avatar is cancelled before the picture is
        // cleared; setViewData starts a new one for the current user.
        LQNetworking::cancelImageRequest(m_userImageView);
        // Clearing the picture and the name means the previous user's details stay blank until
        // setViewData runs.
        m_userImageView->setImage(QPixmap());

        View::setFrame(m_nameLabel, QRectF(116, 18, 160, 20));
        m_nameLabel->setFont(Fonts::boldSystem(18));
        m_nameLabel->setText(QString());

        // The frame, colour and font are set only when the label is created; later calls only show
        // it.
        if (!m_priceAndUidLabel) {
            m_priceAndUidLabel = new Label(this);
            m_priceAndUidLabel->setObjectName(QStringLiteral("priceAndUidLabel"));
            View::setFrame(m_priceAndUidLabel, QRectF(116, 42, 180, 15));
            m_priceAndUidLabel->setTextColor(Color::black());
            m_priceAndUidLabel->setFont(Fonts::system(12));
            m_priceAndUidLabel->setTextAlignment(TextAlignment::Left);
        }
        m_priceAndUidLabel->show();

        if (!m_userGradeButton) {
            m_userGradeButton = new Button(Button::Type::Custom, this);
            m_userGradeButton->setObjectName(QStringLiteral("userGradeButton"));
            View::setFrame(m_userGradeButton, QRectF(116, 63, 78, 18));
            m_userGradeButton->setBackgroundColor(Color::clear());
            // The lambda captures this. The button is a child of this view, so it never outlives
            // the view.
            m_userGradeButton->addTarget(this, ControlEvent::TouchUpInside,
                                         [this](Control *, const TouchEvent &) { userGradeButtonEvent(); });
        }
        m_userGradeButton->show();

        if (!m_inforMationLabel) {
            m_inforMationLabel = new Label(this);
            m_inforMationLabel->setObjectName(QStringLiteral("inforMationLabel"));
            View::setFrame(m_inforMationLabel, QRectF(116, 88, 200, 15));
            // White at alpha 192/255.
            m_inforMationLabel->setTextColor(Color::white(192.0 / 255));
            m_inforMationLabel->setFont(Fonts::system(12));
            m_inforMationLabel->setTextAlignment(TextAlignment::Left);
        }
        m_inforMationLabel->show();
        // Returns so that the guest layout below does not run.
        return;
    }

    if (m_priceAndUidLabel) m_priceAndUidLabel->hide();
    if (m_userGradeButton) m_userGradeButton->hide();
    if (m_inforMationLabel) m_inforMationLabel->hide();

    // The guest icon is a 30×30 square at x 25. Its corner radius is reset to 0 (the false
    // argument), undoing the radius of 10 set for the logged-in avatar.
    View::setFrame(m_userImageView, QRectF(25, 15, 30, 30));
    View::setCornerRadius(m_userImageView, 0, false);
    LQNetworking::cancelImageRequest(m_userImageView);
    m_userImageView->setImage(Bundle::imageNamed(QStringLiteral("nologin")));

    // On the buttons' centre line (22 put the text below it).
    View::setFrame(m_nameLabel, QRectF(65, 18, 100, 30));
    m_nameLabel->setFont(Fonts::boldSystem(14));
    m_nameLabel->setText(QStringLiteral("尚未登录"));

    if (!m_loginButton) {
        // Both buttons are made on first use, 62 points apart; later guest calls only show them.
        m_loginButton = makeNavButton(QStringLiteral("登录"), 194);
        m_loginButton->setObjectName(QStringLiteral("loginButton"));
        m_loginButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { loginButtonEvent(); });
    }
    m_loginButton->show();
    if (!m_registerButton) {
        m_registerButton = makeNavButton(QStringLiteral("注册"), 256);
        m_registerButton->setObjectName(QStringLiteral("registerButton"));
        m_registerButton->addTarget(this, ControlEvent::TouchUpInside,
                                    [this](Control *, const TouchEvent &) { registerButtonEvent(); });
    }
    m_registerButton->show();
}

// The avatar and name are always set. The balance, upgrade and badge parts are set only if
// setSubViewForType(true) has already created them.
void LQUserAccoutHeadView::setViewData(const LQ_UserAccountInfoData &data) {
    // An empty address leaves the picture empty.
    if (!data.avatar().isEmpty()) LQNetworking::setImageWithURLString(m_userImageView, data.avatar());
    m_nameLabel->setText(data.nickname());
    // The balance as exact cents; one that is no amount is not shown as any figure.
    const std::optional<Money> balance =
        Money::fromAnswer(data.m_Dictionary().value(QLatin1String("data")).toObject().value(QLatin1String("balance")));
    // With no readable balance the amount is left blank: a uid of "123" gives "余额元  UID123".
    if (m_priceAndUidLabel)
        m_priceAndUidLabel->setText(
            QStringLiteral("余额%1元  UID%2").arg(balance ? balance->text() : QString(), data.uid()));
    if (m_inforMationLabel) m_inforMationLabel->setText(data.upgrade_info());
    // An unknown group name leaves both the button's current background and m_badgeName unchanged.
    const QString badge = badgeImageName(data.privilegeGroupName());
    if (!badge.isEmpty() && m_userGradeButton) {
        m_badgeName = badge;
        m_userGradeButton->setBackgroundImage(Bundle::imageNamed(badge));
    }
}

void LQUserAccoutHeadView::userGradeButtonEvent() {
    // as<>() gives null when no delegate is set or the delegate does not implement the interface;
    // the tap is then dropped.
    if (auto *d = m_delegate.as<LQUserAccoutHeadViewDelegate>()) d->pushUserGradeView();
}

void LQUserAccoutHeadView::loginButtonEvent() {
    if (auto *d = m_delegate.as<LQUserAccoutHeadViewDelegate>()) d->pushUserLoginView();
}

void LQUserAccoutHeadView::registerButtonEvent() {
    if (auto *d = m_delegate.as<LQUserAccoutHeadViewDelegate>()) d->pushUserRegisterView();
}
