#pragma once

// The lottery deal (stage, verification code, joining), the magic box (opening, draw, scan,
// prizes, claim, location) and likes.

#include <QJsonObject>
#include <QStringList>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQMyLike.h"
#include "models/LQ_CommonResultData.h"
#include "models/LQ_GetLottryData.h"
#include "models/LQ_LotteryStatusData.h"

using LQOptionalText = std::optional<QString>;

class LanqiLotteryStatusActionDelegate {
public:
    virtual ~LanqiLotteryStatusActionDelegate() = default;
    virtual void onLotteryStatusActionSuccessWithData(const LQ_LotteryStatusData &data) = 0;
};

// "lottery/user_lottery_stage.json": whether and how the shopper may join a lottery deal.
class LanqiLotteryStatusAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiLotteryStatusAction(QObject *delegate);
    ~LanqiLotteryStatusAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startLotteryStatusActionWithHashID(const LQOptionalText &hashID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiSendLotteryVerifyCodeActionDelegate {
public:
    virtual ~LanqiSendLotteryVerifyCodeActionDelegate() = default;
    virtual void onSendLotteryVerifyCodeActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "lottery/send_verify_code.json".
class LanqiSendLotteryVerifyCodeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSendLotteryVerifyCodeAction(QObject *delegate);
    ~LanqiSendLotteryVerifyCodeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startSendLotteryVerifyCodeActionWithHashID(const LQOptionalText &hashID, const LQOptionalText &mobile);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiJoinLotteryActionDelegate {
public:
    virtual ~LanqiJoinLotteryActionDelegate() = default;
    virtual void onJoinLotteryActionSuccessWithData(const LQ_CommonResultData &data) = 0;
};

// "lottery/join.json".
class LanqiJoinLotteryAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiJoinLotteryAction(QObject *delegate);
    ~LanqiJoinLotteryAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startJoinLotteryActionWithHashID(const LQOptionalText &hashID, const LQOptionalText &addressID,
                                          const LQOptionalText &verifyCode, const LQOptionalText &allowSendWeibo);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartMagicPrizeActionDelegate {
public:
    virtual ~LanqiStartMagicPrizeActionDelegate() = default;
    // The winner texts for the ticker (none when the answer had no "data" object) and the
    // box's "moment" as received ("normal", "night", ...).
    virtual void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                        const QJsonValue &moment) = 0;
    // A failed transfer or a refused answer.
    virtual void onStartMagicPrizeActionFailWithData() {}
};

// "magic_box/show.json": opening the magic box. Silent towards onRequestError; success only on
// result "1", so a refused answer never opens the box.
class LanqiMagicPrizeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMagicPrizeAction(QObject *delegate);
    ~LanqiMagicPrizeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMagicPrize();

protected:
    void onRequestFinish(const QString &responseText) override;
    void onRequestFailed(const QString &text) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartMagicToShowActionDelegate {
public:
    virtual ~LanqiStartMagicToShowActionDelegate() = default;
    // The envelope's "data" as received: the integer 1 turns the home screen's entry on.
    virtual void onStartMagicToShowActionSuccessWithData(const QJsonValue &data) = 0;
};

// "magic_box/open_magic_box.json"; silent.
class LanqiMagicShowAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMagicShowAction(QObject *delegate);
    ~LanqiMagicShowAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMagicShow();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartLotteryActionDelegate {
public:
    virtual ~LanqiStartLotteryActionDelegate() = default;
    virtual void onStartLotteryActionSuccessWithData(const LQ_GetLottryData &data) = 0;
};

// "magic_box/play.json": one draw.
class LanqiMagicLotteryAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMagicLotteryAction(QObject *delegate);
    ~LanqiMagicLotteryAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // A key that is none goes as the empty text.
    void startGetLotterykey(const LQOptionalText &key);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartMyPrizeActionDelegate {
public:
    virtual ~LanqiStartMyPrizeActionDelegate() = default;
    // The envelope's "data" as received: the array of prize rows.
    virtual void onStartMyPrizeActionSuccessWithData(const QJsonValue &data) = 0;
};

// "magic_box/history.json": every prize won, in one answer (page arguments are not sent).
class LanqiMyPrizeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMyPrizeAction(QObject *delegate);
    ~LanqiMyPrizeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMyPrizePage(const LQOptionalText &page, const LQOptionalText &perPage);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartMagicGetPrizeActionDelegate {
public:
    virtual ~LanqiStartMagicGetPrizeActionDelegate() = default;
    // The order id made for the prize (number or text), or "error" / "expired".
    virtual void onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) = 0;
    virtual void onPayActionFailWithNeedVerifyMobile(const QString &message) = 0;
    virtual void onPayActionFailWithMassage(const QString &message) = 0;
};

// "magic_box/receive.json": claims a prize as an order. Exactly one callback per answer;
// envelope errors come only through the callbacks.
class LanqiMagicGetPrizeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMagicGetPrizeAction(QObject *delegate);
    ~LanqiMagicGetPrizeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Values that are none go as the empty text.
    void startMagicGetPrizeHashLink(const LQOptionalText &hashLink, const LQOptionalText &addressID,
                                    const LQOptionalText &receiveTime, const LQOptionalText &useBalance,
                                    const LQOptionalText &gateway);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LQZxingRequestDelegate {
public:
    virtual ~LQZxingRequestDelegate() = default;
    virtual void requestZxingSuccess(const LQ_GetLottryData &data) = 0;
    // Never sent by the request; the scanner answers it for its own texts.
    virtual void requestZxingFailed(const QString &message) = 0;
};

// "magic_box/surprise.json": the draw of a scanned code.
class LQZxingRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQZxingRequest(QObject *delegate);
    ~LQZxingRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startZxingRequest(const LQOptionalText &code, const LQOptionalText &key);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQSendLocationActionsDelegate {
public:
    virtual ~LQSendLocationActionsDelegate() = default;
    virtual void requestSendLocationActionsSuccess(const QJsonObject &envelope) = 0;
};

// "magic_box/submit_location.json"; answered after every reply with the whole envelope.
class LQSendLocationActions : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQSendLocationActions(QObject *delegate);
    ~LQSendLocationActions() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startSendLocationActionsRequestWithLatitude(const LQOptionalText &latitude, const LQOptionalText &longitude);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQAddToMyLikeRequestDelegate {
public:
    virtual ~LQAddToMyLikeRequestDelegate() = default;
    // Every answer: the whole envelope; its "message" tells adding ("添加成功") from removing
    // ("成功删除").
    virtual void requestAddToMyLikeSuccess(const QJsonObject &envelope) = 0;
};

// "like/add.json" and "like/remove.json".
class LQAddToMyLikeRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQAddToMyLikeRequest(QObject *delegate);
    ~LQAddToMyLikeRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startAddToMyLikeListRequestWithProductId(const LQOptionalText &productID);
    void startRemoveFromeMyLikeListRequestWithProductId(const LQOptionalText &productID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQMyLikeListRequestDelegate {
public:
    virtual ~LQMyLikeListRequestDelegate() = default;
    virtual void requestMyLikeListSuccess(const LQMyLike &data) = 0;
};

// "like/likes.json". Success only on result "1": an error never shows as an empty list.
class LQMyLikeListRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQMyLikeListRequest(QObject *delegate);
    ~LQMyLikeListRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMyLikeListRequestWithCurrPage(int currPage, int rowsPerPage);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
