/*
 * Plays the magic box draw and shows its outcome. buildViewToMagicBox lays out the box, stars,
 * shadow and note panel, and it alone creates m_cardView, which later methods use unguarded, so it
 * must run first; in scanner mode only the card view exists. beginMotion centres the box and rocks
 * it on a 0.1 s timer until the stored request-success flag is set, then tells the delegate
 * endAnimated; dealwithData then turns the answer into a prize card, a bubble or a note and drops
 * the box back, emitting boxRested once it settles. The special-deal card runs a one-second
 * countdown of its purchase window, corrected on return to the foreground; card buttons report to
 * the AnimateComplete delegate.
 */
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPainterPath>
#include <QtMath>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "lottery/magicbox/POAAudio.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Transition.h"
#include "ui/ViewAnimation.h"
#include "views/Labels.h"
#include "views/ShownValues.h"

namespace {

const QColor kGrey(52, 52, 52);
const QColor kPriceRed(222, 44, 97);
const QColor kDetailTitle(134, 134, 134);
const QString kBoxPicture = QStringLiteral("red_magicbox.png");
const QString kBounceKey = QStringLiteral("animatePlacardViewToCenter");

// A picture named with an extension is that file; a base name follows the @2x rule.
QPixmap picture(const QString &name) {
    return name.contains('.') ? Extend::noCacheImageNamed(name) : Bundle::imageNamed(name);
}

ImageView *addPicture(QWidget *parent, const QRectF &frame, const QString &name) {
    auto *view = new ImageView(picture(name), parent);
    View::setFrame(view, frame);
    view->show();
    return view;
}

// Off the screen at once, freed on the next pass of the event loop.
void removeFromSuperview(QWidget *view) {
    // Hiding first removes the view at once; deleteLater keeps it alive until any event or click
    // it is still handling has finished.
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

void removeBubble(QWidget *host) {
    // Each pass finds one view by tag; because removeFromSuperview detaches it, the next lookup
    // cannot find it again and the loop ends once no view with that tag is left.
    for (int tag : {LanQiMagicBoxBasicView::kBubbleImageTag, LanQiMagicBoxBasicView::kBubbleTextTag})
        while (QWidget *bubble = LSAdditional::subViewWithTag(host, tag)) removeFromSuperview(bubble);
}

// Screens taller than 500 get the y568 card positions in endCard, all others the y480 ones.
bool isTallScreen() { return DeviceInfo::current().screenSize.height() > 500; }

QString price(const QString &text) { return YKStringHelper::customWithFormatPricePrimal(QJsonValue(text)); }

void markDetailHashLink(const QString &value) {
    UserDefaults &defaults = UserDefaults::standard();
    // The detail link is written and synchronized at once; close writes an empty value to clear
    // it.
    defaults.setValue(QStringLiteral("detail_hashLink"), value);
    defaults.synchronize();
}

}  // namespace

LanQiMagicBoxBasicView::LanQiMagicBoxBasicView(const QRectF &frame, QWidget *parent)
    : QWidget(parent), m_audio(std::make_unique<POAAudio>()) {
    View::setFrame(this, frame);
    // Every vertical position below is measured from this content height.
    m_contentHeight = DeviceInfo::current().screenSize.height() - 20 - 44;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("YK_ENTER_FOREGROUND"),
                                                    [this](const Notification &) { onEnterForeground(); });
}

LanQiMagicBoxBasicView::~LanQiMagicBoxBasicView() {
    // The observer goes first so no foreground callback can reach a view being destroyed; both
    // timers are then stopped.
    NotificationCenter::defaultCenter().removeObserver(this);
    stopShakeTimer();
    cancelTimer();
}

// ---- Building

void LanQiMagicBoxBasicView::buildViewToMagicBox(bool magicBox) {
    m_isMagicBox = magicBox;
    // 1 lets a tap on the box bring up the hint note; outcomes that show a result set it to 0.
    m_isMoveNote = 1;
    const qreal C = m_contentHeight;
    if (magicBox) {
        // Positions follow C: with C = 504 the box top is at 329 and the shadow top at 422; the
        // stars start invisible and fade in later.
        m_star = addPicture(this, QRectF(35, C - 220, 275, 214), QStringLiteral("magicbox_star"));
        View::setAlpha(m_star, 0);
        m_shadow = addPicture(this, QRectF(81, C - 82, 201, 100), QStringLiteral("magicbox_shadow"));
        m_box = addPicture(this, QRectF(80, C - 175, 205, 100), kBoxPicture);
        m_box->setContentMode(ContentMode::ScaleAspectFit);
        m_box->setUserInteractionEnabled(true);
        View::setAlpha(m_box, 0);
        m_tap = new TapGestureRecognizer(m_box, [this](GestureRecognizer *) { oneFingerTwoTaps(); });
        m_star2 = addPicture(this, QRectF(75, C - 200, 76, 80), QStringLiteral("magicbox_star2"));
        View::setAlpha(m_star2, 0);
        m_star3 = addPicture(this, QRectF(115, C - 170, 164, 116), QStringLiteral("magicbox_star3"));
        View::setAlpha(m_star3, 0);

        // The panel, its picture and both labels start with zero size at (300, 80) so the opening
        // animation can grow them to full size.
        m_noteView = new QWidget(this);
        View::setFrame(m_noteView, QRectF(300, 80, 0, 0));
        m_noteImage = addPicture(m_noteView, QRectF(300, 80, 0, 0), QStringLiteral("ima_topnote.png"));
        m_noteLabel = new Label(QStringLiteral("摇一摇，魔盒会自动打开"), m_noteView);
        View::setFrame(m_noteLabel, QRectF(300, 80, 0, 0));
        m_noteLabel->setFont(Fonts::boldSystem(16));
        m_noteLabel->setTextColor(Color::whiteColor());
        m_noteSecondLabel = new Label(QStringLiteral("手气好的话，能摇到化妆品和现金券呦"), m_noteView);
        View::setFrame(m_noteSecondLabel, QRectF(300, 80, 0, 0));
        m_noteSecondLabel->setFont(Fonts::boldSystem(13));
        m_noteSecondLabel->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#1185ac")));
        m_noteView->show();
    }
    // The card view exists in both modes but starts hidden; scanner mode returns right after it,
    // which is why other methods check m_box, m_star or m_noteView before use.
    m_cardView = new QWidget(this);
    View::setFrame(m_cardView, QRectF(27, 87, 266, 100));
    m_cardView->hide();
    if (!magicBox) return;

    // The opening: the stars come up and the panel grows out of its corner.
    showStrsViewWithAnimation();
    // The welcome lasts 2 s of growth, then delayDoit waits 3 s and the fade takes 1 s more; the
    // QPointer stops a destroyed view from being called back.
    ViewAnimation::animate(
        2.0,
        [this](ViewAnimation::Changes &c) {
            c.setAlpha(m_box, 1);
            c.setFrame(m_noteView, QRectF(5, 20, 300, 90));
            c.setFrame(m_noteImage, QRectF(0, 0, 300, 90));
            c.setFrame(m_noteLabel, QRectF(60, 16, 180, 21));
            c.setFrame(m_noteSecondLabel, QRectF(38, 40, 230, 21));
        },
        [self = QPointer<LanQiMagicBoxBasicView>(this)](bool) {
            if (self) self->delayDoit();
        });
}

// ---- Stars and the note panel

void LanQiMagicBoxBasicView::showStrsViewWithAnimation() {
    // Scanner mode has no stars.
    if (!m_star) return;
    // The different durations make the stars appear one after another; hideStarsViewWithAnimation
    // uses the reverse order so the third star fades out fastest.
    const std::pair<ImageView *, double> stars[] = {{m_star, 1.0}, {m_star2, 1.5}, {m_star3, 2.0}};
    for (const auto &[star, seconds] : stars)
        ViewAnimation::animate(seconds, [star = star](ViewAnimation::Changes &c) { c.setAlpha(star, 1); });
}

void LanQiMagicBoxBasicView::hideStarsViewWithAnimation() {
    if (!m_star) return;
    const std::pair<ImageView *, double> stars[] = {{m_star, 2.0}, {m_star2, 1.5}, {m_star3, 1.0}};
    for (const auto &[star, seconds] : stars)
        ViewAnimation::animate(seconds, [star = star](ViewAnimation::Changes &c) { c.setAlpha(star, 0); });
}

void LanQiMagicBoxBasicView::delayDoit() {
    performAfterDelay(3.0, this, [this] { animateTopviewDismiss(); });
}

// The panel fades out over a second (ease out), then hides; a note shown meanwhile keeps it.
void LanQiMagicBoxBasicView::animateTopviewDismiss() {
    // Clearing m_isMoving lets a later tap bring up the hint again.
    m_isMoving = 0;
    if (!m_noteView || !m_noteView->isVisible()) return;
    // revealNote raises m_noteShows, so a fade that started with shown = 3 finds 4 on completion
    // after a new note and leaves the panel up.
    const int shown = m_noteShows;
    ViewAnimation::animate(
        1.0, [this](ViewAnimation::Changes &c) { c.setAlpha(m_noteView, 0); },
        [self = QPointer<LanQiMagicBoxBasicView>(this), shown](bool) {
            if (!self || !self->m_noteView || self->m_noteShows != shown) return;
            self->m_noteView->hide();
            // The alpha is put back to 1 after hiding so the next show() appears at full strength
            // without resetting it.
            View::setAlpha(self->m_noteView, 1);
        },
        {0, AnimationCurve::EaseOut, false});
}

// The panel up again at full strength, whatever fade was under way.
void LanQiMagicBoxBasicView::revealNote() {
    ++m_noteShows;
    // Removing animations stops any fade in progress; the counter above covers a completion that
    // still arrives.
    ViewAnimation::removeAllAnimations(m_noteView);
    View::setAlpha(m_noteView, 1);
    m_noteView->show();
}

void LanQiMagicBoxBasicView::setnoteLabeltext(const QString &text) {
    if (!m_noteLabel) return;
    // The whole view cross-fades over 0.8 s while the label is enlarged to a wider area that wraps
    // by character over as many lines as it needs.
    Transition::apply(this, Transition::Type::Fade, Transition::Subtype::FromRight, 0.8);
    View::setFrame(m_noteLabel, QRectF(10, 16, 270, 51));
    m_noteLabel->setTextAlignment(TextAlignment::Center);
    m_noteLabel->setNumberOfLines(0);
    m_noteLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_noteLabel->setFont(Fonts::boldSystem(14));
    // The welcome's second line never comes back once a note has replaced it.
    m_secondLabelRetired = true;
    m_noteSecondLabel->hide();
    m_noteLabel->setText(text);
}

// The panel comes up for a note, stays 4 seconds and hides.
void LanQiMagicBoxBasicView::showNoteWithText(const QString &text, bool withSecondLabel) {
    if (!m_noteView) return;
    // The panel is made visible and opaque before its frames animate, even when it was mid-fade or
    // hidden.
    revealNote();
    ViewAnimation::animate(
        1.0,
        [this, withSecondLabel](ViewAnimation::Changes &c) {
            c.setFrame(m_noteView, QRectF(5, 20, 300, 90));
            c.setFrame(m_noteImage, QRectF(0, 0, 300, 90));
            if (withSecondLabel) c.setFrame(m_noteSecondLabel, QRectF(38, 40, 230, 21));
        },
        [self = QPointer<LanQiMagicBoxBasicView>(this)](bool) {
            if (self) self->delayDoit();
        },
        {0, withSecondLabel ? AnimationCurve::EaseIn : AnimationCurve::EaseInOut, false});
    setnoteLabeltext(text);
}

void LanQiMagicBoxBasicView::oneFingerTwoTaps() {
    // Taps are ignored after an outcome that cleared m_isMoveNote, while a previous hint is still
    // running, and in scanner mode.
    if (m_isMoveNote == 0 || m_isMoving == 1 || !m_noteView) return;
    m_isMoving = 1;
    animatePlacardViewToCenter();
    showNoteWithText(kHintText, true);
}

// ---- The box's moves

void LanQiMagicBoxBasicView::stopShakeTimer() { m_shakeTimer.invalidate(); }

void LanQiMagicBoxBasicView::setBoxRotation(qreal radians) {
    if (!m_box) return;
    // Each call replaces the transform, so rotations are absolute rather than added up.
    View::setTransform(m_box, QTransform().rotateRadians(radians));
}

void LanQiMagicBoxBasicView::beginMotion() {
    removeBubble(this);
    // A new draw takes the place of a card and of its purchase window.
    cancelTimer();
    if (m_noteView) m_noteView->hide();
    moveMagicboxToCenter();
}

void LanQiMagicBoxBasicView::moveMagicboxToCenter() {
    stopShakeTimer();
    if (!m_box) return;
    const qreal C = m_contentHeight;
    // A box already at the centre (within half a point) is first put back at its resting place,
    // with shadow and stars shown, so the move below starts from the bottom.
    if (qAbs(LSAdditional::centerY(m_box) - C / 2) < 0.5) {
        LSAdditional::setTop(m_box, C - 175);
        View::setFrame(m_shadow, QRectF(81, C - 82, 201, 100));
        for (ImageView *star : {m_star, m_star2, m_star3}) View::setAlpha(star, 1);
    }
    QRectF centre = View::frame(m_box);
    // Only the vertical centre changes: with C = 504 the box centre goes to 252, its top to 202.
    centre.moveCenter(QPointF(centre.center().x(), C / 2));
    ViewAnimation::animate(
        0.5,
        [this, centre, C](ViewAnimation::Changes &c) {
            c.setFrame(m_box, centre);
            // The shadow slides 150 points below its resting place while the box rises.
            c.setFrame(m_shadow, QRectF(81, C - 82 + 150, 201, 100));
        },
        [self = QPointer<LanQiMagicBoxBasicView>(this)](bool) {
            // Rocking starts only after the rise ends and only if the view still exists.
            if (self) self->beginShakeMagicBox();
        });
    hideStarsViewWithAnimation();
}

void LanQiMagicBoxBasicView::beginShakeMagicBox() {
    stopShakeTimer();
    // The repeating timer is set before the counters are reset; this is harmless because
    // repeatMove is called only after both are set.
    m_shakeTimer = Timer::scheduled(0.1, true, this, [this] { repeatMove(); });
    m_direction = 0;
    m_motionNum = 1;
    m_audio->quake(0);
    m_audio->playAudio();
    // The timer's first firing is now.
    repeatMove();
}

void LanQiMagicBoxBasicView::repeatMove() {
    m_cardView->hide();
    m_motionNum += 1;
    // Call k leaves m_motionNum at k + 1, so the earliest stop is the 35th call, 3.4 s after the
    // first; while the stored flag stays false the rocking goes on.
    if (m_motionNum > 35 && UserDefaults::standard().boolean(QStringLiteral("isRequestMagicBoxSuccess"))) {
        stopShakeTimer();
        setBoxRotation(0);
        rotatetwo();
        return;
    }
    // The four steps tilt one way, stand upright, tilt the other way twice as far, and stand
    // upright again, a full cycle every 0.4 s.
    switch (m_direction) {
    case 0: setBoxRotation(0.17453292); m_direction = 1; break;
    case 1: setBoxRotation(0); m_direction = 2; break;
    case 2: setBoxRotation(-0.34906584); m_direction = 3; break;
    default: setBoxRotation(0); m_direction = 0; break;
    }
}

void LanQiMagicBoxBasicView::rotatetwo() {
    // When m_delegate holds no target, nothing is told.
    if (AnimateComplete *target = m_delegate.get()) target->endAnimated();
}

void LanQiMagicBoxBasicView::moveMagicboxToBottom() {
    stopShakeTimer();
    setBoxRotation(0);
    if (!m_box) return;
    const qreal C = m_contentHeight;
    // A box already at its resting top returns here without fading the stars in or emitting
    // boxRested.
    if (qAbs(LSAdditional::top(m_box) - (C - 175)) < 0.5) return;
    showStrsViewWithAnimation();
    QRectF bottom = View::frame(m_box);
    bottom.moveTop(C - 175);
    ViewAnimation::animate(
        0.5,
        [this, bottom, C](ViewAnimation::Changes &c) {
            c.setFrame(m_box, bottom);
            c.setFrame(m_shadow, QRectF(81, C - 82, 201, 100));
        },
        [self = QPointer<LanQiMagicBoxBasicView>(this)](bool) {
            // boxRested is emitted only if, when the drop ends, the box is at the bottom and no
            // bounce is running.
            if (self && self->isBoxResting()) emit self->boxRested();
        });
}

bool LanQiMagicBoxBasicView::isBoxResting() const {
    // A view without a box counts as resting.
    if (!m_box) return true;
    const KeyframeAnimation *bounce = KeyframeAnimation::animationForKey(m_box, kBounceKey);
    // Half a point of tolerance; the bounce check is needed because animatePlacardViewToCenter
    // sets the bottom frame before its bounce plays.
    return qAbs(LSAdditional::top(m_box) - bottomY()) < 0.5 && !(bounce && bounce->isRunning());
}

// The box drops back from the centre with shrinking sideways swings.
void LanQiMagicBoxBasicView::animatePlacardViewToCenter() {
    if (!m_box) return;
    const qreal C = m_contentHeight;
    hideStarsViewWithAnimation();
    ViewAnimation::animate(0.5, [this, C](ViewAnimation::Changes &c) {
        c.setFrame(m_shadow, QRectF(81, C - 82 + 150, 201, 100));
        c.setAlpha(m_shadow, 0);
    });
    // All keyframes share the centre height, starting with the centre twice.
    const QPointF middle(LSAdditional::centerX(m_box), C / 2);
    QList<QPointF> points{middle, middle};
    double duration = 1.5;
    int divider = 4;
    // Offsets 205/4, 205/8 and so on to 205/32 give eight rightward swings and 18 points; the loop
    // stops at divider 36 because int(205/36) is 5, and the added time, 1/8 + 1/12 up to 1/36,
    // makes about 1.96 s.
    while (int(205.0 / divider) > 5) {
        points << QPointF(middle.x() + 205.0 / divider, middle.y()) << middle;
        divider += 4;
        duration += 1.0 / divider;
    }
    // Any earlier bounce under the same key is removed so two never run at once.
    KeyframeAnimation::removeAnimationForKey(m_box, kBounceKey);
    // The box is placed at its resting frame with no rotation before the bounce is added.
    View::setFrame(m_box, QRectF(LSAdditional::left(m_box), C - 175, 205, 100));
    View::setTransform(m_box, QTransform());
    auto *bounce = new KeyframeAnimation(m_box);
    bounce->setPositionValues(points);
    bounce->setRotation(0, 0);
    bounce->setDuration(duration);
    bounce->setCurve(AnimationCurve::EaseIn);
    // With this view as delegate, animationDidStop runs when the bounce ends.
    bounce->setDelegate(this);
    KeyframeAnimation::add(m_box, bounce, kBounceKey);
}

void LanQiMagicBoxBasicView::animationDidStop(KeyframeAnimation *, bool) {
    if (!m_shadow) return;
    // The shadow returns to its resting frame and fades back in with the stars.
    View::setFrame(m_shadow, QRectF(81, m_contentHeight - 82, 201, 100));
    showStrsViewWithAnimation();
    ViewAnimation::animate(0.5, [this](ViewAnimation::Changes &c) { c.setAlpha(m_shadow, 1); });
    if (isBoxResting()) emit boxRested();
}

// ---- Outcomes

void LanQiMagicBoxBasicView::dealwithData(const LQ_GetLottryData &data) {
    // The answer is kept so the special card's buy button can hand it to gotoBuy.
    m_data = data;
    Transition::apply(this, Transition::Type::Fade, Transition::Subtype::FromLeft, 0.8);
    // Each outcome starts from the closed box picture.
    if (m_box) m_box->setImage(picture(kBoxPicture));
    const QString status = data.status();
    if (status == QLatin1String("success")) {
        m_audio->quake(1);
        m_audio->playAudio();
        m_isMoveNote = 0;
        if (m_noteView) m_noteView->hide();
        m_cardView->show();
        const QString type = data.type();
        if (type == QLatin1String("product")) {
            // Kinds: 1 cash coupon, 2 product, 3 discounted product; buildGetPrizeView picks the
            // card and closeButtonClicked asks for confirmation only for 3.
            m_cardKind = 2;
            buildGetPrizeView(data);
            m_prizeName = data.prize_name();
            m_hashlink = data.hash_link();
        } else if (type == QLatin1String("promo_card")) {
            // The amount and expiry are stored before the card is built because showCashSuccess
            // reads them from these members.
            m_cardKind = 1;
            m_prizeName = data.prize_name();
            m_expireTime = data.expire_time();
            m_offAmount = data.off_amount();
            buildGetPrizeView(data);
        } else if (type == QLatin1String("discount_product")) {
            m_cardKind = 3;
            m_hashlink = data.hash_link();
            m_productId = data.product_id();
            m_balance = data.balance();
            m_prizeName = data.prize_name();
            m_expireTime = data.expire_time();
            buildGetPrizeView(data);
        } else {
            // A successful answer of any other type builds no card and only drops the box.
            moveMagicboxToBottom();
        }
        return;
    }
    if (status == QLatin1String("none")) {
        m_isMoveNote = 0;
        m_audio->quake(2);
        m_audio->playAudio();
        if (m_noteView) m_noteView->hide();
        // A draw with nothing won shows its message in a bubble instead of the note panel.
        setnoteword(data.msg());
        moveMagicboxToBottom();
        return;
    }
    if (status == QLatin1String("failed")) {
        // A failed draw keeps taps on the box live, stops the rocking and plays the bounce rather
        // than the straight drop.
        m_isMoveNote = 1;
        m_audio->quake(2);
        m_audio->playAudio();
        showNoteWithText(data.msg(), false);
        stopShakeTimer();
        animatePlacardViewToCenter();
        return;
    }
    if (status == QLatin1String("over") || status == QLatin1String("no_chance")) {
        m_isMoveNote = 0;
        m_audio->quake(2);
        m_audio->playAudio();
        // Both statuses show fixed texts rather than the answer's message.
        showNoteWithText(status == QLatin1String("over") ? kOverText : kNoChanceText, false);
        moveMagicboxToBottom();
        return;
    }
    // Any other status, including an empty one, is treated as an error.
    errorDone();
}

void LanQiMagicBoxBasicView::errorDone() {
    m_isMoveNote = 1;
    m_audio->quake(2);
    m_audio->playAudio();
    showNoteWithText(kErrorText, false);
    moveMagicboxToBottom();
}

void LanQiMagicBoxBasicView::setnoteword(const QString &text) {
    removeBubble(this);
    // Any earlier bubble is removed first so only one is shown.
    ImageView *bubble = addPicture(this, QRectF(70, 90, 180, 130), QStringLiteral("bg_magicboxbublbe.png"));
    View::setTag(bubble, kBubbleImageTag);
    const QFont font = Fonts::system(14);
    auto *label = new Label(text, this);
    // The label height comes from the text measured at width 140, and it shows at most four lines.
    View::setFrame(label, QRectF(90, 138, 150, NSObjectExtend::labelHeightWithNSString(font, text, 140)));
    label->setFont(font);
    label->setMinimumFontSize(14);
    label->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#bb013f")));
    label->setNumberOfLines(4);
    label->setLineBreakMode(LineBreakMode::CharacterWrap);
    View::setTag(label, kBubbleTextTag);
    label->show();
}

void LanQiMagicBoxBasicView::setDefaultBg() {
    // Clears a bubble, card, countdown and note and shows the closed box, without moving it.
    removeBubble(this);
    m_cardView->hide();
    cancelTimer();
    if (m_box) m_box->setImage(picture(kBoxPicture));
    if (m_noteView) m_noteView->hide();
}

// ---- Cards

Button *LanQiMagicBoxBasicView::cardButton(const QString &title) const {
    // Buttons are matched by title first; then by a label's text whose parent is a button, which
    // finds the buy button, whose "购买" is a child label rather than its title.
    for (Button *button : m_cardView->findChildren<Button *>())
        if (button->title() == title) return button;
    for (Label *label : m_cardView->findChildren<Label *>())
        if (label->text() == title)
            if (auto *button = qobject_cast<Button *>(label->parentWidget())) return button;
    return nullptr;
}

void LanQiMagicBoxBasicView::buildGetPrizeView(const LQ_GetLottryData &data) {
    // Kinds outside 1 to 3 build nothing and leave the box where it is.
    if (m_cardKind < 1 || m_cardKind > 3) return;
    moveMagicboxToBottom();
    if (m_cardKind == 1)
        showCashSuccess(data);
    else if (m_cardKind == 2)
        showNomalDealSuccess(data);
    else
        showSpecialDealSuccess(data);
}

QWidget *LanQiMagicBoxBasicView::beginCard() {
    // A new card takes the place of the last one, and of its purchase window.
    cancelTimer();
    // The old children are detached at once, so the background made here is the card's first
    // subview, which endCard relies on.
    for (QWidget *child : View::subviews(m_cardView)) removeFromSuperview(child);
    auto *background = new ImageView(m_cardView);
    View::setFrame(background, QRectF(QPointF(0, 0), View::frame(m_cardView).size()));
    background->show();
    return background;
}

void LanQiMagicBoxBasicView::endCard(qreal height, qreal y568, qreal y480, const QString &background, int topCap) {
    // The card is always 266 wide at x 27; only its y depends on the screen height.
    View::setFrame(m_cardView, QRectF(27, isTallScreen() ? y568 : y480, 266, height));
    auto *picture = qobject_cast<ImageView *>(View::subviews(m_cardView).value(0));
    // Without the background as first subview, only the card frame is set.
    if (!picture) return;
    View::setFrame(picture, QRectF(3, 3, 260, height));
    picture->setImage(stretchableImage(Extend::noCacheImageNamed(background), 0, topCap));
    m_cardView->raise();
}

Label *LanQiMagicBoxBasicView::cardLabel(const QRectF &frame, const QString &text, const QFont &font,
                                         const QColor &color) {
    auto *label = new Label(text, m_cardView);
    View::setFrame(label, frame);
    label->setFont(font);
    // A default QColor() is invalid and leaves the label's own colour.
    if (color.isValid()) label->setTextColor(color);
    label->show();
    return label;
}

Button *LanQiMagicBoxBasicView::cardTextButton(const QRectF &frame, const QString &normal, const QString &highlighted,
                                               const QString &title, const QFont &font,
                                               std::function<void()> action) {
    auto *button = new Button(m_cardView);
    View::setFrame(button, frame);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(normal), 15, 15), ControlState::Normal);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(highlighted), 15, 15),
                               ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->titleLabel()->setFont(font);
    // The action is moved into the handler and lives as long as the button, which beginCard
    // removes with the next card.
    button->addTarget(this, ControlEvent::TouchUpInside,
                      [action = std::move(action)](Control *, const TouchEvent &) { action(); });
    button->show();
    return button;
}

namespace {

Button *makeCloseButton(QWidget *card, qreal x, std::function<void()> action) {
    auto *button = new Button(card);
    // The button sits 2 points above the card's top edge at the x the caller gives.
    View::setFrame(button, QRectF(x, -2, 27, 27));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("close")));
    button->addTarget(card, ControlEvent::TouchUpInside,
                      [action = std::move(action)](Control *, const TouchEvent &) { action(); });
    button->show();
    return button;
}

int cappedHeight(const QFont &font, const QString &text, int width, int cap) {
    // Example: a name needing 54 points at width 214 with cap 36 gets 36; the label's line
    // settings decide how the rest is cut.
    return qMin(NSObjectExtend::labelHeightWithNSString(font, text, width), cap);
}

}  // namespace

void LanQiMagicBoxBasicView::showNomalDealSuccess(const LQ_GetLottryData &data) {
    beginCard();
    const qreal W = m_cardView->width();
    // n shifts every row below the name: with n = 36 the button sits at y 176 and the card is 241
    // tall.
    const qreal n = cappedHeight(Fonts::boldSystem(16), data.prize_name(), 214, 36);
    addPicture(m_cardView, QRectF(10, 6, 247, 41), QStringLiteral("magic_tittle1"));
    m_closeButton = makeCloseButton(m_cardView, W - 23, [this] { closeButtonClicked(); });
    addPicture(m_cardView, QRectF(43, 16, 16, 24), QStringLiteral("magic_good_icon.png"));
    cardLabel(QRectF(63, 20, 195, 18), m_isMagicBox ? QStringLiteral("恭喜摇到化妆品") : QStringLiteral("恭喜扫到化妆品"),
              Fonts::boldSystem(18), kGrey);
    Label *name = cardLabel(QRectF(26, 73, 214, n), data.prize_name(), Fonts::boldSystem(16), kGrey);
    name->setNumberOfLines(0);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    addPicture(m_cardView, QRectF(183, n + 83, 55, 55), QStringLiteral("get_free"));
    cardLabel(QRectF(26, n + 88, 70, 16), QStringLiteral("专柜价:"), Fonts::boldSystem(12), kGrey);
    cardLabel(QRectF(68, n + 88, 100, 16), price(data.market_price()), Fonts::boldSystem(12), kGrey);
    cardLabel(QRectF(26, n + 104, 70, 16), QStringLiteral("蓝琪价:"), Fonts::boldSystem(12), kGrey);
    cardLabel(QRectF(68, n + 104, 100, 16), price(data.mall_price()), Fonts::boldSystem(12), kGrey);
    cardTextButton(QRectF(33, n + 140, 200, 35), QStringLiteral("btn_big_normal.png"),
                   QStringLiteral("btn_big_selected.png"), QStringLiteral("免费领取"), Fonts::boldSystem(14), [this] {
                       // The name and link are read when the button is pressed; dealwithData
                       // stores them only after this card is built.
                       if (AnimateComplete *target = m_delegate.get()) target->GotoGetPrizeView(m_prizeName, m_hashlink);
                   });
    endCard(n + 205, 108, 90, QStringLiteral("magic_get_successed.png"), 10);
}

void LanQiMagicBoxBasicView::showSpecialDealSuccess(const LQ_GetLottryData &data) {
    beginCard();
    const qreal W = m_cardView->width();
    const qreal n = cappedHeight(Fonts::boldSystem(14), data.prize_name(), 214, 36);
    addPicture(m_cardView, QRectF(9, 7, 248, 41), QStringLiteral("magic_tittle1"));
    m_closeButton = makeCloseButton(m_cardView, W - 22, [this] { closeButtonClicked(); });
    addPicture(m_cardView, QRectF(43, 20, 16, 16), QStringLiteral("magic_special_icon.png"));
    cardLabel(QRectF(63, 20, 195, 18),
              m_isMagicBox ? QStringLiteral("恭喜摇到特价商品") : QStringLiteral("恭喜扫到特价商品"),
              Fonts::boldSystem(18), kGrey);
    addPicture(m_cardView, QRectF(33, 56, 200, 121), QStringLiteral("magic_imageBJ"));
    ImageView *product = addPicture(m_cardView, QRectF(W / 2 - 47, 66, 100, 100), QStringLiteral("com_load_100x100.png"));
    // The placeholder picture stays until the image at the answer's URL has loaded, then fades in
    // over 0.6 s.
    LQNetworking::setImageWithURLString(product, data.image(), product->image().toImage(), LQImageAnimation::fade(0.6));
    Label *name = cardLabel(QRectF(26, 183, 214, n), data.prize_name(), Fonts::boldSystem(14), QColor());
    name->setNumberOfLines(2);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    cardLabel(QRectF(26, n + 183, 70, 16), QStringLiteral("蓝琪价:"), Fonts::boldSystem(12), kGrey);
    auto *mallPrice = new YKCustomMiddleLineLable(QRectF(71, n + 183, 100, 16), m_cardView);
    mallPrice->setText(price(data.mall_price()));
    mallPrice->setFont(Fonts::system(12));
    mallPrice->setTextColor(kGrey);
    mallPrice->setEnabled_middleLine(true);
    mallPrice->show();
    cardLabel(QRectF(26, n + 199, 70, 16), m_isMagicBox ? QStringLiteral("魔盒价:") : QStringLiteral("魔法价:"),
              Fonts::boldSystem(12), kGrey);
    cardLabel(QRectF(71, n + 199, 100, 16), price(data.sale_price()), Fonts::system(12), kPriceRed);
    cardLabel(QRectF(143, n + 199, 50, 16), ShownValues::discount(data.discount()), Fonts::system(11), kPriceRed);
    Button *detail = cardTextButton(QRectF(31, n + 224, 77, 36), QStringLiteral("magic_deal_show_nomal.png"),
                                    QStringLiteral("magic_deal_show_select.png"), QStringLiteral("商品介绍"),
                                    Fonts::boldSystem(16), [this] {
                                        // The product id is stored as the detail link before the
                                        // delegate opens the detail.
                                        markDetailHashLink(m_productId);
                                        if (AnimateComplete *target = m_delegate.get()) target->gotoDetail(m_productId);
                                    });
    detail->setTitleColor(kDetailTitle, ControlState::Normal);
    m_buyButton = cardTextButton(QRectF(123, n + 224, 108, 36), QStringLiteral("magic_buy_nomal.png"),
                                 QStringLiteral("magic_buy_select.png"), QString(), Fonts::system(14), [this] {
                                     // Buying needs a stored answer; without one the press does
                                     // nothing.
                                     if (AnimateComplete *target = m_delegate.get(); target && m_data)
                                         target->gotoBuy(*m_data);
                                 });
    // The 60-point inset puts the countdown title to the right of the "购买" label and the clock.
    m_buyButton->setTitleEdgeInsets(QMarginsF(60, 0, 0, 0));
    auto *buy = new Label(QStringLiteral("购买"), m_buyButton);
    View::setFrame(buy, QRectF(13, 0, 34, 36));
    buy->setTextColor(Color::whiteColor());
    buy->setFont(Fonts::boldSystem(16));
    // The label and clock let presses through to the button beneath.
    buy->setAttribute(Qt::WA_TransparentForMouseEvents);
    buy->show();
    ImageView *clock = addPicture(m_buyButton, QRectF(52, 11, 12, 13), QStringLiteral("clock-icon"));
    clock->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window starts full; until the first tick after a second the button shows no time.
    m_time = kWindowSeconds;
    m_ticks.ticked();
    // setButtonTitle starts the one-second countdown unless one is already running.
    setButtonTitle();
    endCard(n + 279, 78, 60, QStringLiteral("magic_deal_get.png"), 10);
}

void LanQiMagicBoxBasicView::showCashSuccess(const LQ_GetLottryData &data) {
    beginCard();
    const qreal W = m_cardView->width();
    const qreal n = cappedHeight(Fonts::boldSystem(14), data.prize_name(), 200, 50);
    addPicture(m_cardView, QRectF(10, 6, 247, 41), QStringLiteral("magic_tittle1"));
    m_closeButton = makeCloseButton(m_cardView, W - 22, [this] { closeButtonClicked(); });
    addPicture(m_cardView, QRectF(43, 20, 26, 16), QStringLiteral("magic_ticket_icon.png"));
    cardLabel(QRectF(73, 20, 195, 18), m_isMagicBox ? QStringLiteral("恭喜摇到现金券") : QStringLiteral("恭喜扫到现金券"),
              Fonts::boldSystem(18), kGrey);
    Label *amount = cardLabel(QRectF(26, 68, 200, 30),
                              m_offAmount.isEmpty() ? QStringLiteral("现金券") : QStringLiteral("%1元现金券").arg(m_offAmount),
                              Fonts::boldSystem(24), QColor());
    amount->setNumberOfLines(0);
    amount->setTextAlignment(TextAlignment::Center);
    amount->setLineBreakMode(LineBreakMode::CharacterWrap);
    Label *name = cardLabel(QRectF(26, 98, 200, n), data.prize_name(), Fonts::boldSystem(14), QColor());
    name->setNumberOfLines(0);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    // A coupon drawn without an expiry (blank or "0") has no expiry line, never the first of 1970.
    const std::optional<qint64> expiry = ShownValues::seconds(m_expireTime);
    cardLabel(QRectF(26, n + 98, 200, 21),
              expiry ? QStringLiteral("过期时间:%1").arg(QDateTime::fromSecsSinceEpoch(*expiry).toString(QStringLiteral("yyyy.MM.dd")))
                     : QString(),
              Fonts::boldSystem(11), Color::lightGray());
    // The two buttons share the width: with W = 266 each is 105 wide, at x 26 and 141.
    cardTextButton(QRectF(26, n + 125, W / 2 - 28, 36), QStringLiteral("btn_big_normal.png"),
                   QStringLiteral("btn_big_selected.png"), QStringLiteral("查看"), Fonts::boldSystem(14), [this] {
                       if (AnimateComplete *target = m_delegate.get()) target->gotoCashView();
                   });
    cardTextButton(QRectF(W / 2 + 8, n + 125, W / 2 - 28, 36), QStringLiteral("img_sharesuccess.png"),
                   QStringLiteral("img_sharesuccess_select.png"), QStringLiteral("分享"), Fonts::boldSystem(14), [this] {
                       // The share is told the card kind, 1 for this card.
                       if (AnimateComplete *target = m_delegate.get()) target->share(m_cardKind);
                   });
    endCard(n + 180, 108, 90, QStringLiteral("magic_get_successed.png"), 20);
}

void LanQiMagicBoxBasicView::hideCardAndResetBox() {
    // Leaves the box where it is; only the card goes and the closed picture returns.
    m_cardView->hide();
    if (m_box) m_box->setImage(picture(kBoxPicture));
}

void LanQiMagicBoxBasicView::closeButtonClicked() {
    // Only the discounted product asks first, since closing ends its purchase window; the answer
    // arrives in alertViewDidDismissWithButtonIndex.
    if (m_cardKind == 3) {
        auto *alert = new AlertView(QStringLiteral("小琪提示"), kCloseWarning, this, QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
        alert->show();
        return;
    }
    hideCardAndResetBox();
    close();
}

void LanQiMagicBoxBasicView::alertViewDidDismissWithButtonIndex(AlertView *, int buttonIndex) {
    // Only button 1, "确定", closes the card; any other answer leaves it shown.
    if (buttonIndex != 1) return;
    hideCardAndResetBox();
    close();
}

void LanQiMagicBoxBasicView::close() {
    // An empty value clears the stored detail link.
    markDetailHashLink(QString());
    // The purchase window ends with its card.
    cancelTimer();
    if (AnimateComplete *target = m_delegate.get()) target->closed();
}

// ---- The purchase window

QString LanQiMagicBoxBasicView::getTimeString(int seconds) {
    if (seconds > 59) {
        const int minutes = seconds / 60, rest = seconds % 60;
        // Over 59 seconds the time reads as minutes and two-digit seconds: 125 gives "2:05", 600
        // gives "10:00"; 59 or less, including negatives, is the plain number.
        return rest > 9 ? QStringLiteral("%1:%2").arg(minutes).arg(rest) : QStringLiteral("%1:0%2").arg(minutes).arg(rest);
    }
    return QString::number(seconds);
}

void LanQiMagicBoxBasicView::setButtonTitle() {
    // A running countdown is kept, so at most one timer ticks the window.
    if (m_updateTime.isValid()) return;
    m_updateTime = Timer::scheduled(1.0, true, this, [this] { autoUpdateTime(); });
}

void LanQiMagicBoxBasicView::autoUpdateTime() {
    // Each tick is recorded so missedSeconds can tell how much time away went untracked.
    m_ticks.ticked();
    // The value is shown before it drops: with a window of 3, ticks show 3, 2, 1 and 0, and the
    // tick that shows 0 also ends the window.
    if (m_buyButton) m_buyButton->setTitle(getTimeString(m_time), ControlState::Normal);
    m_time -= 1;
    if (m_time >= 0) return;
    // On expiry the card goes, the box bounces, the timer stops and the delegate is told the card
    // closed.
    hideCardAndResetBox();
    animatePlacardViewToCenter();
    cancelTimer();
    close();
}

void LanQiMagicBoxBasicView::cancelTimer() { m_updateTime.invalidate(); }

// Time away that the countdown did not tick through comes off the window.
void LanQiMagicBoxBasicView::onEnterForeground() {
    const UserDefaults &defaults = UserDefaults::standard();
    // m_time may fall below zero here; the next tick then shows that value and closes the card.
    const qint64 away = defaults.integer(QStringLiteral("enterForeground")) - defaults.integer(QStringLiteral("enterBackground"));
    m_time -= m_ticks.missedSeconds(away);
}
