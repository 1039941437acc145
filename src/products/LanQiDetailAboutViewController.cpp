/*
 * Shows a help page for a label from the product page. On load it frames a web view, starts the
 * loading indicator, logs an analytics event, asks the help request for that label and sets the
 * title through titleForLabel. A successful reply supplies the title and content, and the content
 * is loaded as HTML. viewWillAppear and viewWillDisappear bracket the page's analytics time, and
 * the destructor cancels a request still under way.
 */
#include "products/LanQiDetailAboutViewController.h"

#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"
#include "views/ScreenRequests.h"

namespace {
const QString kDetailAboutPageName = QStringLiteral("魔盒说明");

// Reads a reply field as text: strings as they are, numbers through QString::number (30 gives
// "30"), and anything else, null or missing included, as an empty string.
QString textOf(const QJsonValue &value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    return {};
}
}  // namespace

LanQiDetailAboutViewController::LanQiDetailAboutViewController(const QString &label,
                                                               QWidget *parent)
    : BaseViewController(parent), m_titleText(label.isNull() ? QStringLiteral("") : label) {}

LanQiDetailAboutViewController::~LanQiDetailAboutViewController() {
    ScreenRequests::cancelRequest(m_helpAction.data());
}

QString LanQiDetailAboutViewController::titleForLabel(const QString &label) {
    if (label == QLatin1String("refund_30")) return QStringLiteral("30天拆封无条件退货");
    if (label == QLatin1String("refund_7")) return QStringLiteral("7天无条件退货");
    // Any other label, empty included, gets the genuine-goods title.
    return QStringLiteral("正品保证");
}

void LanQiDetailAboutViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_webView = new WebView(this);
    View::setFrame(m_webView,
                   QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44 - 48));
    m_webView->show();
    // The label is copied here because a reply later replaces m_titleText with its own title.
    const QString label = m_titleText;
    startLoading();
    Analytics::current().event(QStringLiteral("magic_prizeList_about_magic"));
    ScreenRequests::requestFor(m_helpAction, this)->startGetHelper(label);
    setTitle(titleForLabel(label));
}

void LanQiDetailAboutViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kDetailAboutPageName);
}

void LanQiDetailAboutViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kDetailAboutPageName);
}

void LanQiDetailAboutViewController::onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) {
    stopLoading();
    // From now on m_titleText holds the reply's title, not the label, and the navigation title set
    // in viewDidLoad is left unchanged.
    m_titleText = textOf(data.title());
    m_contentText = textOf(data.content());
    // Server HTML: no file base address, no script.
    if (!m_contentText.isEmpty()) m_webView->loadHTMLString(m_contentText, QUrl());
}
