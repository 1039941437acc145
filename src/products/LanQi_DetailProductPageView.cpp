/*
 * Shows one product's detail page, either a deal (sources "deal", "Luxury", "media") read from
 * m_deal or a mall product read from m_mall, as a one-section table: a picture header, fixed rows
 * 0 to 4, then one row per related product. resetDatawithHashId either draws data it is handed or
 * starts a deal, pop or mall request. The success handler checks the answer, stores it and calls
 * reloadAllData, which rebuilds the sizes, properties, row count, sale state, size chooser and
 * time strip before reloading the table. The buy bar serves as the section header, and the chosen
 * size and buy taps go to the controller through DetailPageHost. A 0.1-second timer refreshes the
 * countdown and reloads the table only when the sale state changes.
 */
#include "products/LanQi_DetailProductPageView.h"

#include <QFontMetricsF>
#include <cmath>

#include "api/AnswerChecks.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "products/DetailSaleState.h"
#include "products/LanQiDetailAboutViewController.h"
#include "products/ProductDetailCells.h"
#include "shell/BaseViewController.h"
#include "shell/DataWorld.h"
#include "shell/Go2PageUtility.h"
#include "shell/views/YKProgressHUD.h"
#include "shell/views/iToast.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"
#include "views/AddToCart.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"
#include "views/SmallViews.h"

namespace {

// Reuse identifiers for rows 0 to 4, in row order: cellForRowAtIndexPath indexes them by row, and
// rows from 5 on use the product list's identifier instead.
const QString kImageCellId = QStringLiteral("ImageTableCellId");
const QString kHeadCellId = QStringLiteral("AttriHeadTableCellId");
const QString kAttributeCellId = QStringLiteral("AttriTableCellId");
const QString kFunctionCellId = QStringLiteral("functionCellId");
const QString kSimilarCellId = QStringLiteral("similarProductsRecommended");

// Every label on the page gets its font here, and the row height methods measure with the same
// call, so measured and drawn text agree.
QFont helvetica(qreal size) { return Fonts::named(QStringLiteral("Helvetica"), size); }

QImage picture(const QString &name) { return Extend::noCacheImageNamed(name).toImage(); }

bool mayLoadPicture(const QString &url) { return ProductListCells::mayLoadPicture(url); }

// What the page always draws of a deal (its price and the countdown to its end) and of a mall
// product (its price): an answer that lacks one of them fills nothing. The struck-through price,
// the discount and the buyers are drawn only when given, a deal without a start has begun, and the
// detail requests already refuse a value given that cannot be meant.
const AnswerChecks::Shown kDealPage{.amounts = {"discounted_price"}, .times = {"end_time"}};
// Checked against the answer's raw dictionary by drawsMall before the answer replaces m_mall.
const AnswerChecks::Shown kMallPage{.amounts = {"sale_price"}};

// A success handler returns through this when the answer fails its check, so the record and table
// already shown stay as they were.
void refuseUnusable() { ScreenRequests::showAlert(LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)); }

// The bar titled by a section picture, as the chooser's title and the related products' title.
QWidget *sectionTitle(const QString &text, const QRectF &frame, QWidget *parent) {
    // A light grey band with a clear-backed label over its full size. Callers put leading blanks
    // in the text to indent it, as "    选择色号" does.
    auto *holder = new QWidget(parent);
    View::setFrame(holder, frame);
    View::setBackgroundColor(holder, Color::rgb(240, 240, 240));
    holder->setAutoFillBackground(true);
    auto *label = new Label(text, holder);
    label->setFont(helvetica(14));
    label->setBackgroundColor(Color::clear());
    View::setFrame(label, QRectF(0, 0, frame.width(), frame.height()));
    return holder;
}

// Maps the server's promotion type to the bracketed tag drawn in orange before each promotion
// line. Three reduce types share one tag, two discount types share another, and any unknown type
// gets the last tag.
QString promotionKind(const QString &type) {
    if (type == QLatin1String("reduce") || type == QLatin1String("reduce_price") ||
        type == QLatin1String("reduce_num"))
        return QStringLiteral("[满减]");
    if (type == QLatin1String("gift")) return QStringLiteral("[满赠]");
    if (type == QLatin1String("card")) return QStringLiteral("[满返]");
    if (type == QLatin1String("discount_for_Nth") || type == QLatin1String("buy_x_free_y"))
        return QStringLiteral("[满折]");
    return QStringLiteral("[其他]");
}

// Word-wrapped height inside the given box. Row heights use it with the widths the cells lay out
// with, so a row's height matches the labels its cell builds.
qreal textHeight(const QString &text, const QFont &font, const QSizeF &within) {
    return TextMeasure::sizeWithFont(text, font, within, LineBreakMode::WordWrap).height();
}

}  // namespace

// ---- The review request

void DetailReportAction::onRequestFinish(const QString &responseText) {
    // A finished request whose result is not "1" counts as a failure. Only "1" goes on to the base
    // class's handling.
    if (retResult() != QLatin1String("1")) {
        failed();
        return;
    }
    LanqiReportAction::onRequestFinish(responseText);
}

// A transport failure takes the same path as a refused result.
void DetailReportAction::onRequestFailed(const QString &) { failed(); }

void DetailReportAction::failed() {
    // Only a delegate that implements DetailReportFailureDelegate is told. Any other delegate
    // hears nothing of the failure.
    if (auto *target = dynamic_cast<DetailReportFailureDelegate *>(delegate()))
        target->onReportActionFailed();
}

// ---- Creation

LanQi_DetailProductPageView::LanQi_DetailProductPageView(const QRectF &frame,
                                                         const QString &category, QWidget *parent)
    : QWidget(parent) {
    // Set first so m_flashSale is known before anything reads it.
    setCategoryText(category);
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::whiteColor());
    setAutoFillBackground(true);

    m_table = new TableView(TableView::Style::Plain, this);
    // The table stops 45 points short of the bottom.
    View::setFrame(m_table, QRectF(0, 0, frame.width(), frame.height() - 45));
    View::setTag(m_table, 1);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->show();

    // The bar exists, hidden, before the table first asks for its header.
    createDetailProductBuyButtonView();

    // The review view starts hidden and loading. layout_FunctionTableViewCell later moves it into
    // row 3's cell, and its height feeds row3Height.
    m_commentary = new LQCommentaryView(QRectF(10, 140, 300, 30));
    m_commentary->setParent(this);
    m_commentary->hide();
    m_commentary->setDelegate(this);
    View::setBorder(m_commentary, 1, Color::rgb(240, 240, 240));
    m_commentary->chooseLoadingView();
}

LanQi_DetailProductPageView::~LanQi_DetailProductPageView() {
    // Outstanding requests are cancelled so their callbacks do not reach a destroyed page, and the
    // timer is stopped because its lambda captures this.
    releaseAllRetain();
    cancelTimer();
    // The picker's parent is the window, not this view, so it is deleted here explicitly.
    if (m_picker) m_picker->deleteLater();
}

bool LanQi_DetailProductPageView::isDealLike() const {
    // These three sources read m_deal. Every other source, "mall" among them, reads m_mall.
    return m_source == QLatin1String("deal") || m_source == QLatin1String("Luxury") ||
           m_source == QLatin1String("media");
}

void LanQi_DetailProductPageView::setCategoryText(const QString &category) {
    m_categoryText = category;
    // m_flashSale picks the second-kill state rules in autoUpdateTime. refreshData calls this
    // again with the deal's own category, so a deal answer replaces the category the caller gave.
    m_flashSale = category == QLatin1String("second_kill");
}

DetailPageHost *LanQi_DetailProductPageView::host() const {
    // Null when there is no controller or it does not implement DetailPageHost, so every caller
    // checks the result.
    return dynamic_cast<DetailPageHost *>(m_controller.data());
}

// ---- Loading

void LanQi_DetailProductPageView::resetDatawithHashId(const QString &hashId,
                                                      const QString &pageSource,
                                                      const QString &category,
                                                      const DetailRecord &data) {
    m_hashIdText = hashId;
    m_source = pageSource;
    setCategoryText(category);
    // Both records are cleared so neither a stale deal nor a stale mall product draws while the
    // new one loads. The table stays hidden under the HUD until reloadAllData.
    m_deal.reset();
    m_mall.reset();
    m_table->hide();
    YKProgressHUD::showHUDAddedTo(this, true, QStringLiteral("加载中..."));
    // Handed-in data is drawn at once without a request or an answer check, and a deal wins over a
    // mall product when both are present.
    if (!data.isNull()) {
        if (data.deal)
            m_deal = data.deal;
        else
            m_mall = data.mall;
        reloadAllData();
        setDefaultSizeBtn();
        return;
    }
    // "deal" and "Luxury" use the deal request, "media" uses the pop request, and any other source
    // uses the mall request.
    if (pageSource == QLatin1String("deal") || pageSource == QLatin1String("Luxury"))
        loadDealDetail();
    else if (pageSource == QLatin1String("media"))
        loadPopDetail();
    else
        loadMallDetail();
}

void LanQi_DetailProductPageView::startDetailRequest(int kind) {
    // kind is 0 for deal, 1 for pop and 2 for mall. It indexes this array, so it must stay within
    // 0 to 2.
    static const char *const events[] = {"deal_goods_detail_scan", "pop_goods_detail_scan",
                                         "mall_goods_detail_scan"};
    Analytics::current().endEvent(QStringLiteral("goods_detail_scan"));
    Analytics::current().endEvent(QString::fromLatin1(events[kind]));
    if (kind == 2) {
        ScreenRequests::requestFor(m_mallDetailAction, this)
            ->startMallProductDetailActionWithID(m_hashIdText);
        return;
    }
    // Deal and pop answers come through the same request object, m_dealDetailAction, and both land
    // in onLanQiDealDetailActionSuccessWithData.
    LanQiDealDetailAction *action = ScreenRequests::requestFor(m_dealDetailAction, this);
    if (kind == 0)
        action->startDealDetailActionWithHashID(m_hashIdText);
    else
        action->startPopDetailActionWithHashID(m_hashIdText);
}

void LanQi_DetailProductPageView::loadDealDetail() { startDetailRequest(0); }
void LanQi_DetailProductPageView::loadPopDetail() { startDetailRequest(1); }
void LanQi_DetailProductPageView::loadMallDetail() { startDetailRequest(2); }

void LanQi_DetailProductPageView::onLanQiDealDetailActionSuccessWithData(
    const LQ_DealProductData &data) {
    YKProgressHUD::hideHUDForView(this, true);
    // An answer whose category is "media" switches the page to the pop source, which changes row
    // 3, the header frame and the analytics names.
    if (data.category() == QLatin1String("media")) m_source = QStringLiteral("media");
    // An answer without a hash id is treated as not found. The share button is turned off, and the
    // alert's dismissal pops the page.
    if (data.hash_id().trimmed().isEmpty()) {
        if (DetailPageHost *target = host())
            target->setShareButton(false,
                                   DetailRecord{std::make_shared<LQ_DealProductData>(data), {}});
        showNotFound();
        return;
    }
    // The check runs before the answer is stored, so a refused answer leaves the current record in
    // place.
    if (!drawsDeal(data)) return refuseUnusable();
    m_deal = std::make_shared<LQ_DealProductData>(data);
    // The sale state below is judged by the server's time: this answer's, not the last one's.
    if (!data.server_current_time().isEmpty())
        LanQiStatusUtility::setServerTimeStamp(QJsonValue(data.server_current_time()));
    reloadAllData();
    // The host receives the drawn record as item 0 only after the page has drawn it.
    const DetailRecord record{m_deal, {}};
    if (DetailPageHost *target = host()) {
        target->setM_product_id(m_deal->product_id());
        target->addProductDetailData(0, record);
        target->JudgeNeedReloadTable(0, record);
    }
    // The browsing history keys a deal by its hash id. The mall handler keys by product id
    // instead.
    if (auto *history = dynamic_cast<DetailBrowserRecordHost *>(m_controller.data()))
        history->saveAsBrowserRecord(m_deal->hash_id());
}

void LanQi_DetailProductPageView::onMallProductDetailActionSuccessWithData(
    const LQ_MallProductDetailData &data) {
    YKProgressHUD::hideHUDForView(this, true);
    // A mall answer counts as not found when its product id is blank. There is no server time to
    // take here, unlike the deal path.
    if (data.product_id().trimmed().isEmpty()) {
        if (DetailPageHost *target = host())
            target->setShareButton(
                false, DetailRecord{{}, std::make_shared<LQ_MallProductDetailData>(data)});
        showNotFound();
        return;
    }
    if (!drawsMall(data)) return refuseUnusable();
    m_mall = std::make_shared<LQ_MallProductDetailData>(data);
    reloadAllData();
    const DetailRecord record{{}, m_mall};
    if (DetailPageHost *target = host()) {
        target->setM_product_id(m_mall->product_id());
        target->addProductDetailData(0, record);
        target->JudgeNeedReloadTable(0, record);
    }
    if (auto *history = dynamic_cast<DetailBrowserRecordHost *>(m_controller.data()))
        history->saveAsBrowserRecord(m_mall->product_id());
}

bool LanQi_DetailProductPageView::drawsDeal(const LQ_DealProductData &data) {
    // Passes only when the answer holds the fields the page always draws (see kDealPage).
    return AnswerChecks::holds(data.m_Dictionary(), kDealPage);
}

bool LanQi_DetailProductPageView::drawsMall(const LQ_MallProductDetailData &data) {
    return AnswerChecks::holds(data.m_Dictionary(), kMallPage);
}

void LanQi_DetailProductPageView::showNotFound() {
    // Tagged with kNotFoundAlertTag and delegated to this view, so
    // alertViewDidDismissWithButtonIndex pops the page when the first button is pressed.
    ScreenRequests::showAlert(QStringLiteral("抱歉,没有找到该商品"), QStringLiteral("确定"),
                              kNotFoundAlertTag, this);
}

void LanQi_DetailProductPageView::reloadAllData() {
    YKProgressHUD::hideHUDForView(this, true);
    // Reviews for the newly drawn product are requested from page 1, unless a review request is
    // already running.
    starRequestReportListAction(1);
    // Sizes, properties and row count come first. Later steps read m_sizeArrList and m_rowCount.
    refreshData();
    // The deal's times are computed once here, and each timer tick reads m_times. m_oldState
    // starts equal to the new state so the first tick does not reload the table for a change.
    if (isDealLike() && m_deal) {
        m_times = DetailSaleState::timesOf(*m_deal);
        m_state = DetailSaleState::stateOf(m_times, LanQiStatusUtility::getNowTime());
        m_oldState = m_state;
        createTimer();
    }
    // The shared data layer learns which record is current. On the deal side that record may be
    // null.
    if (isDealLike())
        DataWorld::shareData().setM_curDealProduct(m_deal);
    else
        DataWorld::shareData().setM_curMallProduct(m_mall);
    // The chooser and the time strip must exist before the reload, because row1Height reads the
    // chooser's frame and row0Height checks for the strip.
    chooseSkuView();
    createTimeHeader();
    reloadTable();
    m_table->show();
    createTopImageView();
    // The detail's links open the product's pages: the engine's module loads while the shopper
    // reads, off the window's thread, and the engine starts once the shopper leaves the window
    // alone a moment, so the tap on a link does not wait for it.
    WebView::warmEngine();
}

void LanQi_DetailProductPageView::refreshData() {
    m_properties.clear();
    // m_allSizes keeps every size. m_sizeArrList keeps only those whose has_stock is "1", and the
    // chooser, picker and cart all use that list.
    m_allSizes.clear();
    if (isDealLike()) {
        if (m_deal) m_allSizes = m_deal->size();
    } else if (m_mall) {
        m_allSizes = m_mall->sizes();
    }
    m_sizeArrList.clear();
    for (const LQ_ProductSizeData &size : m_allSizes)
        if (size.has_stock() == QLatin1String("1")) m_sizeArrList.append(size);
    setDefaultSizeBtn();
    if (isDealLike()) {
        if (m_deal) {
            // With no size in stock, the bar's state becomes the matching no-stock state.
            if (m_sizeArrList.isEmpty()) m_state = DetailSaleState::DealNoStock;
            for (const LQ_ProductPropertyData &property : m_deal->deal_product_properties())
                m_properties.append({property.name(), property.value()});
            setCategoryText(m_deal->category());
        }
    } else if (m_mall) {
        if (m_sizeArrList.isEmpty()) m_state = DetailSaleState::MallNoStock;
        for (const LQ_MallProductPropertyData &property : m_mall->properties())
            m_properties.append({property.name(), property.value()});
    }
    const int related = int(relatedProducts().size());
    // Rows 0 to 3 are always present, while row 4 (the related title) and one row per related
    // product appear only when there are related products. For example, 3 related products make 8
    // rows, and rows 5, 6 and 7 show related items 0, 1 and 2.
    m_rowCount = related > 0 ? 5 + related : 4;
}

QList<LQ_MallRecommendGroupData> LanQi_DetailProductPageView::relatedProducts() const {
    // Read from whichever record the source selects. It is empty when that record is missing.
    if (isDealLike())
        return m_deal ? m_deal->function_hot_products() : QList<LQ_MallRecommendGroupData>();
    return m_mall ? m_mall->function_hot_products() : QList<LQ_MallRecommendGroupData>();
}

void LanQi_DetailProductPageView::starRequestReportListAction(int page) {
    // Only one review request runs at a time. m_isRequesting is cleared on success, on failure and
    // in onRequestError.
    if (m_isRequesting) return;
    m_isRequesting = true;
    DetailReportAction *action = ScreenRequests::requestFor(m_reportAction, this);
    // The product id is empty when no record is loaded yet. The page size is kPageSize.
    const QString productId = isDealLike() ? (m_deal ? m_deal->product_id() : QString())
                                           : (m_mall ? m_mall->product_id() : QString());
    action->startReportsActionWithID(productId, QString::number(page), QString::number(kPageSize),
                                     QStringLiteral("0"));
}

void LanQi_DetailProductPageView::onReportActionSuccess(const LQ_ReportData &data) {
    m_report = data;
    // The review view may change its height, and row3Height adds that height, so the table is
    // reloaded.
    if (m_commentary) m_commentary->chooseLoadingSuccessedView(data);
    m_isRequesting = false;
    reloadTable();
}

void LanQi_DetailProductPageView::onReportActionFailed() {
    m_isRequesting = false;
    // The review view switches to its failed state, from which it can call reloadCommentaryData.
    if (m_commentary) m_commentary->chooseLoadingFaildedView();
    reloadTable();
}

// A retry from the review view starts again at page 1.
void LanQi_DetailProductPageView::reloadCommentaryData() { starRequestReportListAction(1); }

void LanQi_DetailProductPageView::onRequestError(const Error &error) {
    // All of this view's requests report errors here. The HUD is hidden and the review flag is
    // cleared whichever request failed.
    YKProgressHUD::hideHUDForView(this, true);
    m_isRequesting = false;
    // A not-found description shows the alert that pops the page. Any other description is shown
    // as a plain alert.
    if (error.description == QStringLiteral("抱歉，没有找到该商品")) {
        showNotFound();
        return;
    }
    ScreenRequests::showAlert(error.description);
}

void LanQi_DetailProductPageView::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                     int buttonIndex) {
    // Only the not-found alert's first button leaves the page.
    if (alert->tag() != kNotFoundAlertTag || buttonIndex != 0) return;
    if (m_controller && m_controller->navigationController())
        m_controller->navigationController()->popViewController(true);
}

void LanQi_DetailProductPageView::releaseAllRetain() {
    ScreenRequests::cancelRequest(m_dealDetailAction.data());
    ScreenRequests::cancelRequest(m_mallDetailAction.data());
    ScreenRequests::cancelRequest(m_reportAction.data());
    // Clearing the controller makes host() return null from now on, so later callbacks reach no
    // host.
    m_controller = nullptr;
}

// ---- Sale state and countdown

int LanQi_DetailProductPageView::getSecCurrentTimeState() const {
    // With a deal the state is computed afresh from the deal and the current time. Without one it
    // falls back to the stored m_state.
    return m_deal ? DetailSaleState::secondKillState(*m_deal, LanQiStatusUtility::getNowTime())
                  : m_state;
}

int LanQi_DetailProductPageView::getCurrentTimeState() const {
    return m_deal ? DetailSaleState::generalState(*m_deal, LanQiStatusUtility::getNowTime())
                  : m_state;
}

void LanQi_DetailProductPageView::createTimer() {
    // One update runs at once, so the countdown is right before the first tick. A second call does
    // not add a second timer.
    autoUpdateTime();
    if (m_timer.isValid()) return;
    // The platform timer keeps firing while the table scrolls.
    m_timer = Timer::scheduled(0.1, true, this, [this] { autoUpdateTime(); });
}

void LanQi_DetailProductPageView::cancelTimer() {
    // The handle is reset to an invalid timer so a later createTimer can schedule again.
    if (m_timer.isValid()) m_timer.invalidate();
    m_timer = Timer();
}

void LanQi_DetailProductPageView::autoUpdateTime() {
    // Mall products have no countdown, so a tick without a deal does nothing.
    if (!m_deal) return;
    const double now = LanQiStatusUtility::getNowTime();
    // The state comes from m_times, which reloadAllData computes, using second-kill rules when the
    // category is "second_kill".
    const int state = m_flashSale ? DetailSaleState::secondKillState(m_times, now)
                                  : DetailSaleState::generalState(m_times, now);
    // The line is built with the current tenths digit before the digit advances. At 0.1-second
    // ticks the digit goes through all ten values each second.
    m_countdownLine.update(m_times, state, now, DetailSaleState::tenthsDigit());
    refreshTimeInfo();
    DetailSaleState::advanceTenths();
    m_state = state;
    // The table is reloaded only when the state changes. For example, when a deal passes its start
    // time, the state moves from not started to selling and one reload redraws the bar's button.
    if (state != m_oldState) {
        m_oldState = state;
        reloadTable();
    }
}

void LanQi_DetailProductPageView::refreshTimeInfo() {
    // The label exists only after createTimeHeader has run, so earlier ticks change nothing.
    if (!m_countdownLabel) return;
    m_countdownLabel->setText(m_countdownLine.text());
    fitCountdownText();
}

// The red pill's text is never cut: in the label's own place at 12 points when it fits there,
// else across the pill less its rounded ends in the largest size down to 9 points that holds it
// on one line, two lines past that. Digits are all one width, so the fit is asked again only when
// the text's length or its first character (its status) changes, not at every tick.
void LanQi_DetailProductPageView::fitCountdownText() {
    Label *label = m_countdownLabel;
    if (!label) return;
    const QString text = label->text();
    // The fit is keyed on the text's length and first character, as the comment above describes.
    const std::pair<qsizetype, char16_t> shape{text.size(), text.isEmpty() ? u'\0' : text.front().unicode()};
    if (shape == m_countdownShape) return;
    m_countdownShape = shape;
    // own is the label's default frame. inside spans the red pill (x 10, width 145) less about 9
    // points at its left end and 9 at its right.
    const QRectF own(40, 10, 110, 25), inside(19, 10, 127, 25);
    const auto width = [&text](qreal size) { return QFontMetricsF(helvetica(size)).horizontalAdvance(text); };
    label->setNumberOfLines(1);
    // For example, text 120 points wide at 12 points does not fit own's 110, so it moves to
    // inside. There it stays at 11 points if it measures 118, which is within 127.
    if (width(12) <= own.width()) {
        View::setFrame(label, own);
        label->setFont(helvetica(12));
        return;
    }
    View::setFrame(label, inside);
    for (qreal size : {12.0, 11.0, 10.0, 9.0}) {
        label->setFont(helvetica(size));
        if (width(size) <= inside.width()) return;
    }
    // Nothing down to 9 points fit on one line, so the last font set (9 points) stays and the text
    // wraps onto two lines.
    label->setNumberOfLines(2);
}

void LanQi_DetailProductPageView::reloadTable() {
    // The bar is the table's header: while a screen on top has borrowed it, a reload would take
    // it off that screen. It is brought up to date where it is; the page reloads as it shows.
    if (m_bar && m_bar->parentWidget() && !isAncestorOf(m_bar)) {
        upBuyButtonView();
        return;
    }
    reloadTableTakingBackBar();
}

void LanQi_DetailProductPageView::reloadTableTakingBackBar() {
    // m_reloads counts each real reload. The reload asks for the section header again, and
    // viewForHeaderInSection returns the bar to the table.
    ++m_reloads;
    m_table->reloadData();
}

// ---- The table

int LanQi_DetailProductPageView::numberOfRowsInSection(TableView *, int) {
    // No rows until a record exists, so no cell builder reads an empty record.
    return (m_deal || m_mall) ? m_rowCount : 0;
}

QWidget *LanQi_DetailProductPageView::viewForHeaderInSection(TableView *, int section) {
    if (section != 0) return nullptr;
    // The same bar is returned every time, brought up to date first.
    LQDetailProductBuyButtonView *bar = createDetailProductBuyButtonView();
    upBuyButtonView();
    return bar;
}

qreal LanQi_DetailProductPageView::heightForRowAtIndexPath(TableView *,
                                                           const IndexPath &indexPath) {
    switch (indexPath.row) {
        case 0:
            return row0Height();
        case 1:
            return row1Height();
        case 2:
            return row2Height();
        case 3:
            return row3Height();
        case 4:
            // Row 4 is the related-products title bar, and every related product row is 120 points
            // high.
            return 30;
        default:
            return 120;
    }
}

TableViewCell *LanQi_DetailProductPageView::cellForRowAtIndexPath(TableView *table,
                                                                  const IndexPath &indexPath) {
    const int row = indexPath.row;
    static const QString ids[] = {kImageCellId, kHeadCellId, kAttributeCellId, kFunctionCellId,
                                  kSimilarCellId};
    // Rows 0 to 4 each have their own identifier, so a reused cell for one of those rows is always
    // a cell built for that row.
    const QString id = row < 5 ? ids[row] : ProductListCells::kProductRowIdentifier;
    TableViewCell *cell = table->dequeueReusableCell(id);
    const bool fresh = !cell;
    if (fresh) {
        if (row == 0)
            cell = new LanQi_ProductDetailImageTableCell(id);
        else if (row >= 5)
            cell = LanQi_ProductListTabelCell::fromNib();
        else
            cell = new TableViewCell(TableViewCell::Style::Default, id);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    // Rows 0 and 1 and the related rows are refreshed on every call. Rows 2, 3 and 4 get their
    // content only when the cell is new, and a reused cell keeps what it was built with.
    switch (row) {
        case 0:
            constructImageAndInfoCell(cell);
            break;
        case 1:
            constructHeadCell(cell);
            break;
        case 2:
            if (fresh) constructAttributeCell(cell);
            break;
        case 3:
            if (fresh) layout_FunctionTableViewCell(cell);
            break;
        case 4:
            if (fresh) similarProductsRecommendedCell(cell);
            break;
        default:
            constructProductListCell(cell, row);
            break;
    }
    return cell;
}

// The indent that keeps the name clear of the title over its first line.
static QString indent(int blanks) { return QString(blanks, QLatin1Char(' ')); }

// The title's discount words: a discount the shop gives (as every row reads it: no blank, no
// "0") up to 9 on a deal, below 9 in the mall; nothing otherwise.
static QString detailTitleDiscount(const QString &discount, bool dealLike) {
    const QString shown = ShownValues::discount(discount);
    if (shown.isEmpty()) return {};
    // The number is read from the raw discount. For example, "8.5" shows on a deal and in the
    // mall, "9" shows only on a deal, and "9.5" shows on neither.
    const double rate = TextNumbers::doubleValue(discount);
    return (dealLike ? rate <= 9 : rate < 9) ? shown : QString();
}

QString LanQi_DetailProductPageView::nameText() const {
    const QString discount = isDealLike() ? (m_deal ? m_deal->discount() : QString())
                                          : (m_mall ? m_mall->discount() : QString());
    const bool hasDiscount = !detailTitleDiscount(discount, isDealLike()).isEmpty();
    // A deal's title is never empty, so its name is indented by 25 blanks with a discount and 15
    // without. A mall name is indented only when there is a discount.
    if (isDealLike()) {
        const QString name = m_deal ? m_deal->name() : QString();
        return indent(hasDiscount ? 25 : 15) + name;
    }
    const QString name = m_mall ? m_mall->product_name() : QString();
    return hasDiscount ? indent(10) + name : name;
}

QString LanQi_DetailProductPageView::titleText() const {
    const QString discount = isDealLike() ? (m_deal ? m_deal->discount() : QString())
                                          : (m_mall ? m_mall->discount() : QString());
    const QString shown = detailTitleDiscount(discount, isDealLike());
    // A deal's title ends in "今日团购" whether or not there is a discount. A mall title is empty
    // without a discount.
    if (isDealLike()) return shown.isEmpty() ? QStringLiteral("今日团购") : shown + QStringLiteral("/今日团购");
    return shown.isEmpty() ? QString() : shown + QStringLiteral("/");
}

qreal LanQi_DetailProductPageView::row0Height() const {
    const qreal h = textHeight(nameText(), helvetica(14), QSizeF(290, 250));
    // The name takes its height plus 15, and the time strip below it adds 40. For example, a name
    // 33.6 high gives trunc(48.6) + 40 = 88.
    return m_timeStrip ? std::trunc(h + 15) + 40 : h + 15;
}

void LanQi_DetailProductPageView::constructImageAndInfoCell(TableViewCell *cell) {
    // The bar is brought up to date whenever row 0 is drawn.
    upBuyButtonView();
    auto *imageCell = static_cast<LanQi_ProductDetailImageTableCell *>(cell);
    Label *name = imageCell->m_label_name();
    Label *title = imageCell->m_label_name_title();
    const QString text = nameText();
    name->setFont(helvetica(14));
    name->setNumberOfLines(0);
    name->setLineBreakMode(LineBreakMode::WordWrap);
    name->setText(text);
    const QSizeF size =
        TextMeasure::sizeWithFont(text, helvetica(14), QSizeF(290, 250), LineBreakMode::WordWrap);
    // Name and title share the origin (15, 10). The one-line, 17-point-high red title covers the
    // indent that nameText left at the start of the name.
    View::setFrame(name, QRectF(15, 10, size.width(), size.height()));
    title->setFont(helvetica(14));
    title->setTextColor(Color::rgb(226, 51, 78));
    title->setText(titleText());
    View::setFrame(title, QRectF(15, 10, size.width(), 17));
    if (m_timeStrip) {
        // The strip is moved into the cell just below the name, matching the 15 points row0Height
        // adds before it.
        m_timeStrip->setParent(cell->contentView());
        View::setFrame(m_timeStrip, QRectF(0, size.height() + 15, 320, 35));
        m_timeStrip->show();
    }
}

bool LanQi_DetailProductPageView::hasPromotions() const {
    // On each side, promotions show only when the record exists and has promotion text.
    return isDealLike() ? (m_deal && !m_deal->promo_sale_text().isEmpty())
                        : (m_mall && !m_mall->promo_sale_text().isEmpty());
}

bool LanQi_DetailProductPageView::showsChooser() const {
    // The same condition under which chooseSkuView builds the chooser, plus the chooser having
    // been built at least once.
    return m_skuView && m_sizeArrList.size() > 1 &&
           m_categoryText != QLatin1String("lottery_custom");
}

qreal LanQi_DetailProductPageView::row1Height() const {
    qreal y = showsChooser() ? View::frame(m_skuView).bottom() : 0;
    if (hasPromotions()) {
        const QList<LQPromo_sale_textItenData> promos =
            isDealLike() ? m_deal->promo_sale_text() : m_mall->promo_sale_text();
        qreal offset = 10;
        for (int i = 0; i < promos.size(); ++i) {
            offset +=
                textHeight(promos[i].name().value_or(QString()), helvetica(14), QSizeF(174, 200)) +
                10;
            if (i + 1 < promos.size()) offset += 10;
        }
        y += offset + 12;
    }
    return y;
}

void LanQi_DetailProductPageView::constructHeadCell(TableViewCell *cell) {
    QWidget *content = cell->contentView();
    qreal y = 0;
    if (showsChooser()) {
        // The chooser is moved into this cell's content, from the page or from an earlier cell.
        if (m_skuView->parentWidget() != content) m_skuView->setParent(content);
        m_skuView->show();
        y = View::frame(m_skuView).bottom();
    }
    // The promotions box is found by its tag, so a reused cell moves its existing box instead of
    // building another one.
    QWidget *box = View::viewWithTag(content, kPromotionsTag);
    if (!hasPromotions()) {
        if (box) box->hide();
        return;
    }
    if (box) {
        QRectF frame = View::frame(box);
        // An existing box sits 6 points under the chooser. Its contents are the ones it was built
        // with.
        frame.moveTop(y + 6);
        View::setFrame(box, frame);
        box->show();
        y += m_offsetY1 + 12;
        return;
    }
    const QList<LQPromo_sale_textItenData> promos =
        isDealLike() ? m_deal->promo_sale_text() : m_mall->promo_sale_text();
    // m_offsetY1 keeps the built box's height, and the reuse branch reads it.
    m_offsetY1 = 10;
    box = new QWidget(content);
    View::setTag(box, kPromotionsTag);
    // A dashed outline, resized to the box's final height below and sent behind the labels.
    auto *dash = new QuartzDashView(QRectF(0, 0, 291, 60), box);
    dash->setDashPattern({5, 5}, 2);
    const QColor orange = Color::rgb(207, 105, 18);
    for (int i = 0; i < promos.size(); ++i) {
        const LQPromo_sale_textItenData &promo = promos[i];
        auto *kind = new Label(promotionKind(promo.type().value_or(QString())), box);
        View::setFrame(kind, QRectF(15, m_offsetY1, 40, 16));
        const QString name = promo.name().value_or(QString());
        const qreal height = textHeight(name, helvetica(14), QSizeF(174, 200));
        auto *text = new Label(name, box);
        View::setFrame(text, QRectF(56, m_offsetY1, 174, height));
        text->setNumberOfLines(0);
        text->setLineBreakMode(LineBreakMode::WordWrap);
        for (Label *label : {kind, text}) {
            label->setFont(helvetica(14));
            label->setTextColor(orange);
            label->setBackgroundColor(Color::clear());
        }
        const QString image = promo.image().value_or(QString());
        if (!image.isEmpty()) {
            auto *badge = new ImageView(box);
            // The image badge sits 30 points right of the 174-wide text column, 3 points higher
            // than the line's top.
            View::setFrame(badge, QRectF(56 + 174 + 30, m_offsetY1 - 3, 26, 26));
            View::setBackgroundColor(badge, Color::rgb(255, 0, 0));
            View::setCornerRadius(badge, 13);
            LQNetworking::setImageWithURLString(badge, image);
        }
        m_offsetY1 += height + 10;
        if (i + 1 < promos.size()) {
            auto *line = new ImageView(Bundle::imageNamed(QStringLiteral("Separator3")), box);
            line->setContentMode(ContentMode::ScaleToFill);
            View::setFrame(line, QRectF(0, m_offsetY1, 295, 1));
            m_offsetY1 += 10;
        }
    }
    View::setFrame(box, QRectF(13, y + 6, 295, m_offsetY1));
    View::setFrame(dash, QRectF(0, 0, 295, m_offsetY1));
    dash->lower();
    box->show();
}

qreal LanQi_DetailProductPageView::row2Height() const {
    // Mirrors constructAttributeCell: each property takes the taller of its name (70 wide) and its
    // value (230 wide), plus 7. The badges sit 13 points lower, or at 19 with no properties, and
    // the row adds 50 for their 40-point height plus margin.
    qreal y = 6;
    for (const auto &[name, value] : m_properties) {
        const qreal nameHeight = TextMeasure::sizeWithFont(name + QLatin1Char(':'), helvetica(12),
                                                           QSizeF(70, 200), LineBreakMode::WordWrap)
                                     .height();
        const qreal valueHeight =
            textHeight(value, Fonts::named(QStringLiteral("Helvetica-Bold"), 12), QSizeF(230, 200));
        y += (nameHeight > valueHeight ? nameHeight : valueHeight) + 7;
    }
    const qreal badgeTop = m_properties.isEmpty() ? 19 : y + 13;
    return badgeTop + 50;
}

void LanQi_DetailProductPageView::constructAttributeCell(TableViewCell *cell) {
    QWidget *content = cell->contentView();
    qreal y = 6;
    for (const auto &[name, value] : m_properties) {
        // Each name ends in a colon and sits in a 70-wide column at x 15. Its value sits at x 85,
        // grey, wrapping.
        const QString nameText = name + QLatin1Char(':');
        const QSizeF nameSize = TextMeasure::sizeWithFont(nameText, helvetica(12), QSizeF(70, 200),
                                                          LineBreakMode::WordWrap);
        auto *nameLabel = new Label(nameText, content);
        nameLabel->setFont(helvetica(12));
        nameLabel->setNumberOfLines(0);
        View::setFrame(nameLabel, QRectF(15, y, nameSize.width(), nameSize.height()));
        const qreal valueHeight =
            textHeight(value, Fonts::named(QStringLiteral("Helvetica-Bold"), 12), QSizeF(230, 200));
        auto *valueLabel = new Label(value, content);
        valueLabel->setFont(helvetica(12));
        valueLabel->setTextColor(Color::rgb(121, 121, 121));
        valueLabel->setNumberOfLines(0);
        valueLabel->setLineBreakMode(LineBreakMode::WordWrap);
        View::setFrame(valueLabel, QRectF(85, y, 225, valueHeight));
        y += (nameSize.height() > valueHeight ? nameSize.height() : valueHeight) + 7;
    }
    const qreal b = m_properties.isEmpty() ? 19 : y + 13;
    // Each badge is a 145 by 40 button at height b. Its tag tells refund_policyClicked which
    // explanation page to open.
    const auto badge = [this, content, b](const QString &image, int tag, qreal x) {
        auto *button = new Button(content);
        button->setBackgroundImage(Bundle::imageNamed(image));
        View::setTag(button, tag);
        View::setFrame(button, QRectF(x, b, 145, 40));
        button->addTarget(
            this, ControlEvent::TouchUpInside,
            [this, tag](Control *, const TouchEvent &) { refund_policyClicked(tag); });
    };
    const QString policy = isDealLike() ? (m_deal ? m_deal->refund_policy() : QString())
                                        : (m_mall ? m_mall->refund_policy() : QString());
    // A mall product whose answer names a policy, even an empty one, may be returned in 30 days;
    // a deal needs a policy with words in it.
    const QJsonValue mallPolicy =
        m_mall ? m_mall->m_Dictionary().value(QStringLiteral("refund_policy")) : QJsonValue(QJsonValue::Undefined);
    const bool single = isDealLike()
                            ? (policy.isEmpty() || policy == QLatin1String("no_refund"))
                            : (mallPolicy.isUndefined() || mallPolicy.isNull() || policy == QLatin1String("no_refund"));
    // With one badge, the genuine-goods badge is centred at 87, since (320 − 145) / 2 is about 87.
    // With two, they sit at 10 and 165.
    if (single) {
        badge(QStringLiteral("GuaranteeZhengPin"), 1, 87);
    } else {
        badge(QStringLiteral("GuaranteeZhengPin"), 1, 10);
        // Tags: 1 genuine goods, 0 mall 30 days, 2 deal 7 days, 3 deal 30 days.
        if (!isDealLike())
            badge(QStringLiteral("30DaysRefund"), 0, 165);
        else if (policy == QLatin1String("7days"))
            badge(QStringLiteral("7DaysRefund"), 2, 165);
        else
            badge(QStringLiteral("30DaysRefund"), 3, 165);
    }
}

void LanQi_DetailProductPageView::refund_policyClicked(int tag) {
    // Tag 1 opens the genuine-goods page, tag 2 the 7-day page, and any other tag (0 or 3) the
    // 30-day page.
    const QString label = tag == 1   ? QStringLiteral("true_detail")
                          : tag == 2 ? QStringLiteral("refund_7")
                                     : QStringLiteral("refund_30");
    if (m_controller && m_controller->navigationController())
        m_controller->navigationController()->pushViewController(
            new LanQiDetailAboutViewController(label), true);
}

qreal LanQi_DetailProductPageView::row3Height() const {
    // A media page has two link buttons reaching y 90. Other pages add the third button and the
    // review view at y 140.
    if (m_source == QLatin1String("media")) return 100;
    return 150 + (m_commentary ? View::frame(m_commentary).height() : 0);
}

void LanQi_DetailProductPageView::layout_FunctionTableViewCell(TableViewCell *cell) {
    QWidget *content = cell->contentView();
    struct Link {
        int tag;
        qreal y, height;
        const char *title;
        qreal inset;
    };
    // Tag 0 opens text and picture details, tag 1 product photos, and tag 2 reviews. The reviews
    // link is left out for media.
    QList<Link> links{{0, 10, 30, "查看图文详情", -190}, {1, 60, 30, "查看产品实拍", -190}};
    if (m_source != QLatin1String("media")) links.append({2, 110, 31, "口碑", -250});
    for (const Link &link : links) {
        auto *button = new Button(content);
        View::setTag(button, link.tag);
        View::setFrame(button, QRectF(10, link.y, 300, link.height));
        button->setBackgroundColor(Color::rgb(240, 240, 240));
        button->setTitle(QString::fromUtf8(link.title));
        button->setTitleColor(Color::rgb(0, 0, 0));
        button->titleLabel()->setFont(helvetica(14));
        button->setContentHorizontalAlignment(Button::HorizontalAlignment::Left);
        button->setTitleEdgeInsets(QMarginsF(10, 0, 0, 0));
        const int tag = link.tag;
        // goDetail receives the tag: it chooses the page shown and the number in the analytics
        // event.
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, tag](Control *, const TouchEvent &) { goDetail(tag); });
        auto *arrow = new ImageView(Bundle::imageNamed(QStringLiteral("ShowMoreButton")), button);
        arrow->setContentMode(ContentMode::Center);
        View::setFrame(arrow, QRectF(270, 0, 30, link.height));
    }
    // The review view is moved into this cell under the reviews link, at the 140 that row3Height
    // assumes.
    if (m_source != QLatin1String("media") && m_commentary) {
        m_commentary->setParent(content);
        View::setFrame(m_commentary, QRectF(10, 140, 300, View::frame(m_commentary).height()));
        m_commentary->show();
    }
}

void LanQi_DetailProductPageView::goDetail(int tag) {
    createDetailProductBuyButtonView();
    upBuyButtonView();
    // Only "deal" and "media" get their own prefix, so "Luxury" and mall pages report as mall. Tag
    // 0 reports as …_goDetail_1.
    const QString prefix = m_source == QLatin1String("deal")    ? QStringLiteral("deal")
                           : m_source == QLatin1String("media") ? QStringLiteral("pop")
                                                                : QStringLiteral("mall");
    Analytics::current().event(QStringLiteral("%1_detail_goDetail_%2").arg(prefix).arg(tag + 1));
    QVariantList sizes;
    // The next page gets the sizes in stock, the current choice and the bar itself, which it
    // borrows as its own header (see reloadTable).
    for (const LQ_ProductSizeData &size : m_sizeArrList) sizes << QVariant(size.m_Dictionary());
    const QString detailUrl = isDealLike() ? m_deal->detail_url() : m_mall->detail_url();
    const QString picturesUrl = isDealLike() ? m_deal->pictures_url() : m_mall->pictures_url();
    Go2PageUtility::go2CommentaryListViewController(m_controller, m_source, detailUrl, picturesUrl,
                                                    m_bar, sizes, m_skuText, tag);
}

void LanQi_DetailProductPageView::commentaryListCellSelected(int index) {
    createDetailProductBuyButtonView();
    upBuyButtonView();
    // The "all reviews" entry opens the reviews link, as tag 2 would.
    if (index == LQCommentaryView::kAllReportsTag) {
        goDetail(2);
        Analytics::current().event(isDealLike() ? QStringLiteral("deal_detail_commentaryList")
                                                : QStringLiteral("mall_detail_commentaryList"));
        return;
    }
    if (!m_report) return;
    const QList<LQ_ReportItemData> rows = m_report->rows();
    // Indices outside the loaded page of reviews are ignored.
    if (index < 0 || index >= rows.size()) return;
    // The review detail offers the sizes in stock, as the list does.
    QVariantList sizes;
    for (const LQ_ProductSizeData &size : m_sizeArrList) sizes << QVariant(size.m_Dictionary());
    Go2PageUtility::go2CommentaryDetialViewController(m_controller, rows.at(index).report_id(),
                                                      m_source, m_bar, sizes, m_skuText);
}

void LanQi_DetailProductPageView::similarProductsRecommendedCell(TableViewCell *cell) {
    // Row 4's content: a title bar built once per cell.
    sectionTitle(QStringLiteral("    大家还买了"), QRectF(10, 0, 300, 30), cell->contentView());
}

void LanQi_DetailProductPageView::constructProductListCell(TableViewCell *cell, int row) {
    auto *productCell = static_cast<LanQi_ProductListTabelCell *>(cell);
    productCell->setCellDefaultUI();
    // Row 5 shows related item 0. value() gives an empty entry for an index past the end.
    const LQ_MallRecommendGroupData entry = relatedProducts().value(row - 5);
    productCell->m_label_content()->setText(entry.product_name());
    productCell->setSellPriceLabelText(entry.sale_price());
    productCell->setMarketPriceLabelText(entry.market_price());
    productCell->setDiscountLabelText(entry.discount());
    const auto moveTo = [](QWidget *view, qreal y) -> void {
        QRectF frame = View::frame(view);
        frame.moveTop(y);
        View::setFrame(view, frame);
    };
    productCell->m_label_buycount()->setTextColor(Color::rgb(226, 51, 78));
    // Labels are moved to this page's layout on every call, and the buyer count is hidden.
    moveTo(productCell->m_label_buycount(), 5.0);
    moveTo(productCell->m_label_discountTxt(), 78.0);
    QRectF sell = View::frame(productCell->m_label_sellprice());
    sell.moveTop(73);
    productCell->setSellPriceLabelFrame(sell);
    moveTo(productCell->m_label_marketprice(), 78.0);
    moveTo(productCell->m_label_content(), 25.0);
    productCell->m_label_buycount()->hide();
    productCell->m_label_buycountTxt()->hide();

    ImageView *image = productCell->m_imageview_info();
    View::setTag(image, row);
    Button *download = productCell->m_downpicBtn();
    View::setTag(download, row);
    // The old target is removed first so a reused cell's download button does not also fire for
    // its previous row.
    download->removeTarget(this);
    download->addTarget(this, ControlEvent::TouchUpInside,
                        [this, row](Control *, const TouchEvent &) { downleftPic(row); });
    AddToCart::showRowPicture(productCell, entry.image());
    productCell->m_imageview_back()->hide();
    Button *action = productCell->m_btn_remind();
    View::setFrame(action, QRectF(238, 84, 70, 29));
    action->hide();
}

void LanQi_DetailProductPageView::downleftPic(int row) {
    // Only a cell currently shown is found. When it is gone, nothing is downloaded.
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
        m_table->cellForRowAtIndexPath(IndexPath{0, row}));
    if (!cell) return;
    const LQ_MallRecommendGroupData entry = relatedProducts().value(row - 5);
    AddToCart::downloadRowPicture(cell, entry.image(),
                                  picture(QStringLiteral("com_load_100x100.png")));
}

void LanQi_DetailProductPageView::didSelectRowAtIndexPath(TableView *table,
                                                          const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    // Only related product rows open another product.
    if (row < 5) return;
    const QList<LQ_MallRecommendGroupData> related = relatedProducts();
    if (row - 5 >= related.size()) return;
    const QString from = m_source == QLatin1String("deal") ? QStringLiteral("app_deal_detail_desc")
                         : m_source == QLatin1String("media")
                             ? QStringLiteral("app_pop_detail_desc")
                             : QStringLiteral("app_mall_detail_desc");
    const QString tag = YKStringHelper::customFromWithFrome(from, QStringLiteral("recommend"),
                                                            QString::number(row - 5));
    const LQ_MallRecommendGroupData entry = related.at(row - 5);
    // An entry with a hash id opens as a deal under that id. Otherwise it opens as a mall product
    // under its product id.
    const bool deal = !entry.hash_id().isEmpty();
    // Mall pages report the tap before opening. Deal-like pages report it afterwards.
    if (!isDealLike()) Analytics::current().event(QStringLiteral("mall_detail_recommendGroup"));
    Go2PageUtility::go2ProductDetailController(
        m_controller, deal ? entry.hash_id() : entry.product_id(),
        deal ? QStringLiteral("deal") : QStringLiteral("mall"), QStringLiteral("product"), true,
        tag);
    if (isDealLike()) Analytics::current().event(QStringLiteral("deal_detail_recommendGroup"));
}

// ---- Header and time strip

void LanQi_DetailProductPageView::createTopImageView() {
    // A new header replaces the table's old one on each reload. The image has tag 2 and the load
    // button has tag 1.
    auto *header = new QWidget;
    View::setFrame(header, QRectF(0, 0, 320, 200));
    auto *image = new ImageView(header);
    View::setTag(image, 2);
    auto *button = new Button(header);
    View::setTag(button, 1);
    button->hide();
    m_goodsImage = image;
    m_headerButton = button;
    // Media and Luxury keep a 150-wide centred frame. Mall uses a 200-point square, and deal uses
    // the full width.
    QRectF frame(80, 0, 150, 200);
    if (m_source == QLatin1String("mall")) {
        frame = QRectF(60, 0, 200, 200);
        Analytics::current().event(QStringLiteral("mall_detail_scan"));
    } else if (m_source == QLatin1String("deal")) {
        frame = QRectF(0, 0, 320, 200);
    }
    View::setFrame(image, frame);
    View::setFrame(button, frame);
    image->setContentMode(ContentMode::ScaleAspectFit);
    const bool media = m_source == QLatin1String("media");
    const QString url = isDealLike() ? (m_deal ? m_deal->image() : QString())
                                     : (m_mall ? m_mall->img() : QString());
    if (mayLoadPicture(url)) {
        const QString placeholder = !isDealLike() ? QStringLiteral("com_load_160x160.png")
                                    : media       ? QStringLiteral("com_load_290x387.png")
                                                  : QStringLiteral("com_load_200x125.png");
        LQNetworking::setImageWithURLString(image, url, picture(placeholder),
                                            LQImageAnimation::fade(0.6));
    } else {
        const QString stand = !isDealLike() ? QStringLiteral("detailapp160x160.png")
                              : media       ? QStringLiteral("detailapp290x387.png")
                                            : QStringLiteral("detailapp200x125.png");
        image->setImage(Extend::noCacheImageNamed(stand));
        button->show();
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *, const TouchEvent &) { downbgPic(); });
    }
    m_table->setTableHeaderView(header);
}

void LanQi_DetailProductPageView::downbgPic() {
    // Fetches the real picture into the current header image.
    if (!m_goodsImage) return;
    const QString url = isDealLike() ? (m_deal ? m_deal->image() : QString())
                                     : (m_mall ? m_mall->img() : QString());
    const QString placeholder = !isDealLike() ? QStringLiteral("com_load_160x160.png")
                                : m_source == QLatin1String("media")
                                    ? QStringLiteral("com_load_290x387.png")
                                    : QStringLiteral("com_load_200x125.png");
    // The header may be replaced before the download ends, so the button is held weakly and hidden
    // only if it still exists.
    QPointer<Button> button = m_headerButton;
    LQNetworking::setImageWithURLString(m_goodsImage, url, picture(placeholder),
                                        LQImageAnimation::fade(0.6),
                                        [button](const auto &, const auto &, const QImage &) {
                                            if (button) button->hide();
                                        },
                                        {});
}

void LanQi_DetailProductPageView::createTimeHeader() {
    // The strip is made once. Later calls clear its children and build them again for the current
    // record.
    if (!m_timeStrip) {
        m_timeStrip = new QWidget(this);
        View::setTag(m_timeStrip, kTimeStripTag);
        m_timeStrip->hide();
    } else {
        LSAdditional::removeSubviews(m_timeStrip);
    }
    // Tall enough for its pills, which reach 5 points below the strip's 30.
    View::setFrame(m_timeStrip, QRectF(0, 0, 320, 35));
    // Two pills: the countdown (or saving) and the buyers.
    const auto pill = [this](const QRectF &frame, const QColor &color) {
        auto *view = new QWidget(m_timeStrip);
        View::setFrame(view, frame);
        View::setBackgroundColor(view, color);
        view->setAutoFillBackground(true);
        View::setCornerRadius(view, frame.height() / 2);
        return view;
    };
    // Red pill from x 10 to 155, grey pill from 165 to 310. Both reach y 35.
    QWidget *redPill = pill(QRectF(10, 10, 145, 25), Color::rgb(237, 20, 91));
    pill(QRectF(165, 10, 145, 25), Color::rgb(150, 150, 150));

    auto *countdown = new Label(m_timeStrip);
    View::setTag(countdown, kCountdownLabelTag);
    View::setFrame(countdown, QRectF(40, 10, 110, 25));
    m_countdownLabel = countdown;
    // A deal's red pill shows the countdown, filled at once from m_countdownLine.
    if (isDealLike()) {
        refreshTimeInfo();
    } else if (m_mall && m_mall->market_price().trimmed().isEmpty()) {
        // Without a reference price there is no saving to name: no words, no empty pill.
        redPill->hide();
    } else if (m_mall) {
        // A mall product's saving is the market price less the sale price. For example, 199 −
        // 149.5 gives "节省49.50元", and a negative saving shows 0.00.
        const float saving = float(TextNumbers::doubleValue(m_mall->market_price())) -
                             float(TextNumbers::doubleValue(m_mall->sale_price()));
        countdown->setText(saving >= 0 ? QString::asprintf("节省%.2f元", double(saving))
                                       : QStringLiteral("节省0.00元"));
    }
    const QString buyers = isDealLike() ? (m_deal ? m_deal->buyer_number() : QString())
                                        : (m_mall ? m_mall->buyer_number() : QString());
    auto *buyersLabel = new Label(
        buyers.trimmed().isEmpty() ? QString() : QStringLiteral("%1人已经购买").arg(buyers), m_timeStrip);
    View::setFrame(buyersLabel, QRectF(195, 10, 110, 25));
    buyersLabel->setNumberOfLines(0);
    for (Label *label : {countdown, buyersLabel}) {
        label->setBackgroundColor(Color::clear());
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(helvetica(12));
        label->setTextColor(Color::whiteColor());
    }
    // A new label must be fitted even if its text has the old shape.
    m_countdownShape.reset();
    fitCountdownText();
}

// ---- The buy bar and the size choice

LQDetailProductBuyButtonView *LanQi_DetailProductPageView::createDetailProductBuyButtonView() {
    // Made once, 320 by 60 and hidden, and reused. The delegate is set again on every call.
    if (!m_bar) {
        m_bar = new LQDetailProductBuyButtonView(QRectF(0, 0, 320, 60), this);
        m_bar->hide();
    }
    m_bar->setDelegate(this);
    return m_bar;
}

void LanQi_DetailProductPageView::upBuyButtonView() {
    if (!m_bar) return;
    if (isDealLike() && m_deal) {
        const QString sale = m_deal->discounted_price();
        const QString reference = m_deal->original_price();
        const QString category = m_deal->category();
        // The deal's state picks the button's words and whether it can be tapped. States without a
        // case leave the bar as it was.
        switch (m_state) {
            case DetailSaleState::SecEnded:
                m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("已结束"), false);
                break;
            case DetailSaleState::SecSoldOut:
                m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("抢光了"), false);
                break;
            case DetailSaleState::Ended:
                // An ended deal in these categories shows as sold out. Any other category offers a
                // reminder, which buyButtonClicked sends to the host.
                if (category == QLatin1String("media") ||
                    category == QLatin1String("promo_cards") ||
                    category == QLatin1String("lottery_custom") ||
                    category == QLatin1String("luxury"))
                    m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("抢光了"),
                                                      false);
                else
                    m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("开售提醒"),
                                                      true);
                break;
            case DetailSaleState::SecSelling:
            case DetailSaleState::Selling:
                m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("立刻抢购"),
                                                  true);
                break;
            case DetailSaleState::SecNotStarted:
            case DetailSaleState::NotStarted:
                m_bar->setDetailDataWithSellPrice(sale, reference, QStringLiteral("未开始"), false);
                break;
            default:
                break;
        }
    } else if (m_source == QLatin1String("mall") && m_mall) {
        const bool sellable = m_mall->is_sellable() == QLatin1String("1");
        m_bar->setDetailDataWithSellPrice(
            m_mall->sale_price(), m_mall->market_price(),
            sellable ? QStringLiteral("立刻抢购") : QStringLiteral("暂时缺货"), sellable);
    }
    // A prize from the magic box: "detail_hashLink" holds its product id.
    const QString prize = UserDefaults::standard().string(QStringLiteral("detail_hashLink"));
    // A prize matching this product overrides whatever the state set above, and its button cannot
    // be tapped.
    if (prize.isEmpty()) return;
    if (m_deal && (prize == m_deal->hash_id() || prize == m_deal->product_id()))
        m_bar->setDetailDataWithSellPrice(m_deal->discounted_price(), m_deal->original_price(),
                                          QStringLiteral("奖品"), false);
    else if (m_mall && prize == m_mall->product_id())
        m_bar->setDetailDataWithSellPrice(m_mall->sale_price(), m_mall->market_price(),
                                          QStringLiteral("奖品"), false);
}

void LanQi_DetailProductPageView::buyButtonClicked() {
    DetailPageHost *target = host();
    if (isDealLike()) {
        // A selling lottery deal goes to the lottery pay page. Other selling deals go to the cart,
        // and an ended deal sets a reminder. Any other state does nothing.
        if (m_state == DetailSaleState::Selling &&
            m_categoryText == QLatin1String("lottery_custom")) {
            if (target) target->action_go2LotteryPayCenter();
        } else if (m_state == DetailSaleState::SecSelling || m_state == DetailSaleState::Selling) {
            checkAndRequestAddShopCart();
        } else if (m_state == DetailSaleState::Ended) {
            if (target) target->action_onsaleToRemind();
        }
    } else if (m_source == QLatin1String("mall")) {
        // A mall product always goes to the cart check, whatever its bar shows.
        checkAndRequestAddShopCart();
    }
}

void LanQi_DetailProductPageView::checkAndRequestAddShopCart() {
    // m_skuText equals kChooseSize only when several sizes are in stock and none is chosen. With a
    // choice, the host adds to the cart and is told whether a size id is needed.
    if (m_skuText != kChooseSize) {
        if (DetailPageHost *target = host()) {
            target->setM_curSku(m_skuText);
            target->requestAddToShoppingCartNeedId(m_sizeArrList.size() > 1);
        }
        return;
    }
    // Without a choice, a two-second toast asks for one, and the table scrolls to row 2 when it
    // exists.
    iToast *toast = iToast::makeToast(QStringLiteral("请选择色号"));
    toast->setToastPosition(2);
    toast->setToastDuration(2000);
    toast->showByStyle(1);
    if (m_table->numberOfRowsInSection(0) > 2)
        m_table->scrollToRowAtIndexPath(IndexPath{0, 2}, TableView::ScrollPosition::None, true);
}

void LanQi_DetailProductPageView::setDefaultSizeBtn() {
    DetailPageHost *target = host();
    // Several sizes start with no choice. A single size is chosen by itself, and with no sizes the
    // previous values stay.
    if (m_sizeArrList.size() > 1) {
        m_sizeNameText = m_skuText = kChooseSize;
        if (target) target->setM_curSku(kChooseSize);
    } else if (m_sizeArrList.size() == 1) {
        m_sizeNameText = m_sizeArrList.first().name();
        m_skuText = m_sizeArrList.first().sku();
        if (target) target->setM_curSku(m_skuText);
    }
}

QWidget *LanQi_DetailProductPageView::chooseSkuView() {
    // With one size or fewer, or a lottery deal, there is no chooser. The existing view and its
    // frame stay as they were.
    if (m_sizeArrList.size() <= 1 || m_categoryText == QLatin1String("lottery_custom"))
        return nullptr;
    if (!m_skuView) {
        m_skuView = new QWidget(this);
        View::setTag(m_skuView, kSizeChooserTag);
        m_skuView->hide();
    } else {
        LSAdditional::removeSubviews(m_skuView);
    }
    View::setFrame(m_skuView, QRectF(10, 6, 300, 0));
    // The bordered box sits under the 30-point title and holds one button per size, each tagged
    // with its index in m_sizeArrList.
    auto *box = new QWidget(m_skuView);
    View::setBorder(box, 1, NSObjectExtend::colorWithHexString(QStringLiteral("#d5d5d5")));
    sectionTitle(QStringLiteral("    选择色号"), QRectF(0, 0, 300, 30), m_skuView);
    const QFont font = helvetica(14);
    const QColor pink = Color::rgb(233, 24, 89);
    qreal x = 17;
    qreal y = 15;
    for (int i = 0; i < m_sizeArrList.size(); ++i) {
        const QString name = m_sizeArrList.at(i).name();
        auto *button = new Button(box);
        View::setTag(button, i);
        button->setBackgroundImage(
            stretchableImage(Bundle::imageNamed(QStringLiteral("TypeBox")), 10, 10));
        button->setAdjustsImageWhenHighlighted(false);
        button->setTitle(name);
        button->titleLabel()->setFont(font);
        button->setTitleColor(pink);
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, i](Control *, const TouchEvent &) { skuButtonClicked(i); });
        // The name within 280 points: more than one line gets a full-width button of its own.
        qreal h =
            TextMeasure::sizeWithFont(name, font, QSizeF(280, 1000), LineBreakMode::WordWrap)
                .height();
        const qreal w = TextMeasure::sizeWithFont(name, font).width();
        // A name needing more than one line at 280 points gets its own full-width 266-point row, h
        // + 10 high. The next button starts a new row h + 20 lower.
        if (h >= 20 && h > TextMeasure::lineHeight(font) + 1) {
            // The lines are broken inside the 266-point button, with room at its rounded ends.
            constexpr qreal padding = 10;
            h = TextMeasure::sizeWithFont(name, font, QSizeF(266 - 2 * padding, 1000), LineBreakMode::WordWrap)
                    .height();
            View::setFrame(button, QRectF(17, y, 266, h + 10));
            button->setContentEdgeInsets(QMarginsF(padding, 0, padding, 0));
            button->titleLabel()->setNumberOfLines(0);
            button->titleLabel()->setLineBreakMode(LineBreakMode::WordWrap);
            x = 17;
            y += h + 20;
            continue;
        }
        // Short names get at least 45 points and others their width plus 17, with a 10-point gap.
        // For example, widths 30 and 50 place buttons at x 17 (45 wide) and x 72 (67 wide).
        const qreal width = w < 35 ? 45 : w + 17;
        View::setFrame(button, QRectF(x, y, width, 30));
        x += width + 10;
        if (i + 1 < m_sizeArrList.size()) {
            const qreal next =
                TextMeasure::sizeWithFont(m_sizeArrList.at(i + 1).name(), font).width();
            // A new row 40 points lower starts when the next name's width would pass 266.
            if (x + next > 266) {
                x = 17;
                y += 40;
            }
        }
    }
    // The box is as tall as the last row plus 45. The chooser adds the title's 30, giving y + 75,
    // which row1Height reads as its bottom.
    View::setFrame(box, QRectF(0, 29, 300, y + 45));
    View::setFrame(m_skuView, QRectF(10, 6, 300, y + 75));
    return m_skuView;
}

void LanQi_DetailProductPageView::skuButtonClicked(int tag) {
    // The tag is the size's index. Anything outside the stock list is ignored, and no table reload
    // follows.
    if (tag < 0 || tag >= m_sizeArrList.size()) return;
    updateSkuView(tag);
    m_curSize = tag;
    m_sizeNameText = m_sizeArrList.at(tag).name();
    m_skuText = m_sizeArrList.at(tag).sku();
    if (DetailPageHost *target = host()) target->setM_curSku(m_skuText);
}

void LanQi_DetailProductPageView::updateSkuView(int index) {
    if (!m_skuView) return;
    for (Button *button : m_skuView->findChildren<Button *>()) {
        // A button is chosen by its tag, which is its size's index. Every other button goes back
        // to the unselected look.
        const bool chosen = View::tag(button) == index;
        button->setBackgroundImage(
            stretchableImage(Bundle::imageNamed(chosen ? QStringLiteral("TypeBoxSelected")
                                                       : QStringLiteral("TypeBox")),
                             10, 10));
        button->setTitleColor(chosen ? Color::whiteColor() : Color::rgb(233, 24, 89));
    }
}

void LanQi_DetailProductPageView::action_selectSize(bool fromButton) {
    LanqiCommonPickerView *picker = openSizePicker(window(), 260);
    // A picker opened some other way than from the button is tagged, so choosing a size in it also
    // adds to the cart (see lanqiCommonPickerView).
    if (!fromButton) View::setTag(picker, kPickerTag);
    picker->show();
    picker->raise();
    // The picker is kept so the destructor can delete it from the window.
    m_picker = picker;
}

void LanQi_DetailProductPageView::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int) {
    if (row < 0 || row >= m_sizeArrList.size()) return;
    m_curSize = row;
    m_sizeNameText = m_sizeArrList.at(row).name();
    m_skuText = m_sizeArrList.at(row).sku();
    DetailPageHost *target = host();
    if (target) target->setM_curSku(m_skuText);
    // The reload draws the new choice.
    reloadTable();
    if (View::tag(view) == kPickerTag && target)
        target->requestAddToShoppingCartNeedId(m_sizeArrList.size() > 1);
}
