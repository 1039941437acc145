/*
 * Builds the help screen: a header with the logo and the app version above a grouped table of
 * three rows. Row 0 fetches the terms page, row 1 runs the version check and row 2 fetches the
 * about page. The two page requests report back through the success callbacks or onRequestError,
 * each of which stops the loader and then pushes a page or shows an alert. The version check
 * reports through CallbackUpdate, CallbackUpdateFailed or versionCheckEnded. An update offer
 * becomes a tagged alert, and its dismissal opens the update address, exits or records when the
 * offer was declined.
 */
#include "settings/LQHelpViewController.h"

#include <QDateTime>
#include <algorithm>

#include "foundation/UpdateLink.h"
#include "models/LQ_GetHelpData.h"
#include "models/LQ_UpdateData.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "settings/SupportPages.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "views/FormCells.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"

namespace {
// Analytics opens and closes the page under this one name in viewWillAppear and viewWillDisappear,
// so the two calls pair up.
const QString kPageName = QStringLiteral("帮助");
const QString kCellIdentifier = QStringLiteral("HelpTableViewCellIdentifier");
const QString kUpToDate = QStringLiteral("当前已经是最新版本");

// Help fields may come as JSON strings or numbers. A string is kept as it is, a number is printed
// by QString::number (12.0 gives "12"), and anything else, such as null or an object, gives an
// empty text.
QString textOfHelp(const QJsonValue &value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    return {};
}

VedUrEroVuzoziva *app() { return VedUrEroVuzoziva::shared(); }
}  // namespace

LQHelpViewController::LQHelpViewController(QWidget *parent) : BaseViewController(parent) {}

// Hands any pending help request to ScreenRequests::cancelRequest; the QPointer members yield null
// for a request object that is already gone.
LQHelpViewController::~LQHelpViewController() {
    ScreenRequests::cancelRequest(m_severAction.data());
    ScreenRequests::cancelRequest(m_aboutAction.data());
}

void LQHelpViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("关于蓝琪"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonBack")), this, [this] { backsNextControllerEvent(); }));

    const int screenHeight = VedUrEroVuzoziva::screenHeight();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("helpHeaderView"));
    // The header height follows the screen: a 568-point screen gives 568 − 272 = 296.
    const qreal headerHeight = screenHeight - 272;
    View::setFrame(header, QRectF(0, 0, 320, headerHeight));
    const QPixmap logo = Bundle::imageNamed(QStringLiteral("lanqilogo"));
    const QSizeF logoSize = logo.isNull() ? QSizeF(96, 96) : logo.deviceIndependentSize();
    // The logo near the header's top, the version under it.
    const qreal top = 20;
    auto *logoView = new ImageView(logo, header);
    logoView->setObjectName(QStringLiteral("logoImageView"));
    // Centred in the 320-point width: with the 96-point fallback, x is (320 − 96) / 2 = 112, and
    // the version label below starts at 20 + 96 + 8 = 124.
    View::setFrame(logoView, QRectF((320 - logoSize.width()) / 2, top, logoSize.width(), logoSize.height()));
    m_versionLabel = new Label(header);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    View::setFrame(m_versionLabel, QRectF(0, top + logoSize.height() + 8, 320, 22));
    m_versionLabel->setFont(Fonts::system(14));
    m_versionLabel->setTextAlignment(TextAlignment::Center);
    m_versionLabel->setBackgroundColor(Color::clear());
    m_versionLabel->setText(QStringLiteral("iPhone V%1").arg(app() ? app()->bundleVersion() : QString()));

    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("helpTableView"));
    View::setFrame(m_table, QRectF(0, 0, 320, screenHeight - 112));
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDelegate(this);
    m_table->setDataSource(this);
    m_table->setTableHeaderView(header);
    openSwipeRightRecognizer();
}

void LQHelpViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
}

void LQHelpViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

TableViewCell *LQHelpViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Cells are reused under one identifier. Fonts and colours are set only when a new cell is
    // built, while the text, accessory and selected background are set on every call.
    TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->textLabel()->setFont(Fonts::boldSystem(14));
        cell->textLabel()->setHighlightedTextColor(Color::black());
        cell->setBackgroundColor(Color::whiteColor());
    }
    // The order must match the switch in didSelectRowAtIndexPath: 0 terms, 1 version check, 2
    // about. titles.value gives an empty string for a row outside 0–2.
    static const QStringList titles{QStringLiteral("服务条款"), QStringLiteral("检查升级"), QStringLiteral("关于蓝琪")};
    cell->textLabel()->setText(titles.value(indexPath.row));
    const QPixmap arrow = Bundle::imageNamed(QStringLiteral("DisclosureIndicator"));
    auto *accessory = new ImageView(arrow);
    View::setFrame(accessory, QRectF(QPointF(0, 0), arrow.isNull() ? QSizeF(6, 10) : arrow.deviceIndependentSize()));
    accessory->setContentMode(ContentMode::ScaleAspectFit);
    cell->setAccessoryView(accessory);
    auto *selected = new LQTableGroupedBackgroundView(QRectF(0, 0, 300, 40));
    View::setBackgroundColor(selected, Color::white(245.0 / 255));
    selected->setRadius(10);
    // The first and last rows get their own corner masks and the middle row gets none, so the ends
    // of the grouped section stay rounded while highlighted.
    selected->setCorners(indexPath.row == 0 ? (1 | 2) : indexPath.row == 2 ? (4 | 8) : 0);
    cell->setSelectedBackgroundView(selected);
    return cell;
}

void LQHelpViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case 0:
        Analytics::current().event(QStringLiteral("m_getsever_action"));
        sendSeverAction();
        break;
    case 1:
        Analytics::current().event(QStringLiteral("help_Version"));
        startVersionCheck();
        break;
    case 2:
        Analytics::current().event(QStringLiteral("m_getabout_action"));
        sendAboutAction();
        break;
    default:
        break;
    }
}

void LQHelpViewController::sendSeverAction() {
    // The request object comes from ScreenRequests::requestFor with m_severAction and this screen.
    // Its reply arrives in onGetSeverActionSuccessWithData or onRequestError, and each of them
    // stops the loading started here.
    LanqiSeverAction *action = ScreenRequests::requestFor(m_severAction, this);
    startLoading();
    action->startGetSever(QStringLiteral("mobile_app_user_terms"));
}

void LQHelpViewController::sendAboutAction() {
    lanqiAboutAction *action = ScreenRequests::requestFor(m_aboutAction, this);
    startLoading();
    action->startGetAbout(QStringLiteral("mobile_app_about_us"));
}

void LQHelpViewController::onGetSeverActionSuccessWithData(const LQ_GetHelpData &data) {
    stopLoading();
    auto *page = new LanQi_ServeItemViewController;
    page->setM_title(textOfHelp(data.title()));
    page->setM_content(textOfHelp(data.content()));
    // With no navigation controller the page is deleted later instead of being left alive with no
    // owner.
    if (NavigationController *nav = navigationController()) nav->pushViewController(page, true);
    else page->deleteLater();
}

void LQHelpViewController::onGetAboutActionSuccessWithData(const LQ_GetHelpData &data) {
    stopLoading();
    auto *page = new LanQi_AboutViewController;
    page->setM_title(textOfHelp(data.title()));
    page->setM_content(textOfHelp(data.content()));
    if (NavigationController *nav = navigationController()) nav->pushViewController(page, true);
    else page->deleteLater();
}

void LQHelpViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LQHelpViewController::startVersionCheck() {
    startLoading();
    // Loading stops at once when there is no app or lifecycle to run the check. Otherwise
    // CallbackUpdate, CallbackUpdateFailed or versionCheckEnded stops it.
    if (app() && app()->lifecycle()) app()->lifecycle()->startVersionCheck(this, 1);
    else stopLoading();
}

bool LQHelpViewController::CallbackUpdate(const LQ_UpdateData &data, const QString &message) {
    stopLoading();
    // Only the exact text "1" means an update exists; anything else, including an empty value,
    // shows the up-to-date alert.
    if (data.has_update() != QLatin1String("1")) {
        ScreenRequests::showAlert(kUpToDate);
        return true;
    }
    // The URL is stored on the app first because openUpdateAddress reads it back from there when
    // the alert is dismissed.
    if (app()) {
        app()->setUpdateAppURL(data.url());
        app()->setUpdateMassage(data.text());
    }
    const QString text = app() ? app()->updateMassage() : data.text();
    AlertView *alert = nullptr;
    // A forced update has a single button at index 0. An optional update has the cancel button at
    // index 0 and "立即升级" at index 1. The dismissal handler depends on these indices and tags.
    if (data.force_update() == QLatin1String("1")) {
        alert = new AlertView(message, text, this, QStringLiteral("升级"));
        alert->setTag(kCompulsoryUpdateTag);
    } else {
        alert = new AlertView(message, text, this, QStringLiteral("以后再说"), {QStringLiteral("立即升级")});
        alert->setTag(kOptionalUpdateTag);
    }
    alert->show();
    return true;
}

bool LQHelpViewController::CallbackUpdateFailed(const Error &error) {
    stopLoading();
    // A non-blank description gets an alert with the check-failed tag and this screen as its
    // delegate; dismissing it falls to the default case and does nothing.
    if (!error.description.trimmed().isEmpty()) {
        ScreenRequests::showAlert(error.description, QStringLiteral("确定"), kCheckFailedTag, this);
    } else {
        // A failure is never reported as "up to date": the error's domain text stands in.
        const QString text = error.domain.trimmed().isEmpty() ? QStringLiteral("网络错误") : error.domain;
        ScreenRequests::showAlert(text);
    }
    return true;
}

void LQHelpViewController::versionCheckEnded() { stopLoading(); }

void LQHelpViewController::openUpdateAddress() {
    const QUrl url(app() ? app()->updateAppURL() : QString());
    if (UpdateLink::mayOpen(url)) PartnerServices::urlOpener()->open(url);
}

void LQHelpViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    switch (alert->tag()) {
    case kCompulsoryUpdateTag:
        // Button 0 is the forced alert's only button. The address is opened, and then the process
        // is asked to exit if the lifecycle provides exitProcess.
        if (buttonIndex == 0) openUpdateAddress();
        // No way on without the update.
        if (app() && app()->lifecycle() && app()->lifecycle()->exitProcess) app()->lifecycle()->exitProcess();
        break;
    case kOptionalUpdateTag:
        // Index 1 is "立即升级". Any other index, the "以后再说" button, stores the current clock time as
        // "%f" text under "upverdate" and flushes the defaults.
        if (buttonIndex == 1) {
            openUpdateAddress();
        } else {
            UserDefaults &defaults = UserDefaults::standard();
            defaults.setValue(QStringLiteral("upverdate"), QString::asprintf("%f", Clock::current().now()));
            defaults.synchronize();
        }
        break;
    default:
        break;
    }
}
