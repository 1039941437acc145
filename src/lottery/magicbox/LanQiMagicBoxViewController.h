#pragma once

#include <QPointer>
#include <QStringList>
#include <optional>

#include "api/requests/account/AccountRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"
#include "platform/MotionSource.h"
#include "shell/BaseViewController.h"
#include "ui/ActionSheet.h"

class Button;
class ImageView;
class LanQiMagicBoxBottomView;

// The shake-to-win magic box: a shake asks the server for a draw while the box shakes at least
// 35 ticks, then the box view shows the answer: a card, a bubble or a note. Card actions come
// back here and lead to the prize list, the claim, the product, the purchase or a share.
class LanQiMagicBoxViewController : public BaseViewController,
                                    public LanqiStartMagicPrizeActionDelegate,
                                    public LanqiStartLotteryActionDelegate,
                                    public LanqiUserInfoActionDelegate,
                                    public AnimateComplete,
                                    public ActionSheetDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("魔盒摇一摇");
    static inline const QString kPageName = QStringLiteral("魔盒");

    // The moment chooses the background ("normal", "night", else the magic time); the texts
    // feed the winners ticker.
    LanQiMagicBoxViewController(const QString &moment, const QStringList &bottomArray, QWidget *parent = nullptr);
    ~LanQiMagicBoxViewController() override;

    int isGetPrize() const { return m_isGetPrize; }
    void setIsGetPrize(int value) { m_isGetPrize = value; }
    QString momentType() const { return m_momentType; }
    QString prizename() const { return m_prizename; }
    const std::optional<LQ_GetLottryData> &m_getLottryData() const { return m_data; }
    LanQiMagicBoxBasicView *m_baseView() const { return m_box; }
    LanQiMagicBoxBottomView *m_bottomView() const { return m_ticker; }
    ImageView *backgroundView() const { return m_background; }
    // The desktop's stand-in for shaking the phone, on this screen only.
    Button *shakeButton() const { return m_shakeButton; }
    bool isquesting() const { return m_isquesting; }
    int card() const { return m_card; }
    QStringList m_bottomArray() const { return m_texts; }

    // A motion begins (the shake key, or a test).
    void motionBegan(MotionSource::Motion motion);
    void GotoMyPrizeListView();

    // Requests.
    void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                const QJsonValue &moment) override;
    void onStartMagicPrizeActionFailWithData() override;
    void onStartLotteryActionSuccessWithData(const LQ_GetLottryData &data) override;
    void successWithUserInfo(const LQ_UserAccountInfoData &data) override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;

    // The box view.
    void endAnimated() override;
    void share(int card) override;
    void closed() override;
    void gotoCashView() override;
    void gotoBuy(const LQ_GetLottryData &data) override;
    void gotoDetail(const QString &productId) override;
    void GotoGetPrizeView(const QString &prizeName, const QString &hashLink) override;

    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setViewIsCanBeDeck();
    void dealGetLottryData();
    void endRunningDraw();
    void showShakeButtonWithoutCard();
    void requestUserInfo();
    void pushScreen(const QString &className, const QVariantMap &values);

    QString m_momentType;
    QStringList m_texts;
    int m_isGetPrize = 1;
    int m_card = 0;
    bool m_isquesting = false;
    bool m_isEndAnimated = false;
    bool m_answerWaiting = false;
    bool m_isUserinfoRequest = false;
    bool m_hasAppeared = false;
    std::optional<LQ_GetLottryData> m_data;
    QString m_prizename;
    ImageView *m_background = nullptr;
    LanQiMagicBoxBasicView *m_box = nullptr;
    LanQiMagicBoxBottomView *m_ticker = nullptr;
    Button *m_shakeButton = nullptr;
    QPointer<LanqiMagicLotteryAction> m_getLottryAction;
    QPointer<LanqiUserInfoAction> m_userInfoAction;
};
