/*
 * Declares the product detail page widget together with the small types around it. DetailRecord
 * holds a loaded product as either a deal-like record or a mall record, and DetailPageHost and
 * DetailBrowserRecordHost are the interfaces the page calls back into on the screen that hosts it.
 * The page is its own table data source and table delegate, and it is also the delegate of its
 * detail, review, alert, buy-bar, commentary and picker objects, so request results and taps
 * return to it through the overridden callbacks. It keeps the loaded product in m_deal or m_mall,
 * tracks sale times and state for the countdown, and holds the child views it builds through
 * QPointer so that a destroyed child reads as null.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "api/requests/deal/DealRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_ReportData.h"
#include "platform/Clock.h"
#include "products/DetailSaleState.h"
#include "products/LQCommentaryView.h"
#include "products/LQDetailProductBuyButtonView.h"
#include "products/SizePickerRows.h"
#include "shell/BaseViewController.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "views/Controls.h"

class BaseViewController;
class Button;
class ImageView;
class Label;

// One loaded product of the detail page: a deal-like record or a mall record.
struct DetailRecord {
    // At most one of these is expected per load. A deal-like source fills deal and a mall source
    // fills mall; a record with neither set counts as null.
    std::shared_ptr<LQ_DealProductData> deal;
    std::shared_ptr<LQ_MallProductDetailData> mall;

    bool isNull() const { return !deal && !mall; }
    // Only deal records carry a hash id, so a mall-only record yields an empty string.
    // product_id() below prefers the deal's id whenever both are set.
    QString hash_id() const { return deal ? deal->hash_id() : QString(); }
    QString product_id() const {
        return deal ? deal->product_id() : mall ? mall->product_id() : QString();
    }
};

// What the page asks of the screen that hosts it.
class DetailPageHost {
public:
    virtual ~DetailPageHost() = default;
    virtual void setM_product_id(const QString &productId) = 0;
    virtual void addProductDetailData(int position, const DetailRecord &record) = 0;
    virtual void JudgeNeedReloadTable(int position, const DetailRecord &record) = 0;
    virtual void setShareButton(bool show, const DetailRecord &record) = 0;
    virtual QString m_curSku() const = 0;
    virtual void setM_curSku(const QString &sku) = 0;
    virtual void requestAddToShoppingCartNeedId(bool needId) = 0;
    virtual void action_onsaleToRemind() = 0;
    virtual void action_go2LotteryPayCenter() = 0;
};
// A host that also keeps the browsing history.
class DetailBrowserRecordHost {
public:
    virtual ~DetailBrowserRecordHost() = default;
    virtual void saveAsBrowserRecord(const QString &id) = 0;
};

// The failure of the page's review request (transport or envelope).
class DetailReportFailureDelegate {
public:
    virtual ~DetailReportFailureDelegate() = default;
    virtual void onReportActionFailed() = 0;
};

// The review request of the page: its failures reach the page too.
class DetailReportAction : public LanqiReportAction {
    Q_OBJECT
public:
    using LanqiReportAction::LanqiReportAction;

protected:
    // The finish hook is overridden as well as the failure hook because a transport-level success
    // can still carry a failed envelope in its response text.
    void onRequestFinish(const QString &responseText) override;
    void onRequestFailed(const QString &text) override;

private:
    void failed();
};

// The scrolling body of the product detail screen: loads the product by its source, keeps
// its sale state with a 0.1 s countdown, shows it as one table under a pinned buy bar and
// turns the bar's taps into the host's cart, reminder and lottery roads.
class LanQi_DetailProductPageView : public QWidget,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public LanqiBaseActionDelegate,
                                    public LanqiDealDetailActionDelegate,
                                    public RizidUrivProductDetailActionDelegate,
                                    public LanqiReportActionDelegate,
                                    public DetailReportFailureDelegate,
                                    public AlertViewDelegate,
                                    public LQDetailProductBuyButtonViewDelegate,
                                    public LQCommentaryViewDelegate,
                                    public SizePickerRows {
    Q_OBJECT
public:
    // These tags are the values the page uses to recognise its own alert and child views, so each
    // one must stay distinct from the others it looks up.
    static constexpr int kNotFoundAlertTag = 123456789;
    static constexpr int kTimeStripTag = 1112;
    static constexpr int kCountdownLabelTag = 2003;
    static constexpr int kSizeChooserTag = 1111;
    static constexpr int kPromotionsTag = 222;
    static constexpr int kPickerTag = 2020;
    static constexpr int kPickerWheelTag = 1000;
    static constexpr int kPageSize = 10;
    inline static const QString kChooseSize = QStringLiteral("请选择种类");

    LanQi_DetailProductPageView(const QRectF &frame, const QString &category,
                                QWidget *parent = nullptr);
    ~LanQi_DetailProductPageView() override;

    // Loading.
    void resetDatawithHashId(const QString &hashId, const QString &pageSource,
                             const QString &category, const DetailRecord &data);
    void reloadAllData();
    void refreshData();
    void loadDealDetail();
    void loadPopDetail();
    void loadMallDetail();
    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    // Whether the page can draw a found deal or mall product: what it always draws is given.
    static bool drawsDeal(const LQ_DealProductData &data);
    static bool drawsMall(const LQ_MallProductDetailData &data);
    // page selects which page of reviews to fetch. m_isRequesting and m_report below hold the
    // in-flight flag and the last result of these requests.
    void starRequestReportListAction(int page);
    void onReportActionSuccess(const LQ_ReportData &data) override;
    void onReportActionFailed() override;
    void reloadCommentaryData() override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    // Sale state and countdown.
    int getSecCurrentTimeState() const;
    int getCurrentTimeState() const;
    void createTimer();
    void cancelTimer();
    void autoUpdateTime();
    void refreshTimeInfo();
    void fitCountdownText();
    void reloadTable();
    // The reload of the page's own appearance: it takes back the bar a screen on top borrowed.
    void reloadTableTakingBackBar();
    void releaseAllRetain();

    // The table.
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    // Section 0 is the only section with a header, and it is 60 high; every other section reports
    // a height of 0.
    qreal heightForHeaderInSection(TableView *, int section) override {
        return section == 0 ? 60 : 0;
    }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void createTopImageView();
    void downbgPic();
    void createTimeHeader();
    void refund_policyClicked(int tag);
    void goDetail(int tag);
    void commentaryListCellSelected(int index) override;
    void downleftPic(int row);

    // The buy bar and the size choice.
    LQDetailProductBuyButtonView *createDetailProductBuyButtonView();
    void upBuyButtonView();
    void buyButtonClicked() override;
    void checkAndRequestAddShopCart();
    void setDefaultSizeBtn();
    QWidget *chooseSkuView();
    void skuButtonClicked(int tag);
    void updateSkuView(int index);
    void action_selectSize(bool fromButton);
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    // The picker reads its rows from m_sizeArrList, the same list m_sizeArr() returns, not from
    // m_allSizes behind m_array_size().
    const QList<LQ_ProductSizeData> &pickerSizes() const override { return m_sizeArrList; }

    // What the page holds.
    QString m_hashId() const { return m_hashIdText; }
    QString m_pageSource() const { return m_source; }
    QString m_category() const { return m_categoryText; }
    std::shared_ptr<LQ_DealProductData> m_DealProductData() const { return m_deal; }
    std::shared_ptr<LQ_MallProductDetailData> m_MallProductData() const { return m_mall; }
    const QList<LQ_ProductSizeData> &m_array_size() const { return m_allSizes; }
    const QList<LQ_ProductSizeData> &m_sizeArr() const { return m_sizeArrList; }
    QString m_sku() const { return m_skuText; }
    QString m_sizeName() const { return m_sizeNameText; }
    int m_runningState() const { return m_state; }
    int m_total_tableRow() const { return m_rowCount; }
    int m_curSizeIndex() const { return m_curSize; }
    // Both texts come from the countdown line model, not from a label, so they can be read even
    // when no countdown label exists.
    QString m_timeLableText() const { return m_countdownLine.time(); }
    QString m_statusLabelText() const { return m_countdownLine.status(); }
    BaseViewController *m_VC() const { return m_controller; }
    void setM_VC(BaseViewController *controller) { m_controller = controller; }
    // This always returns 0; the page keeps no position of its own to report.
    int m_currentPos() const { return 0; }
    ImageView *goodsDetailImageView() const { return m_goodsImage; }
    // The optional is returned by value, so a caller gets its own copy of any stored review data.
    std::optional<LQ_ReportData> m_data_report() const { return m_report; }
    bool isRequestingReports() const { return m_isRequesting; }
    TableView *m_tableView() const { return m_table; }
    QWidget *timeStrip() const { return m_timeStrip; }
    QWidget *skuView() const { return m_skuView; }
    LQCommentaryView *commentaryView() const { return m_commentary; }
    Button *headerDownloadButton() const { return m_headerButton; }
    // The timer counts as running exactly while m_timer is valid, so whatever cancelTimer() does
    // has to leave it invalid for this to report false.
    bool isTimerRunning() const { return m_timer.isValid(); }
    int tableReloadCount() const { return m_reloads; }
    LanqiCommonPickerView *sizePicker() const { return m_picker; }
    // Deal-like sources: "deal", "Luxury" and "media".
    bool isDealLike() const;

private:
    DetailPageHost *host() const;
    void loadFailed();
    void showNotFound();
    void startDetailRequest(int kind);
    QString nameText() const;
    QString titleText() const;
    bool hasPromotions() const;
    bool showsChooser() const;
    // There is one height helper for each of rows 0 to 3, which matches the default m_rowCount of
    // 4.
    qreal row0Height() const;
    qreal row1Height() const;
    qreal row2Height() const;
    qreal row3Height() const;
    void constructImageAndInfoCell(TableViewCell *cell);
    void constructHeadCell(TableViewCell *cell);
    void constructAttributeCell(TableViewCell *cell);
    void layout_FunctionTableViewCell(TableViewCell *cell);
    void similarProductsRecommendedCell(TableViewCell *cell);
    void constructProductListCell(TableViewCell *cell, int row);
    QList<LQ_MallRecommendGroupData> relatedProducts() const;
    QString eventPrefixSource() const;

    // m_flashSale must stay equal to whether m_categoryText is "second_kill", because the
    // countdown reads the flag every tick; any change to the category text has to update both.
    void setCategoryText(const QString &category);

    QString m_hashIdText;
    QString m_categoryText;
    bool m_flashSale = false;  // m_categoryText is "second_kill"; read every tick
    QString m_source;
    // QPointer clears itself when the pointed-to QObject is destroyed, so a deleted request object
    // reads as null here rather than leaving a dangling pointer.
    QPointer<LanQiDealDetailAction> m_dealDetailAction;
    QPointer<RizidUrivProductDetailAction> m_mallDetailAction;
    QPointer<DetailReportAction> m_reportAction;
    // These shared pointers are what m_DealProductData() and m_MallProductData() hand out, so
    // callers share ownership of the loaded record with the page.
    std::shared_ptr<LQ_DealProductData> m_deal;
    std::shared_ptr<LQ_MallProductDetailData> m_mall;
    DetailSaleState::Times m_times;  // the loaded deal's times, read once per load
    // This holds the full size list of the product, while m_sizeArrList is the list the picker and
    // m_sizeArr() expose; the two are kept as separate lists.
    QList<LQ_ProductSizeData> m_allSizes;
    QList<QPair<QString, QString>> m_properties;
    QList<LQ_ProductSizeData> m_sizeArrList;
    QString m_skuText;
    QString m_sizeNameText;
    Timer m_timer;
    // This is the sale state that m_runningState() reports; m_oldState keeps a second value next
    // to it.
    int m_state = 0;
    // This starts at 4 and is reported by m_total_tableRow().
    int m_rowCount = 4;
    // This is the index of the chosen size, reported by m_curSizeIndex().
    int m_curSize = 0;
    DetailSaleState::CountdownLine m_countdownLine;
    QPointer<BaseViewController> m_controller;
    // These children are held through QPointer, so when a view is destroyed the member reads as
    // null instead of pointing at freed memory.
    QPointer<QWidget> m_timeStrip;
    QPointer<Label> m_countdownLabel;
    // The length and first character of the text last fitted to the red pill.
    std::optional<std::pair<qsizetype, char16_t>> m_countdownShape;
    TableView *m_table = nullptr;
    int m_oldState = 0;
    QPointer<ImageView> m_goodsImage;
    QPointer<Button> m_headerButton;
    // This stays empty until a review result is stored.
    std::optional<LQ_ReportData> m_report;
    bool m_isRequesting = false;
    QPointer<LQDetailProductBuyButtonView> m_bar;
    QPointer<QWidget> m_skuView;
    QPointer<LQCommentaryView> m_commentary;
    QPointer<LanqiCommonPickerView> m_picker;
    qreal m_offsetY1 = 0;
    // This counts table reloads and is exposed through tableReloadCount().
    int m_reloads = 0;
};
