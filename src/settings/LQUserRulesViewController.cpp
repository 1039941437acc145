/*
 * Shows the member level card above the rules page, in a grouped table of two sections with one
 * row each. Section 0 holds a single LQUserRulesView, built from the account data the first time
 * it is requested. Section 1 hosts the web view, which is moved into its cell, and the row height
 * follows the web view's frame. The rules HTML loads in viewDidLoad, so setUserAccountInfo must
 * come before the view loads. When the page finishes, a script measures it, and fitPage resizes
 * the web view and reloads section 1.
 */
#include "settings/LQUserRulesViewController.h"

#include <cmath>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "settings/SupportPages.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"

namespace {
const QString kUserRulesPageName = QStringLiteral("会员说明");
const QString kLevelCell = QStringLiteral("LQUserRulesViewCellIdentifier1");
const QString kRulesCell = QStringLiteral("LQUserRulesViewCellIdentifier2");
constexpr qreal kLevelRowHeight = 165;
const QString kContentHeightScript = QStringLiteral(
    "(function(){var b=document.body;if(!b)return 0;var r=document.createRange();r.selectNodeContents(b);"
    "var l=b.lastElementChild,m=function(e){return e?parseFloat(getComputedStyle(e).marginBottom)||0:0;};"
    "return Math.ceil(r.getBoundingClientRect().bottom+window.scrollY+m(l)+m(b));})()");

// The leading decimal number of a text, 0 when there is none.
float leadingNumber(const QString &text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool dot = false;
    // Reads an optional sign, then digits with at most one dot, and converts only that prefix. "
    // -12.5.3元" gives -12.5, and "abc" gives 0 because the empty prefix does not convert.
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    while (end < trimmed.size() && (trimmed[end].isDigit() || (!dot && trimmed[end] == '.'))) {
        if (trimmed[end] == '.') dot = true;
        ++end;
    }
    bool ok = false;
    const float value = trimmed.left(end).toFloat(&ok);
    return ok ? value : 0.0f;
}

// Small grey left-aligned text on white, used for the current and next level names at the two ends
// of the bar.
Label *levelLabel(QWidget *parent, const QRectF &frame) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Fonts::system(10));
    label->setTextColor(Color::white(191.0 / 255));
    View::setBackgroundColor(label, Color::whiteColor());
    return label;
}
}  // namespace

// ---- LQUserRulesView

LQUserRulesView::LQUserRulesView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_userImageView = new ImageView(this);
    m_userImageView->setObjectName(QStringLiteral("userImageView"));
    // The layout is in points: the avatar sits at the left, and the name and badge at x = 68 to
    // its right. The level names sit at y = 68 on either side of the bar, and the multi-line
    // detail text starts at y = 92.
    View::setFrame(m_userImageView, QRectF(10, 10, 45, 45));
    View::setCornerRadius(m_userImageView, 3, true);

    m_userNameLable = new Label(this);
    m_userNameLable->setObjectName(QStringLiteral("userNameLable"));
    View::setFrame(m_userNameLable, QRectF(68, 10, 200, 20));
    m_userNameLable->setFont(Fonts::boldSystem(18));
    m_userNameLable->setTextAlignment(TextAlignment::Left);

    m_privilegeImageView = new ImageView(this);
    m_privilegeImageView->setObjectName(QStringLiteral("privilegeImageView"));
    View::setFrame(m_privilegeImageView, QRectF(68, 36, 77, 18));

    m_currentPrivilegeLable = levelLabel(this, QRectF(10, 68, 40, 14));
    // The 165-point track runs from x = 62 to 227, which leaves 10 points before the next level's
    // label at 237.
    m_nextPrivilegeLable = levelLabel(this, QRectF(237, 68, 40, 14));

    m_userProgessBackImageView = new ImageView(this);
    View::setFrame(m_userProgessBackImageView, QRectF(62, 71, kTrackWidth, kTrackHeight));
    m_userProgessBackImageView->setImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ProgressBarMemberLevel")), 2, 0));
    m_userProgessImageView = new ImageView(this);
    m_userProgessImageView->setObjectName(QStringLiteral("userProgessImageView"));
    // The fill starts at zero width on the track's origin; setViewData widens it.
    View::setFrame(m_userProgessImageView, QRectF(62, 71, 0, kTrackHeight));
    m_userProgessImageView->setImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("ProgressBarMemberLevelValue")), 2, 0));

    m_detailLable = new Label(this);
    m_detailLable->setObjectName(QStringLiteral("detailLable"));
    View::setFrame(m_detailLable, QRectF(10, 92, 280, 56));
    m_detailLable->setFont(Fonts::system(14));
    m_detailLable->setNumberOfLines(0);
    m_detailLable->setTextAlignment(TextAlignment::Left);
    m_detailLable->setTextColor(Color::black());
    View::setBackgroundColor(m_detailLable, Color::whiteColor());
}

QString LQUserRulesView::badgeNameFor(const QString &levelName) {
    // Matches the four level names exactly. Any other name gives an empty string.
    if (levelName == QStringLiteral("普通会员")) return QStringLiteral("putongmember");
    if (levelName == QStringLiteral("黄金会员")) return QStringLiteral("huangjinmember");
    if (levelName == QStringLiteral("白金会员")) return QStringLiteral("baijinmember");
    if (levelName == QStringLiteral("钻石会员")) return QStringLiteral("zuanshimember");
    return {};
}

int LQUserRulesView::progressPercent(const QString &orderAmount, const QString &targetAmount) {
    const float amount = leadingNumber(orderAmount);
    const float target = leadingNumber(targetAmount);
    // No target to divide by: a full bar once anything was bought.
    if (target <= 0.0f) return amount > 0.0f ? 100 : 0;
    // This equals amount × 100 / target. For example, 150.5 of 300 gives 50.17, truncated to 50,
    // and 450 of 300 gives 150.
    const float percent = (amount * 1000.0f) / (target * 10.0f);
    return int(std::trunc(percent));
}

void LQUserRulesView::setViewData(const LQ_UserAccountInfoData &data) {
    m_userAccountInfor = data;
    LQNetworking::setImageWithURLString(m_userImageView, data.avatar(), LQImageAnimation::fade(0.6));
    m_userNameLable->setText(data.nickname());
    // Only a known level changes the badge, so an unknown level keeps whatever image was shown
    // before.
    if (const QString badge = badgeNameFor(data.privilegeGroupName()); !badge.isEmpty())
        m_privilegeImageView->setImage(Bundle::imageNamed(badge));
    m_currentPrivilegeLable->setText(data.privilegeGroupName());
    m_nextPrivilegeLable->setText(data.next_group_level_name());
    // Three lines: the accumulated amount in yuan, the upgrade info and the tips. The
    // multi-argument arg fills all three in one pass, so a %-sequence inside one value is not
    // replaced by a later value.
    m_detailLable->setText(
        QStringLiteral("累计购物 %1元\n%2\n%3").arg(data.order_amount(), data.upgrade_info(), data.tips()));
    const int percent = progressPercent(data.order_amount(), data.target_amount());
    const QRectF track = View::frame(m_userProgessBackImageView);
    const QRectF fill = View::frame(m_userProgessImageView);
    // Above 99 the fill takes the whole track. Otherwise its width is that percent of the track,
    // with negatives clamped to 0. For example, 50 gives 50 × 165 / 100 = 82.5 points, and 99
    // gives 163.35, short of full.
    if (percent > 99)
        View::setFrame(m_userProgessImageView, QRectF(fill.topLeft(), track.size()));
    else
        View::setFrame(m_userProgessImageView,
                       QRectF(fill.x(), fill.y(), qMax(0, percent) * track.width() / 100, kTrackHeight));
}

// ---- LQUserRulesViewController

LQUserRulesViewController::LQUserRulesViewController(QWidget *parent) : BaseViewController(parent) {}

void LQUserRulesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kUserRulesPageName);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("userRulesTableView"));
    // The view is not laid out yet when it loads: the table takes the screen's width.
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());

    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("rulesWebView"));
    // The web view starts as tall as the screen, so until the page is measured the rules row is
    // screenHeight + 5 high.
    View::setFrame(m_webView, QRectF(0, 0, 300, VedUrEroVuzoziva::screenHeight()));
    m_webView->setDelegate(this);
    // Rules only for an account that has upgrade information.
    if (!YKStringUtility::strOrEmpty(QJsonValue(m_userAccountInfo.upgrade_info())).toString().isEmpty())
        m_webView->loadHTMLString(m_userAccountInfo.rules(), SupportPages::bundleBaseUrl());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    openSwipeRightRecognizer();
}

void LQUserRulesViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kUserRulesPageName);
}

void LQUserRulesViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kUserRulesPageName);
}

qreal LQUserRulesViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (indexPath.section == 0) return kLevelRowHeight;
    // Section 1 is the web view's height plus 5. A 568-point screen gives 573 before measuring,
    // and a measured page of 1200 gives 1205; the height is only 5 if the web view is gone.
    return (m_webView ? View::frame(m_webView).height() : 0) + 5;
}

TableViewCell *LQUserRulesViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = indexPath.section == 0 ? kLevelCell : kRulesCell;
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        View::setBackgroundColor(cell, Color::whiteColor());
    }
    if (indexPath.section == 0) {
        // The card is built once and given the account data at that moment. Later reloads of
        // section 0 reuse it and do not refresh its data.
        if (!m_userRulesView) {
            m_userRulesView = new LQUserRulesView(QRectF(0, 0, 300, 200), cell->contentView());
            m_userRulesView->setViewData(m_userAccountInfo);
            m_userRulesView->show();
        }
    } else if (m_webView) {
        // Reparenting into the cell that shows section 1 also takes the web view out of any
        // earlier cell.
        m_webView->setParent(cell->contentView());
        m_webView->show();
    }
    return cell;
}

void LQUserRulesViewController::webViewDidFinishLoad(WebView *webView) {
    // Guarded because the script answers later, when the screen may already be destroyed.
    QPointer<LQUserRulesViewController> guard = this;
    // The page's own height, asked of the page once it is laid out: the bottom of the body's
    // contents plus the last margins (pages without a doctype stretch html and body to the view).
    webView->evaluateJavaScript(kContentHeightScript, [guard](const QVariant &value) {
        if (!guard || !guard->m_webView) return;
        bool ok = false;
        qreal height = value.toDouble(&ok);
        // A non-numeric or non-positive answer falls back to the web view's own size hint.
        if (!ok || height <= 0) height = guard->m_webView->sizeThatFits(QSize(0, 0)).height();
        guard->fitPage(height);
    });
}

void LQUserRulesViewController::fitPage(qreal height) {
    const QRectF frame = View::frame(m_webView);
    View::setFrame(m_webView, QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
    // Reloading section 1 makes the table call heightForRowAtIndexPath again, so the row takes the
    // new height.
    m_table->reloadSections({1}, TableView::RowAnimation::Fade);
}
