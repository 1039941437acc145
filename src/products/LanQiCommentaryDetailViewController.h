#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/deal/DealRequests.h"
#include "models/LQ_ReportDetailData.h"
#include "products/CommentaryBuyScreen.h"
#include "ui/WebView.h"

class Button;
#include "products/LQCommentStarView.h"

// The review detail's request: its failures reach the screen too.
class ReportDetailRequest : public LanqiReportDetailAction {
    Q_OBJECT
public:
    using LanqiReportDetailAction::LanqiReportDetailAction;

protected:
    void onRequestFinish(const QString &responseText) override;
    void onRequestFailed(const QString &text) override;

private:
    void failed(const QString &message);
};

class ReportDetailFailureDelegate {
public:
    virtual ~ReportDetailFailureDelegate() = default;
    virtual void onReportDetailActionFailed(const QString &message) = 0;
};

// One customer report in full: a header with title, author, age, stars and the 精华 badge,
// the report's own HTML below it, and the product page's borrowed buy bar.
class LanQiCommentaryDetailViewController : public CommentaryBuyScreen,
                                            public LanqiReportDetailActionDelegate,
                                            public ReportDetailFailureDelegate,
                                            public WebViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBadgeTag = 1122;
    static constexpr int kFlightTag = 23921;

    LanQiCommentaryDetailViewController(const QString &reportId, const QString &pageSource,
                                        QWidget *buyButtonView, const QVariantList &skuArray,
                                        const QVariant &sku, QWidget *parent = nullptr);
    ~LanQiCommentaryDetailViewController() override;

    void onReportDetailActionSuccessWithData(const LQ_ReportDetailData &data) override;
    void onReportDetailActionFailed(const QString &message) override;
    void buyButtonClicked() override { AddShopingCar(); }

    // The shopper's report renders as text: no script, no local files, no base address, and
    // nothing navigates away from it inside the view.
    bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &, int type) override;
    void webViewDidFinishLoad(WebView *) override;
    void webViewDidFailLoadWithError(WebView *web, const Error &error) override;

    void startAddToCartAnimation();

    QString m_str_reportId() const { return m_reportId; }
    std::optional<LQ_ReportDetailData> m_data_reportDetail() const { return m_report; }
    WebView *m_web_content() const { return m_web; }
    Button *m_button_right() const { return m_rightButton; }
    QWidget *titleView() const { return m_titleView; }
    LQCommentStarView *starView() const { return m_stars; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void showAddedToCart(const LQ_CartAddData &data) override;

private:
    QString m_reportId;
    std::optional<LQ_ReportDetailData> m_report;
    QPointer<ReportDetailRequest> m_reportAction;
    QPointer<WebView> m_web;
    QPointer<Button> m_rightButton;
    QPointer<QWidget> m_titleView;
    QPointer<LQCommentStarView> m_stars;
    QPointer<QWidget> m_flight;
};
