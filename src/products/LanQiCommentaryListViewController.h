#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "models/LQ_ReportData.h"
#include "products/CommentaryBuyScreen.h"
#include "products/LanQi_DetailProductPageView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/WebView.h"

class Button;
class ImageView;
class Label;
class LQCommentStarView;

// A row of the reviews screen: title, nickname and abstract, with the 精华 badge and the
// stars that the screen adds.
class LanQiCommentaryListTableCell : public TableViewCell {
    Q_OBJECT
public:
    inline static const QString kIdentifier = QStringLiteral("LanQiCommentaryListTableCellIdentifier");
    static constexpr int kStarsTag = 201;
    static constexpr int kBadgeTag = 1122;

    LanQiCommentaryListTableCell();

    Label *m_label_title() const { return m_title; }
    Label *m_label_data() const { return m_data; }
    Label *m_label_userName() const { return m_userName; }
    Label *m_label_userInfo() const { return m_userInfo; }

private:
    Label *m_title;
    Label *m_data;
    Label *m_userName;
    Label *m_userInfo;
};

// The product's detail page, real-photo page and paged customer reports behind a 详情 / 实拍 /
// 口碑 switch, over the product page's borrowed buy bar.
class LanQiCommentaryListViewController : public CommentaryBuyScreen,
                                          public TableViewDataSource,
                                          public TableViewDelegate,
                                          public WebViewDelegate,
                                          public LanqiReportActionDelegate,
                                          public DetailReportFailureDelegate {
    Q_OBJECT
public:
    inline static const QString kNoReports = QStringLiteral("该商品没有口碑信息");

    LanQiCommentaryListViewController(const QString &pageSource, const QString &detailUrl,
                                      const QString &auctionUrl, QWidget *buyButtonView,
                                      const QVariantList &skuArray, const QVariant &sku, int tag,
                                      QWidget *parent = nullptr);
    ~LanQiCommentaryListViewController() override;

    // The switch and the tabs.
    void setNavigationItemTitleViewWithShowReport(bool showReport);
    void setCurrentLoginAndRegistType(int tag);
    void selectTitleButton();
    void titleButtonClicked(Button *sender);
    void go2Detail();
    void go2Evaluate();

    // The reports.
    void starRequestReportListAction(int page);
    void onReportActionSuccess(const LQ_ReportData &data) override;
    void onReportActionFailed() override;

    void buyButtonClicked() override;
    bool saleSourcesTakeCategory() const override { return false; }

    // The table.
    int numberOfRowsInSection(TableView *, int) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 110; }
    void willDisplayCell(TableView *table, TableViewCell *cell, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(ScrollView *) override { m_pagingHeld = false; }

    // The web tabs: only web pages, and https away from this machine.
    bool webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int) override;
    void webViewDidStartLoad(WebView *) override;
    void webViewDidFinishLoad(WebView *) override;
    void webViewDidFailLoadWithError(WebView *, const Error &) override;

    // What the screen holds.
    int tag() const { return m_tag; }
    QString detailUrl() const { return m_detailUrl; }
    QString auctionUrl() const { return m_auctionUrl; }
    QString m_str_productID() const { return m_productId; }
    const QList<LQ_ReportItemData> &m_mutarray_reportList() const { return m_reports; }
    std::optional<LQ_ReportData> m_data_report() const { return m_report; }
    int m_int_currpage() const { return m_currPage; }
    int m_int_pagesize() const { return m_pageSize; }
    bool m_isRequesting() const { return m_requesting; }
    TableView *m_table_reportList() const { return m_table; }
    WebView *webView() const { return m_webView; }
    QWidget *m_footerview() const { return m_footer; }
    bool isFooterLoading() const { return m_footerLoading; }
    Button *titleButton(int tag) const;
    Button *retryButton() const { return m_retry; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setFooterLoading(bool on);
    void networkActivity(bool on);

    QString m_detailUrl;
    QString m_auctionUrl;
    int m_tag = 0;
    QString m_productId;
    QList<LQ_ReportItemData> m_reports;
    std::optional<LQ_ReportData> m_report;
    int m_currPage = 1;
    int m_pageSize = 10;
    bool m_requesting = false;
    bool m_footerLoading = false;
    bool m_activity = false;
    bool m_pagingHeld = false;  // a page failed: the next one waits for the finger
    bool m_pagingEnded = false;  // a later page came back empty: nothing more is asked
    int m_askedPage = 1;         // the page of the request under way
    QPointer<DetailReportAction> m_reportAction;
    TableView *m_table = nullptr;
    QPointer<WebView> m_webView;
    QPointer<QWidget> m_footer;
    QPointer<Button> m_retry;  // the first page failed: another try
    QPointer<Button> m_detailButton;
    QPointer<Button> m_evaluateButton;
    QPointer<Button> m_reportButton;
};
