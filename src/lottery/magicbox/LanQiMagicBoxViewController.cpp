#include "lottery/magicbox/LanQiMagicBoxViewController.h"

#include <QEvent>

#include "lottery/LotteryShare.h"
#include "lottery/LotteryUserInfo.h"
#include "lottery/magicbox/LanQiMagicBoxBottomView.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "views/ScreenRequests.h"

namespace {

const QString kFlagKey = QStringLiteral("isRequestMagicBoxSuccess");

void writeFlag(bool value) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(kFlagKey, value);
    defaults.synchronize();
}

void hideTabBarMagicBox() {
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, true);
}

}  // namespace

LanQiMagicBoxViewController::LanQiMagicBoxViewController(const QString &moment, const QStringList &bottomArray,
                                                         QWidget *parent)
    : BaseViewController(parent), m_momentType(moment), m_texts(bottomArray) {}

LanQiMagicBoxViewController::~LanQiMagicBoxViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    MotionSource::shared().resignResponder(this);
    ScreenRequests::cancelRequest(m_getLottryAction.data());
    LotteryUserInfo::cancel(m_userInfoAction);
    if (m_ticker) m_ticker->stopScroll();
}

void LanQiMagicBoxViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setViewIsCanBeDeck();
    setRightButton(QStringLiteral("奖品列表"), [this] { GotoMyPrizeListView(); });
    setTitle(kTitle);
    m_isquesting = false;

    const qreal C = DeviceInfo::current().screenSize.height() - 20 - 44;
    const QString background = m_momentType == QLatin1String("normal") ? QStringLiteral("magicbox_normal_568.jpg")
                               : m_momentType == QLatin1String("night") ? QStringLiteral("magicbox_night_568.jpg")
                                                                         : QStringLiteral("magicbox_magictime_568.jpg");
    m_background = new ImageView(Extend::noCacheImageNamed(background), this);
    View::setFrame(m_background, QRectF(0, C - 568, 320, 568));
    m_box = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, C - 40), this);
    m_box->buildViewToMagicBox(true);
    m_box->setDelegate(this);
    // A desktop cannot be shaken: the box offers its shake as a button above it, in the style of
    // its cards' buttons, with the shortcut as the button's tip.
    m_shakeButton = new Button(this);
    // Centred over the box; on the short screen the miss bubble's tail comes down to there, so
    // the button stands right of the tail, between the bubble and the box.
    View::setFrame(m_shakeButton, DeviceInfo::current().screenSize.height() > 500 ? QRectF(110, C - 222, 100, 32)
                                                                                  : QRectF(178, C - 214, 100, 32));
    m_shakeButton->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("btn_big_normal.png")), 15, 15));
    m_shakeButton->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("btn_big_selected.png")), 15, 15),
                                      ControlState::Highlighted);
    m_shakeButton->setTitle(QStringLiteral("摇一摇"));
    m_shakeButton->setTitleColor(Color::whiteColor());
    m_shakeButton->titleLabel()->setFont(Fonts::boldSystem(14));
    m_shakeButton->setToolTip(MotionSource::shortcut().toString(QKeySequence::NativeText));
    m_shakeButton->addTarget(this, ControlEvent::TouchUpInside,
                             [](Control *, const TouchEvent &) { MotionSource::shared().post(MotionSource::Motion::Shake); });
    // The button would lie over a card: it follows the card container's showing and hiding,
    // and the box's coming back to rest.
    m_box->baseView()->installEventFilter(this);
    connect(m_box, &LanQiMagicBoxBasicView::boxRested, this, [this] { showShakeButtonWithoutCard(); });
    m_ticker = new LanQiMagicBoxBottomView(QRectF(0, C - 60, 320, 60), this);
    m_ticker->buildView();
    m_ticker->setM_textArray(m_texts);
    m_ticker->startScroll();
    showAddedSubviews();

    m_isGetPrize = 1;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("StartMagicGetPrizeActionSuccess"),
                                                    [this](const Notification &) { m_isGetPrize = 1; });
}

// Panning only while the right panel is open, so the shopper can close it.
void LanQiMagicBoxViewController::setViewIsCanBeDeck() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    SidePanelController *deck = app ? app->deckController() : nullptr;
    if (!deck) return;
    deck->setPanningMode(deck->isRightOpen() ? SidePanelController::FullViewPanning : SidePanelController::NoPanning);
}

void LanQiMagicBoxViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    setViewIsCanBeDeck();
    // The card's own flag: under another screen nothing of this one counts as visible.
    if (m_ticker && m_box && m_box->baseView() && !m_box->baseView()->isHidden()) m_ticker->show();
    // Nothing to clear the first time: the opening note is growing in and stays its 3 seconds.
    if (m_isGetPrize == 1 && m_box && m_hasAppeared) m_box->setDefaultBg();
    m_hasAppeared = true;
    showShakeButtonWithoutCard();
    Analytics::current().beginPage(kPageName);
    hideTabBarMagicBox();
}

void LanQiMagicBoxViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    MotionSource::shared().attach(window());
    MotionSource::shared().becomeResponder(this, [this](MotionSource::Motion motion) { motionBegan(motion); });
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("detail_hashLink"), QString());
    defaults.synchronize();
}

void LanQiMagicBoxViewController::viewWillDisappear(bool animated) {
    stopLoading();
    // The cancelled draw sends no answer: it ends here, so the box rests and shakes again later.
    if (m_getLottryAction) m_getLottryAction->cancelRequest();
    endRunningDraw();
    Analytics::current().endPage(kPageName);
    MotionSource::shared().resignResponder(this);
    BaseViewController::viewWillDisappear(animated);
}

// ---- The draw

void LanQiMagicBoxViewController::motionBegan(MotionSource::Motion motion) {
    if (m_ticker) m_ticker->show();
    Analytics::current().event(QStringLiteral("magic_used"));
    if (motion != MotionSource::Motion::Shake) return;
    if (m_isquesting) return;
    m_isquesting = true;
    m_isGetPrize = 0;
    m_isEndAnimated = false;
    m_answerWaiting = false;
    m_box->beginMotion();
    showShakeButtonWithoutCard();
    writeFlag(false);
    // Each draw is pointed at this screen again, so a cancel on leaving never cuts its error road.
    ScreenRequests::requestFor(m_getLottryAction, this)->startGetLotterykey(QString());
}

void LanQiMagicBoxViewController::onStartLotteryActionSuccessWithData(const LQ_GetLottryData &data) {
    writeFlag(true);
    m_data = data;
    m_prizename = data.prize_name();
    m_answerWaiting = true;
    if (m_isEndAnimated) dealGetLottryData();
}

void LanQiMagicBoxViewController::endAnimated() {
    m_isEndAnimated = true;
    if (m_answerWaiting) dealGetLottryData();
}

// The answer is shown once it is in and the shake has ended, whichever comes last.
void LanQiMagicBoxViewController::dealGetLottryData() {
    m_answerWaiting = false;
    m_isEndAnimated = false;
    if (!m_data) return;
    if (m_data->status() == QLatin1String("success") && m_ticker) m_ticker->hide();
    m_isquesting = false;
    m_box->dealwithData(*m_data);
    showShakeButtonWithoutCard();
}

// The shake button shows only while the box rests in its place: no draw running, no move or
// bounce under way (the box passes where the button is) and no card up.
void LanQiMagicBoxViewController::showShakeButtonWithoutCard() {
    if (m_shakeButton && m_box)
        m_shakeButton->setVisible(m_box->baseView()->isHidden() && !m_isquesting && m_box->isBoxResting());
}

bool LanQiMagicBoxViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_box && watched == m_box->baseView() && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        showShakeButtonWithoutCard();
    return BaseViewController::eventFilter(watched, event);
}

void LanQiMagicBoxViewController::onRequestError(const Error &error) {
    writeFlag(true);
    m_isquesting = false;
    m_answerWaiting = false;
    stopLoading();
    if (m_isUserinfoRequest) {
        m_isUserinfoRequest = false;
        ScreenRequests::showAlert(error.description);
        return;
    }
    // Every failed draw, an unusable answer among them, ends in the box's own note, which has
    // words and does not blame the network.
    m_box->errorDone();
    showShakeButtonWithoutCard();
}

void LanQiMagicBoxViewController::endRunningDraw() {
    if (!m_isquesting) return;
    writeFlag(true);
    m_isquesting = false;
    m_answerWaiting = false;
    m_isEndAnimated = false;
    if (m_box) m_box->moveMagicboxToBottom();
    showShakeButtonWithoutCard();
}

// An expired login ends a running draw first: the box comes down and the next shake starts anew.
void LanQiMagicBoxViewController::reLogInWithError(const Error &error) {
    endRunningDraw();
    m_isUserinfoRequest = false;
    stopLoading();
    BaseViewController::reLogInWithError(error);
}

void LanQiMagicBoxViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    if (!alert) return;
    if (alert->tag() == kReLoginAlertTag) {
        Go2PageUtility::showloginViewController(nullptr, {}, QVariant(), 1, this);
    } else if (alert->tag() == LotteryShare::kWeChatMissingTag && buttonIndex == 1) {
        LotteryShare::openWeChatStore();
    }
}

void LanQiMagicBoxViewController::onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                                         const QJsonValue &) {
    stopLoading();
    m_isquesting = false;
    m_texts = winners.value_or(QStringList());
    if (m_ticker) {
        m_ticker->setM_textArray(m_texts);
        m_ticker->startScroll();
    }
}

void LanQiMagicBoxViewController::onStartMagicPrizeActionFailWithData() { m_isquesting = false; }

// ---- Card actions

void LanQiMagicBoxViewController::pushScreen(const QString &className, const QVariantMap &values) {
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(className, values), true);
}

void LanQiMagicBoxViewController::closed() {
    if (m_ticker) m_ticker->show();
}

void LanQiMagicBoxViewController::gotoCashView() {
    m_isGetPrize = 1;
    Analytics::current().event(QStringLiteral("magic_prizeList"));
    pushScreen(QStringLiteral("LanQiMyPrizeListViewController"), {});
}

void LanQiMagicBoxViewController::GotoMyPrizeListView() {
    m_isGetPrize = 1;
    pushScreen(QStringLiteral("LanQiMyPrizeListViewController"), {});
}

void LanQiMagicBoxViewController::GotoGetPrizeView(const QString &prizeName, const QString &hashLink) {
    m_isGetPrize = 1;
    pushScreen(QStringLiteral("LanQiPrizeDetailViewController"),
               {{QStringLiteral("fromeMyPrizeListView"), false},
                {QStringLiteral("moment"), m_momentType},
                {QStringLiteral("m_fromSource"), 1},
                {QStringLiteral("prizename"), prizeName},
                {QStringLiteral("hashlink"), hashLink},
                {QStringLiteral("upviewcontroller"), QVariant::fromValue<QObject *>(this)}});
}

void LanQiMagicBoxViewController::gotoDetail(const QString &productId) {
    pushScreen(QStringLiteral("LanQiProductDetailViewController"),
               {{QStringLiteral("hashId"), productId},
                {QStringLiteral("pageSource"), QStringLiteral("mall")},
                {QStringLiteral("categoryType"), QStringLiteral("product")},
                {QStringLiteral("fromeDetail"), true},
                {QStringLiteral("frome"), QStringLiteral("0")},
                {QStringLiteral("m_fromController"), QVariant::fromValue<QObject *>(this)},
                {QStringLiteral("fromMagicBox"), true}});
}

void LanQiMagicBoxViewController::gotoBuy(const LQ_GetLottryData &) {
    startLoading();
    requestUserInfo();
}

void LanQiMagicBoxViewController::requestUserInfo() {
    m_isUserinfoRequest = true;
    LanqiUserInfoAction *userInfo = LotteryUserInfo::renew(m_userInfoAction, this);
    startLoading();
    userInfo->startUserInfoAction();
}

void LanQiMagicBoxViewController::successWithUserInfo(const LQ_UserAccountInfoData &data) {
    m_isUserinfoRequest = false;
    stopLoading();
    if (!m_data) return;
    pushScreen(QStringLiteral("LQSpecialDealBuyViewController"), LotteryUserInfo::drawnPrizePurchase(data, *m_data));
}

void LanQiMagicBoxViewController::share(int card) {
    m_isGetPrize = 1;
    m_card = card;
    LotteryShare::showSheet(this, this);
}

void LanQiMagicBoxViewController::actionSheetClickedButtonAtIndex(ActionSheet *, int buttonIndex) {
    LotteryShare::perform(this, this, buttonIndex, LotteryShare::Origin::MagicBox, m_card, m_prizename);
}
