/*
 * Implements the help-centre screens. The static pages show HTML handed in before their view
 * loads, and the FAQ page asks the server for its HTML and title once the view has loaded. Each
 * page hides the stock back button for one that calls backsNextControllerEvent, and sizes its web
 * view from the screen height. Analytics page begin and end are keyed by a fixed title, so each
 * pair matches even after the navigation title changes.
 */
#include "settings/SupportPages.h"

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"
#include "views/ScreenRequests.h"

namespace {
// Strings pass through and numbers go through QString::number, so 3.0 becomes "3". Any other JSON
// type, such as null or an object, gives an empty string.
QString textOf(const QJsonValue &value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    return {};
}

void putBackButton(BaseViewController *screen) {
    screen->navigationItem()->setHidesBackButton(true);
    // The lambda holds the screen by raw pointer, so the button must not outlive the screen it
    // belongs to.
    screen->navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        screen, [screen] { screen->backsNextControllerEvent(); }));
}
}  // namespace

QUrl SupportPages::bundleBaseUrl() { return QUrl(QStringLiteral("qrc:/bundle/")); }

// ---- LQStaticHelpPageViewController

LQStaticHelpPageViewController::LQStaticHelpPageViewController(const QString &fixedTitle,
                                                               const QString &nibName, QWidget *parent)
    : BaseViewController(parent), m_fixedTitle(fixedTitle) {
    setNibName(nibName);
}

void LQStaticHelpPageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(m_fixedTitle);
    putBackButton(this);
    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("m_questwebview"));
    // Height is the screen height minus 20, the navigation bar and the tab bar. For example, 568 −
    // 20 − 44 − 49 = 455.
    View::setFrame(m_webView, QRectF(0, 0, 320,
                                     VedUrEroVuzoziva::screenHeight() - 20 -
                                         LanQiStatusUtility::getNavigationBarHeight() -
                                         LanQiStatusUtility::getTabBarHeight()));
    m_webView->show();
    // Only content set before this point is shown; empty content leaves the web view blank.
    if (!m_contentText.isEmpty()) m_webView->loadHTMLString(m_contentText, SupportPages::bundleBaseUrl());
    openSwipeRightRecognizer();
}

void LQStaticHelpPageViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(m_fixedTitle);
}

void LQStaticHelpPageViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(m_fixedTitle);
}

LanQi_AboutViewController::LanQi_AboutViewController(QWidget *parent)
    : LQStaticHelpPageViewController(QStringLiteral("关于蓝琪"), QStringLiteral("LanQi_AboutViewController"),
                                     parent) {}

// Only space, newline, carriage return and tab count as blank, so "" and " \n\t" give true, while
// any other character, including other Unicode spaces, gives false.
bool LanQi_AboutViewController::stringIsEmpty(const QString &text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            return false;
    return true;
}

LanQi_ServeItemViewController::LanQi_ServeItemViewController(QWidget *parent)
    : LQStaticHelpPageViewController(QStringLiteral("服务条款"),
                                     QStringLiteral("LanQi_ServeItemViewController"), parent) {}

// ---- LanqiQuestionViewController

namespace {
const QString kQuestionPage = QStringLiteral("常见问题");
}

LanqiQuestionViewController::LanqiQuestionViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanqiQuestionViewController"));
}

LanqiQuestionViewController::~LanqiQuestionViewController() {
    // Cancels a request still in flight when the screen goes. The pointer is null if none was sent
    // or the action has already been destroyed.
    ScreenRequests::cancelRequest(m_helpAction.data());
}

void LanqiQuestionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kQuestionPage);
    putBackButton(this);
    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("questWebview"));
    // A fixed 112 is taken off the screen height here, rather than the bar heights the static
    // pages use.
    View::setFrame(m_webView, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_webView->show();
    sendGetHelpAction();
    openSwipeRightRecognizer();
}

void LanqiQuestionViewController::sendGetHelpAction() {
    // The action comes back through m_helpAction, which is the same pointer the destructor
    // cancels.
    LanqiGetHelpAction *action = ScreenRequests::requestFor(m_helpAction, this);
    startLoading();
    action->startGetHelper(QStringLiteral("mobile_app_questions"));
}

void LanqiQuestionViewController::onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) {
    stopLoading();
    // Empty content keeps the current page. The title is replaced even when the server's value is
    // not a string or number, which leaves it empty.
    const QString content = textOf(data.content());
    if (!content.isEmpty()) m_webView->loadHTMLString(content, SupportPages::bundleBaseUrl());
    setTitle(textOf(data.title()));
}

void LanqiQuestionViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Keyed by the constant, not the server's title, so begin and end match.
    Analytics::current().beginPage(kQuestionPage);
}

void LanqiQuestionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kQuestionPage);
}
