#pragma once

// The deal side of the catalogue: today's deals, one deal's detail, past deals, activities,
// the luxury list, the customer reports of the review host and the front cover.

#include <QJsonValue>
#include <QVariant>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_DealPromotionData.h"
#include "models/LQ_FrontCoverData.h"
#include "models/LQ_HistoryProductData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_HomecCategoriesData.h"
#include "models/LQ_LuxuryPageData.h"
#include "models/LQ_MallPromotionData.h"
#include "models/LQ_ReportData.h"
#include "models/LQ_ReportDetailData.h"

class LanqiHomeDealActionDelegate {
public:
    virtual ~LanqiHomeDealActionDelegate() = default;
    virtual void successWithHomeDeal(const LQ_HomePageData &data) = 0;
    virtual void successWithHomecCategoriesData(const LQ_HomecCategoriesData &data) = 0;
};

// "deal/home_deals_v2.json": the first tab's deals; also feeds the deal filter store.
class LanqiHomeDealsAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiHomeDealsAction(QObject *delegate);
    ~LanqiHomeDealsAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    // rowsPerPage and sort are not sent: the server always gets 1000 rows per page.
    void requestHomeDealActionWithPage(int page, int rowsPerPage, const QVariant &sort,
                                       const std::optional<QString> &is_first_open);
    // Writes data to "cache.txt" in the documents folder (atomically). Nothing calls it.
    static bool saveDataToFile(const QByteArray &data);

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LanqiDealDetailActionDelegate {
public:
    virtual ~LanqiDealDetailActionDelegate() = default;
    virtual void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) = 0;
};

// "deal/detail.json" (a deal) and "pop/detail.json" (a brand-sale product).
class LanQiDealDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiDealDetailAction(QObject *delegate);
    ~LanQiDealDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startDealDetailActionWithHashID(const std::optional<QString> &hashID);
    void startPopDetailActionWithHashID(const std::optional<QString> &hashID);
    void cancelRequest() override;

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    void start(const QString &path, const std::optional<QString> &hashID);
    LQWeakDelegate m_delegate;
};

class LanqiDealHistoryActionDelegate {
public:
    virtual ~LanqiDealHistoryActionDelegate() = default;
    virtual void onDealHistorySuccessWithData(const LQ_HistoryProductData &data) = 0;
};

// "deal/history.json": the past deals.
class LanqiDealHistoryAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiDealHistoryAction(QObject *delegate);
    ~LanqiDealHistoryAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Each field only when its argument is given (not none).
    void startDealHistoryRequestActionWithPage(const std::optional<QString> &page,
                                               const std::optional<QString> &rowsPerPage,
                                               const std::optional<QString> &brandID,
                                               const std::optional<QString> &categoryID,
                                               const std::optional<QString> &functionID,
                                               const std::optional<QString> &searchKeyWord);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The review host's origin (scheme and host), from the settings. Plain http is kept only for a
// loopback host (the local sandbox); any other host is reached over https.
QString LQReviewHostOrigin();

class LanqiReportActionDelegate {
public:
    virtual ~LanqiReportActionDelegate() = default;
    virtual void onReportActionSuccess(const LQ_ReportData &data) = 0;
};

// "/ajax/reports_aggregate.json" on the review host: a product's customer reports.
class LanqiReportAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiReportAction(QObject *delegate);
    ~LanqiReportAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Ordered fields ending at the first none argument; "from" = "mobile" last.
    void startReportsActionWithID(const std::optional<QString> &productID, const std::optional<QString> &page,
                                  const std::optional<QString> &rowsPerPage, const std::optional<QString> &rating);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiReportDetailActionDelegate {
public:
    virtual ~LanqiReportDetailActionDelegate() = default;
    virtual void onReportDetailActionSuccessWithData(const LQ_ReportDetailData &data) = 0;
};

// "/ajax/report_info.json" on the review host: one report in full.
class LanqiReportDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiReportDetailAction(QObject *delegate);
    ~LanqiReportDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startReportDetailActionWithID(const std::optional<QString> &reportID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiDealPromotionDetailActionDelegate {
public:
    virtual ~LanqiDealPromotionDetailActionDelegate() = default;
    virtual void onDealPromotionDetailActionSuccessWithData(const LQ_DealPromotionData &data) = 0;
};

// "activity/deal.json": the deals of one activity.
class LanqiDealPromotionDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiDealPromotionDetailAction(QObject *delegate);
    ~LanqiDealPromotionDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startDealPromotionDetailActionWithLabel(const std::optional<QString> &label);

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class RizidUrivPromotionDetailActionDelegate {
public:
    virtual ~RizidUrivPromotionDetailActionDelegate() = default;
    virtual void onMallPromotionDetailActionSuccessWithData(const LQ_MallPromotionData &data) = 0;
};

// "activity/mall.json": the mall products of one activity.
class RizidUrivPromotionDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivPromotionDetailAction(QObject *delegate);
    ~RizidUrivPromotionDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMallPromotionDetailActionWithLabel(const std::optional<QString> &label);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartLuxurActionDelegate {
public:
    virtual ~LanqiStartLuxurActionDelegate() = default;
    virtual void onStartLuxurActionSuccessWithData(const LQ_LuxuryPageData &data) = 0;
};

// "deal/luxury.json": the luxury list.
class LanqiLuxuryAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiLuxuryAction(QObject *delegate);
    ~LanqiLuxuryAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startLuxury();

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiFrontCoverActionDelegate {
public:
    virtual ~LanqiFrontCoverActionDelegate() = default;
    virtual void successWithFrontCover(const LQ_FrontCoverData &data) = 0;
};

// The front cover, from a whole URL the caller gives; no failure reaches anyone.
class LanqiFrontCoverAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiFrontCoverAction(QObject *delegate);
    ~LanqiFrontCoverAction() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    void startRequestFrontAction(const QString &url);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};
