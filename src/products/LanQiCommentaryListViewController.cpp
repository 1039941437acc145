/*
 * Runs the product's tabbed review screen. Buttons tagged 1 and 2 (m_tag 0 and 1) load the detail
 * or the auction URL in a web view. The button tagged 3 (m_tag 2) shows a paged table of customer
 * reports fetched by product id. titleButtonClicked turns a button's tag into m_tag, and
 * selectTitleButton switches the view: it cancels the report request when leaving the list and
 * starts the list again from page 1 when entering it. Paging is driven from willDisplayCell, with
 * m_requesting, m_pagingHeld and m_pagingEnded keeping requests single and finite. Picking a row
 * opens the report detail screen and hands it the borrowed bar.
 */
#include "products/LanQiCommentaryListViewController.h"

#include "api/LQHTTPClient.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NetworkActivity.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "products/LQCommentStarView.h"
#include "shell/CartBadge.h"
#include "shell/DataWorld.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/LQGlobal.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {
// Used for both beginPage and endPage, so each pair names the same page.
const QString kCommentaryListPageName = QStringLiteral("口碑列表");
// The data-usage toast shows only while this stored value is exactly "0". It is then set to "1",
// so it does not show again.
const QString kToastKey = QStringLiteral("show_detail_toast");
const QColor kTitlePink = QColor(0xED, 0x14, 0x5B);

// Helvetica 14 on a clear background with no text; cellForRowAtIndexPath fills the text and colour
// of each reused row.
Label *rowLabel(QWidget *parent, const QRectF &frame) {
    auto *label = new Label(QString(), parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    label->setBackgroundColor(Color::clear());
    return label;
}
}  // namespace

// ---- The row

LanQiCommentaryListTableCell::LanQiCommentaryListTableCell()
    : TableViewCell(Style::Default, kIdentifier) {
    QWidget *content = contentView();
    m_title = rowLabel(content, QRectF(10, 8, 230, 20));
    m_userName = rowLabel(content, QRectF(10, 28, 230, 18));
    // The abstract takes three lines in 58 points, below the title at y 8 and the user name at y
    // 28; rows are 110 high, which matches the selected background.
    m_data = rowLabel(content, QRectF(10, 48, 300, 58));
    m_data->setNumberOfLines(3);
    // A long abstract ends its third line with "…": more follows in the report itself.
    m_data->setLineBreakMode(LineBreakMode::TailTruncation);
    m_userInfo = rowLabel(content, QRectF(10, 90, 300, 18));
    m_userInfo->hide();
}

// ---- Creation

LanQiCommentaryListViewController::LanQiCommentaryListViewController(
    const QString &pageSource, const QString &detailUrl, const QString &auctionUrl,
    QWidget *buyButtonView, const QVariantList &skuArray, const QVariant &sku, int tag,
    QWidget *parent)
    : CommentaryBuyScreen(pageSource, buyButtonView, skuArray, sku, parent),
      m_detailUrl(detailUrl),
      m_auctionUrl(auctionUrl),
      m_tag(tag) {
    setNibName(QStringLiteral("LanQiCommentaryListViewController"));
    // The shared bar carries kBarTag only if the base class already holds one.
    if (m_bar) View::setTag(m_bar, kBarTag);
}

// networkActivity(false) balances a begin that is still open, because the web view's finish or
// fail callback will no longer arrive once its delegate is detached.
LanQiCommentaryListViewController::~LanQiCommentaryListViewController() {
    ScreenRequests::cancelRequest(m_reportAction.data());
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    networkActivity(false);
}

void LanQiCommentaryListViewController::viewDidLoad() {
    CommentaryBuyScreen::viewDidLoad();
    // Paging starts at page 1 with 10 rows, until a reply states its own rowsPerPage.
    m_currPage = 1;
    m_pageSize = 10;
    // The deal, Luxury and media sources take the product id from the current deal product and all
    // others from the mall product; if that product is absent, m_productId is left as it was.
    const bool dealLike = m_source == QLatin1String("deal") ||
                          m_source == QLatin1String("Luxury") ||
                          m_source == QLatin1String("media");
    if (dealLike) {
        if (const auto deal = DataWorld::shareData().m_curDealProduct()) m_productId = deal->product_id();
    } else if (const auto mall = DataWorld::shareData().m_curMallProduct()) {
        m_productId = mall->product_id();
    }
    // Media pages get only two tabs, without the report tab.
    setNavigationItemTitleViewWithShowReport(m_source != QLatin1String("media"));
    setCurrentLoginAndRegistType(m_tag);
    m_reports.clear();

    m_table = new TableView(TableView::Style::Plain, this);
    // The rows end where the borrowed bar begins, so the last one is never under it.
    View::setFrame(m_table, QRectF(0, 0, 320, qreal(VedUrEroVuzoziva::screenHeight()) - 60 - 60));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorColor(QColor(0xCC, 0xCC, 0xCC));
    m_table->show();

    // The loading footer, built once; while nothing more loads it is an empty strip.
    m_footer = new QWidget;
    View::setFrame(m_footer, QRectF(0, 0, 320, 0));
    auto *spinner = new ActivityIndicatorView(2, m_footer);
    View::setFrame(spinner, QRectF(15, 15, 20, 20));
    spinner->startAnimating();
    auto *loading = new Label(QStringLiteral("正在加载..."), m_footer);
    View::setFrame(loading, QRectF(120, 15, 100, 20));
    loading->setFont(Fonts::system(15));
    loading->setBackgroundColor(Color::clear());
    // Hidden at the start, matching the zero-height frame; setFooterLoading shows the spinner and
    // label together later.
    for (QWidget *child : m_footer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->hide();
    m_table->setTableFooterView(m_footer);

    // Opens whichever tab m_tag names: the report list for 2 and the web view for anything else.
    selectTitleButton();

    if (LQGlobal::sharedGlobal().currentNetworkStatus() == 1 &&
        UserDefaults::standard().string(kToastKey) == QLatin1String("0")) {
        showToastByStyle(2, 2000, 1, QStringLiteral("该页面图文较多,可能比较耗费流量"));
        UserDefaults::standard().setValue(kToastKey, QStringLiteral("1"));
        UserDefaults::standard().synchronize();
    }
}

void LanQiCommentaryListViewController::viewWillAppear(bool animated) {
    CommentaryBuyScreen::viewWillAppear(animated);
    Analytics::current().beginPage(kCommentaryListPageName);
    // Only the report tab with no rows asks here. On the first appearance, viewDidLoad's request
    // is still running and m_requesting blocks a second one. After a disappearance has cancelled
    // that request and cleared the flag, this asks again.
    if (m_tag == 2 && m_reports.isEmpty()) {
        m_table->hide();
        starRequestReportListAction(m_currPage);
    }
    setCategoryForAppearance();
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, false);
    borrowBar();
}

void LanQiCommentaryListViewController::viewWillDisappear(bool animated) {
    CommentaryBuyScreen::viewWillDisappear(animated);
    stopLoading();
    ScreenRequests::cancelRequest(m_reportAction.data());
    // Cleared by hand because the request was cancelled, so that the next appearance or tab switch
    // is not blocked by a reply that will never arrive.
    m_requesting = false;
    setFooterLoading(false);
    Analytics::current().endPage(kCommentaryListPageName);
}

// ---- The switch

void LanQiCommentaryListViewController::setNavigationItemTitleViewWithShowReport(bool showReport) {
    // x and width place each button inside the container. The tag, 1 to 3, is what titleButton and
    // titleButtonClicked use; m_tag is this tag minus one.
    struct Tab {
        qreal x, width;
        int tag;
        const char *title;
        const char *image;
    };
    auto *container = new QWidget;
    QList<Tab> tabs;
    // Three 70-wide buttons in a 212-wide strip, or two 69-wide buttons in a 142-wide strip when
    // the report tab is left out.
    if (showReport) {
        View::setFrame(container, QRectF(0, 0, 212, 29));
        auto *back = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentNavTri")), container);
        back->setContentMode(ContentMode::ScaleToFill);
        View::setFrame(back, QRectF(0, 0, 212, 29));
        tabs = {{1, 70, 1, "详情", "SegmentNav1"},
                {71, 70, 2, "实拍", "SegmentNavMid"},
                {141, 70, 3, "口碑", "SegmentNav2"}};
    } else {
        View::setFrame(container, QRectF(0, 0, 142, 29));
        auto *back = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentNavDou")), container);
        back->setContentMode(ContentMode::ScaleToFill);
        View::setFrame(back, QRectF(0, 0, 142, 29));
        tabs = {{1, 69, 1, "详情", "SegmentNav1"}, {72, 69, 2, "实拍", "SegmentNav2"}};
    }
    for (const Tab &tab : tabs) {
        auto *button = new Button(container);
        View::setFrame(button, QRectF(tab.x, 1, tab.width, 25));
        View::setTag(button, tab.tag);
        button->setTitle(QString::fromUtf8(tab.title));
        button->setTitleColor(Color::whiteColor());
        button->titleLabel()->setFont(Fonts::system(14));
        button->setBackgroundImage(Bundle::imageNamed(QString::fromLatin1(tab.image)),
                                   ControlState::Selected);
        button->addTarget(this, ControlEvent::TouchUpInside, [this, button](Control *, const TouchEvent &) {
            titleButtonClicked(button);
        });
        (tab.tag == 1 ? m_detailButton : tab.tag == 2 ? m_evaluateButton : m_reportButton) = button;
    }
    navigationItem()->setTitleView(container);
}

void LanQiCommentaryListViewController::setCurrentLoginAndRegistType(int tag) {
    // m_tag 0, 1 and 2 select the first, second and third button; any other value, or a report tab
    // that was never built, selects none.
    Button *button = tag == 0 ? m_detailButton.data()
                     : tag == 1 ? m_evaluateButton.data()
                     : tag == 2 ? m_reportButton.data()
                                : nullptr;
    if (button) button->setSelected(true);
}

Button *LanQiCommentaryListViewController::titleButton(int tag) const {
    return tag == 1 ? m_detailButton.data() : tag == 2 ? m_evaluateButton.data() : m_reportButton.data();
}

void LanQiCommentaryListViewController::titleButtonClicked(Button *sender) {
    // The tapped button alone becomes selected. For example, tapping the third button (tag 3) sets
    // m_tag to 2 and opens the report list.
    const int tag = View::tag(sender);
    for (int each : {1, 2, 3})
        if (Button *button = titleButton(each)) button->setSelected(each == tag);
    m_tag = tag - 1;
    selectTitleButton();
}

void LanQiCommentaryListViewController::selectTitleButton() {
    // The first two tabs are both web pages; go2Detail picks the URL from m_tag.
    if (m_tag != 2) {
        go2Detail();
        return;
    }
    // Back on the reports, the list starts again from its first page, from the top: a page asked
    // by a drag that was still moving when the shopper left must neither land nor hold this one back.
    ScreenRequests::cancelRequest(m_reportAction.data());
    m_requesting = false;
    m_pagingHeld = false;
    m_pagingEnded = false;
    m_reports.clear();
    m_report.reset();
    m_currPage = 1;
    // The emptied table is redrawn and scrolled to the top before the first page is asked for.
    m_table->reloadData();
    m_table->setContentOffset(QPointF(0, 0));
    go2Evaluate();
}

// ---- The web tabs

void LanQiCommentaryListViewController::go2Detail() {
    // Leaving the list drops its request, busy flag and footer, so that coming back can ask again
    // at once.
    ScreenRequests::cancelRequest(m_reportAction.data());
    m_requesting = false;
    setFooterLoading(false);
    hideNotecontent();
    if (m_retry) m_retry->hide();
    m_table->hide();
    // The web view and the hidden table share one frame: a screen height of 568 gives 568-60-20-39
    // = 449.
    const QRectF frame(0, 0, 320, qreal(VedUrEroVuzoziva::screenHeight()) - 60 - 20 - 39);
    View::setFrame(m_table, frame);
    // One web view is made and kept for both web tabs; each visit loads its URL again.
    if (!m_webView) {
        m_webView = new WebView(this);
        View::setFrame(m_webView, frame);
        m_webView->setScalesPageToFit(true);
    }
    m_webView->show();
    m_webView->setDelegate(this);
    // m_tag 0 loads the detail URL; any other value reaching here (1) loads the auction URL.
    m_webView->loadUrl(QUrl(m_tag == 0 ? m_detailUrl : m_auctionUrl));
}

bool LanQiCommentaryListViewController::webViewShouldStartLoadWithRequest(WebView *,
                                                                           const WebRequest &request,
                                                                           int) {
    // Only URLs that LQHTTPClient::mayCarryCredentials accepts may load; all others are refused,
    // whether they are the first page or a link inside it.
    return LQHTTPClient::mayCarryCredentials(request.url);
}

void LanQiCommentaryListViewController::webViewDidStartLoad(WebView *) { networkActivity(true); }

void LanQiCommentaryListViewController::webViewDidFinishLoad(WebView *) { networkActivity(false); }

void LanQiCommentaryListViewController::webViewDidFailLoadWithError(WebView *web, const Error &) {
    if (web->isLoading()) web->stopLoading();
    networkActivity(false);
}

void LanQiCommentaryListViewController::networkActivity(bool on) {
    // Repeated calls with the same state are ignored, so begin and end stay paired: two starts
    // without a finish call begin only once.
    if (on == m_activity) return;
    m_activity = on;
    if (on)
        NetworkActivity::shared().begin();
    else
        NetworkActivity::shared().end();
}

// ---- The reports

void LanQiCommentaryListViewController::go2Evaluate() {
    if (m_webView) m_webView->hide();
    // The table stays hidden until a page with rows arrives, or until a failure finds rows already
    // held.
    m_table->hide();
    starRequestReportListAction(m_currPage);
}

void LanQiCommentaryListViewController::starRequestReportListAction(int page) {
    // One request at a time. A call made while one runs is dropped, even for a different page.
    if (m_requesting) return;
    m_requesting = true;
    // Remembered so that a reply without its own page number can still move m_currPage on.
    m_askedPage = page;
    ScreenRequests::requestFor(m_reportAction, this)
        ->startReportsActionWithID(m_productId, QString::number(page), QString::number(m_pageSize),
                                   QStringLiteral("0"));
}

void LanQiCommentaryListViewController::onReportActionSuccess(const LQ_ReportData &data) {
    m_requesting = false;
    if (m_retry) m_retry->hide();
    // A missing or zero size keeps the one in use, so the next page asks for rows.
    if (const int size = TextNumbers::intValue(data.rowsPerPage()); size > 0) m_pageSize = size;
    hideNotecontent();
    const QList<LQ_ReportItemData> rows = data.rows();
    if (rows.isEmpty()) {
        // An empty later page ends the paging under the rows already shown (before the footer
        // goes: the relayout shows the last row again).
        m_pagingEnded = !m_reports.isEmpty();
        setFooterLoading(false);
        // Only a list with no rows at all shows the no-reports notice; the table then stays
        // hidden.
        if (!m_pagingEnded) showNotecontent(kNoReports, false);
        return;
    }
    // A missing page number counts as the page asked, not as a new start.
    const int page = TextNumbers::intValue(data.pageNumber());
    // For example, a request for page 3 answered without a page number sets m_currPage to 3.
    m_currPage = page > 0 ? page : m_askedPage;
    m_report = data;
    // Pages pile up in m_reports; only selectTitleButton empties it.
    m_reports.append(rows);
    setFooterLoading(false);
    m_table->reloadData();
    m_table->show();
}

// A page that did not come: the list keeps what it has, and the next drag to its last row asks
// again (not the relayout of the footer going away, which would ask at once and for ever).
void LanQiCommentaryListViewController::onReportActionFailed() {
    m_requesting = false;
    // Set even when the first page fails. The retry button clears it, and so does returning to the
    // tab through selectTitleButton.
    m_pagingHeld = true;
    setFooterLoading(false);
    if (!m_reports.isEmpty()) {
        m_table->show();
        return;
    }
    // The first page did not come: the tab says so and offers another try instead of a blank.
    if (!m_retry) {
        // Built once and reused. On a first-page failure m_currPage is still 1, so a retry asks
        // for that page again.
        m_retry = new Button(this);
        View::setFrame(m_retry, QRectF(10, 20, 300, 60));
        m_retry->setTitle(QStringLiteral("加载口碑失败,请点击重试!"));
        m_retry->setTitleColor(Color::rgb(128, 128, 128));
        m_retry->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
        m_retry->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
            m_retry->hide();
            m_pagingHeld = false;
            starRequestReportListAction(m_currPage);
        });
    }
    m_retry->raise();
    m_retry->show();
}

// ---- The table

int LanQiCommentaryListViewController::numberOfRowsInSection(TableView *, int) {
    return int(m_reports.size());
}

TableViewCell *LanQiCommentaryListViewController::cellForRowAtIndexPath(TableView *table,
                                                                        const IndexPath &indexPath) {
    // A new cell gets a selected background, the badge and the stars, tagged so that the lookups
    // below can find them on reused cells.
    auto *cell = static_cast<LanQiCommentaryListTableCell *>(
        table->dequeueReusableCell(LanQiCommentaryListTableCell::kIdentifier));
    if (!cell) {
        cell = new LanQiCommentaryListTableCell;
        auto *selected = new QWidget;
        View::setFrame(selected, QRectF(0, 0, 320, 110));
        View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
        cell->setSelectedBackgroundView(selected);
        cell->setBackgroundColor(Color::clear());
        auto *badge =
            new ImageView(Bundle::imageNamed(QStringLiteral("CornerLabelJingHua")), cell->contentView());
        View::setFrame(badge, QRectF(292, 0, 28, 28));
        View::setTag(badge, LanQiCommentaryListTableCell::kBadgeTag);
        badge->hide();
        auto *stars = new LQCommentStarView(5, 1, cell->contentView());
        View::setFrame(stars, QRectF(246, 30, 64, 12));
        View::setTag(stars, LanQiCommentaryListTableCell::kStarsTag);
        stars->show();
    }
    // A row outside m_reports comes back as an empty cell.
    if (indexPath.row < 0 || indexPath.row >= m_reports.size()) return cell;
    const LQ_ReportItemData &report = m_reports.at(indexPath.row);
    QWidget *content = cell->contentView();
    View::viewWithTag(content, LanQiCommentaryListTableCell::kBadgeTag)
        ->setVisible(report.is_valuable() == QLatin1String("1"));
    static_cast<LQCommentStarView *>(View::viewWithTag(content, LanQiCommentaryListTableCell::kStarsTag))
        ->setScore(TextNumbers::floatValue(report.rating()));
    cell->m_label_title()->setText(report.title());
    // Colours are set each time along with the text, since a reused cell keeps whatever an earlier
    // row left.
    cell->m_label_title()->setTextColor(kTitlePink);
    cell->m_label_userName()->setText(report.username());
    cell->m_label_userName()->setTextColor(Color::gray());
    cell->m_label_data()->setText(report.content_abstract_300());
    return cell;
}

void LanQiCommentaryListViewController::willDisplayCell(TableView *, TableViewCell *,
                                                        const IndexPath &indexPath) {
    const bool last = indexPath.row == m_reports.size() - 1;
    // Rows the hidden list still shows while it comes to rest ask for nothing.
    if (m_tag != 2) return;
    // Asks only from the last row, and only while pages remain: with pageCount "5", m_currPage 5
    // stops, while m_currPage 2 asks for page 3.
    if (!last || !m_report || m_currPage >= TextNumbers::intValue(m_report->pageCount())) return;
    // The footer stays until the page answers: turning it off from another row's display would
    // resize the table while it lays out and bring the last row back, over and over.
    if (m_pagingHeld || m_pagingEnded) return;
    setFooterLoading(true);
    // The footer turns on even while a request is running, but only one request goes out.
    if (!m_requesting) starRequestReportListAction(m_currPage + 1);
}

void LanQiCommentaryListViewController::didSelectRowAtIndexPath(TableView *table,
                                                                const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_reports.size()) return;
    QVariantList sizes;
    // Each size goes to the detail screen as the QVariant of its dictionary, together with the
    // row's report id, m_source, the shared bar and the sku.
    for (const LQ_ProductSizeData &size : m_array_size()) sizes << QVariant(size.m_Dictionary());
    Go2PageUtility::go2CommentaryDetialViewController(this, m_reports.at(indexPath.row).report_id(),
                                                      m_source, m_bar, sizes, m_sku());
}

void LanQiCommentaryListViewController::setFooterLoading(bool on) {
    // Does nothing when footer or table is missing, or when the state is unchanged. The footer is
    // 56 high when on and 0 when off, and it is handed to the table again after each change of
    // height.
    if (!m_footer || !m_table || on == m_footerLoading) return;
    m_footerLoading = on;
    View::setFrame(m_footer, QRectF(0, 0, 320, on ? 56 : 0));
    for (QWidget *child : m_footer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setVisible(on);
    m_table->setTableFooterView(m_footer);
}

// ---- The bar

void LanQiCommentaryListViewController::buyButtonClicked() {
    Analytics::current().endEvent(QStringLiteral("detail_buy_click"));
    // Deal pages use the prefix "deal", media pages "pop" and all others "mall". The number after
    // it is the tab: media on the report tab (m_tag 2) logs pop_detail_detail_buy_3.
    const QString prefix = m_source == QLatin1String("deal")    ? QStringLiteral("deal")
                           : m_source == QLatin1String("media") ? QStringLiteral("pop")
                                                                : QStringLiteral("mall");
    Analytics::current().event(QStringLiteral("%1_detail_detail_buy_%2").arg(prefix).arg(m_tag + 1));
    AddShopingCar();
}
