#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "models/LQ_GetLottryData.h"
#include "platform/Clock.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/KeyframeAnimation.h"
#include "ui/ViewExtensions.h"

class ImageView;
class Label;
class POAAudio;
class TapGestureRecognizer;

// What the box view reports to its screen: the end of a shake and every card action.
class AnimateComplete {
public:
    virtual ~AnimateComplete() = default;
    virtual void endAnimated() = 0;
    virtual void share(int card) = 0;
    virtual void closed() = 0;
    virtual void gotoCashView() = 0;
    virtual void gotoBuy(const LQ_GetLottryData &data) = 0;
    virtual void gotoDetail(const QString &productId) = 0;
    virtual void GotoGetPrizeView(const QString &prizeName, const QString &hashLink) = 0;
};

// Optional: only screens that open the coupon claim answer it; no card sends it today.
class AnimateCompleteCashCoupon {
public:
    virtual ~AnimateCompleteCashCoupon() = default;
    virtual void GotoCashCouponView(const QString &prizeName, const QString &expireTime) = 0;
};

// The magic box and what a draw answer shows: the box with its shadow and stars, the note panel
// at the top, the speech bubble and the result cards. In card-only mode (the scanner) it only
// shows the cards.
class LanQiMagicBoxBasicView : public QWidget, public AlertViewDelegate, public AnimationDelegate {
    Q_OBJECT
public:
    static constexpr int kBubbleImageTag = 111;
    static constexpr int kBubbleTextTag = 112;
    static constexpr int kWindowSeconds = 900;
    static inline const QString kHintText = QStringLiteral("快点摇嘛，人家都等着急了^_^");
    static inline const QString kOverText = QStringLiteral("活动已结束，请以后再来");
    static inline const QString kNoChanceText = QStringLiteral("亲，累了吧，先歇会儿，明天再来摇吧");
    static inline const QString kErrorText = QStringLiteral("好像出问题了呦，等会再试试吧");
    static inline const QString kCloseWarning =
        QStringLiteral("你可以在奖品列表继续购买该商品,但需要在15分钟内完成支付");

    explicit LanQiMagicBoxBasicView(const QRectF &frame, QWidget *parent = nullptr);
    ~LanQiMagicBoxBasicView() override;

    void buildViewToMagicBox(bool magicBox);
    void beginMotion();
    void dealwithData(const LQ_GetLottryData &data);
    void errorDone();
    void setDefaultBg();
    void setBackgroundViewShow() {}

    AnimateComplete *delegate() const { return m_delegate.get(); }
    void setDelegate(AnimateComplete *delegate) { m_delegate = delegate; }

    // Minutes and seconds ("15:00", "10:05", "1:00") from a minute on, plain seconds below.
    static QString getTimeString(int seconds);

    // Steps named because the animations chain them.
    void moveMagicboxToCenter();
    void beginShakeMagicBox();
    void repeatMove();
    void moveMagicboxToBottom();
    void animatePlacardViewToCenter();
    void oneFingerTwoTaps();
    void setnoteLabeltext(const QString &text);
    void setnoteword(const QString &text);

    // The cards.
    void buildGetPrizeView(const LQ_GetLottryData &data);
    void closeButtonClicked();
    void close();
    void autoUpdateTime();
    void cancelTimer();
    void onEnterForeground();

    // What is shown, for the screens and tests.
    bool isMagicBox() const { return m_isMagicBox; }
    int m_card() const { return m_cardKind; }
    int time() const { return m_time; }
    int motionNum() const { return m_motionNum; }
    bool isShaking() const { return m_shakeTimer.isValid(); }
    bool isCounting() const { return m_updateTime.isValid(); }
    int isMoveNote() const { return m_isMoveNote; }
    int isMoving() const { return m_isMoving; }
    ImageView *boximage() const { return m_box; }
    ImageView *magicboxShadowImageView() const { return m_shadow; }
    QWidget *m_topnoteView() const { return m_noteView; }
    Label *m_topnoteLabel() const { return m_noteLabel; }
    Label *m_topnotesecondLabel() const { return m_noteSecondLabel; }
    QWidget *baseView() const { return m_cardView; }
    Button *buyButton() const { return m_buyButton; }
    POAAudio *audio() const { return m_audio.get(); }
    QString prizeName() const { return m_prizeName; }
    QString hashlink() const { return m_hashlink; }
    QString product_id() const { return m_productId; }
    // The bottom place's top: the content height less 175.
    qreal bottomY() const { return m_contentHeight - 175; }
    // The box stands in its bottom place: not up for a shake, not on its way down, not bouncing.
    bool isBoxResting() const;
    qreal contentHeight() const { return m_contentHeight; }
    // The card's buttons by title (empty when the card has none).
    Button *cardButton(const QString &title) const;
    Button *closeButton() const { return m_closeButton; }

    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;

signals:
    // The box has come back to its bottom place after a move or a bounce.
    void boxRested();

private:
    void showStrsViewWithAnimation();
    void hideStarsViewWithAnimation();
    void delayDoit();
    void animateTopviewDismiss();
    void revealNote();
    void showNoteWithText(const QString &text, bool withSecondLabel);
    void stopShakeTimer();
    void setBoxRotation(qreal radians);
    void rotatetwo();
    void showCashSuccess(const LQ_GetLottryData &data);
    void showNomalDealSuccess(const LQ_GetLottryData &data);
    void showSpecialDealSuccess(const LQ_GetLottryData &data);
    QWidget *beginCard();
    void endCard(qreal height, qreal y568, qreal y480, const QString &background, int topCap);
    Button *cardTextButton(const QRectF &frame, const QString &normal, const QString &highlighted,
                           const QString &title, const QFont &font, std::function<void()> action);
    Label *cardLabel(const QRectF &frame, const QString &text, const QFont &font, const QColor &color);
    void setButtonTitle();
    void hideCardAndResetBox();

    WeakDelegate<AnimateComplete> m_delegate;
    std::unique_ptr<POAAudio> m_audio;
    bool m_isMagicBox = false;
    qreal m_contentHeight = 0;

    ImageView *m_box = nullptr;
    ImageView *m_shadow = nullptr;
    ImageView *m_star = nullptr;
    ImageView *m_star2 = nullptr;
    ImageView *m_star3 = nullptr;
    QWidget *m_noteView = nullptr;
    ImageView *m_noteImage = nullptr;
    Label *m_noteLabel = nullptr;
    Label *m_noteSecondLabel = nullptr;
    QWidget *m_cardView = nullptr;
    QPointer<Button> m_buyButton;
    QPointer<Button> m_closeButton;
    TapGestureRecognizer *m_tap = nullptr;

    Timer m_shakeTimer;
    Timer m_updateTime;
    int m_noteShows = 0;
    CountdownTicks m_ticks;
    int m_motionNum = 0;
    int m_direction = 0;
    int m_isMoveNote = 0;
    int m_isMoving = 0;
    int m_cardKind = 0;
    int m_time = 0;
    bool m_secondLabelRetired = false;

    std::optional<LQ_GetLottryData> m_data;
    QString m_prizeName;
    QString m_hashlink;
    QString m_productId;
    QString m_expireTime;
    QString m_offAmount;
    QString m_balance;
};
