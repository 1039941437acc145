/*
 * Helpers shared by the web authorisation pages. They build the dark waiting panel, close a modal
 * page later if it still exists, and offer a six-digit clipboard code behind a confirmation alert.
 * A script in the page catches every form submit, holds the form and navigates to a "lanqi-form:"
 * address carrying the form's action and encoded fields. formReport turns that address back into a
 * FormReport, and once the caller has decided, resubmitPendingForm sends the held form on.
 */
#include "share/AuthPageSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/Clock.h"
#include "share/NSStringUtils.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"

namespace {

// Reports each posted form (its fields and the pressed button) before the engine sends it.
const char *kFormReportScript = R"JS(
(function () {
  if (window.__lqFormReport) return 0;
  window.__lqFormReport = 1;
  document.addEventListener('submit', function (e) {
    var form = e.target;
    var data = new FormData(form);
    if (e.submitter && e.submitter.name) data.append(e.submitter.name, e.submitter.value || '');
    e.preventDefault();
    window.__lqPendingForm = form;
    window.__lqPendingSubmitter = e.submitter || null;
    location.href = 'lanqi-form:submitted?action=' + encodeURIComponent(form.action) +
                    '&body=' + encodeURIComponent(new URLSearchParams(data).toString());
  }, true);
  return 1;
})()
)JS";

}  // namespace

namespace AuthPageSupport {

// Label across the top (y 5 to 27) and spinner centred on (100, 40). Alpha 0 means the caller has
// to fade the panel in before it can be seen.
QWidget *makeBlockerView(QWidget *parent, const QString &text) {
    auto *blocker = new QWidget(parent);
    blocker->setObjectName(QStringLiteral("blockerView"));
    blocker->resize(200, 60);
    blocker->setAttribute(Qt::WA_StyledBackground, true);
    blocker->setStyleSheet(QStringLiteral("#blockerView { background: rgba(0, 0, 0, 204); border-radius: 10px; }"));
    auto *label = new QLabel(text, blocker);
    label->setObjectName(QStringLiteral("blockerLabel"));
    label->setGeometry(0, 5, 200, 22);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto *spinner = new ActivityIndicatorView(1, blocker);
    spinner->setColor(Qt::white);
    spinner->move(100 - spinner->width() / 2, 30 + 10 - spinner->height() / 2);
    spinner->startAnimating();
    View::setAlpha(blocker, 0);
    return blocker;
}

// The QPointer makes a page destroyed before the call a no-op. A zero or negative delay runs on
// the next main-thread turn.
void dismissAfter(ViewController *page, double seconds) {
    QPointer<ViewController> guard = page;
    const auto dismiss = [guard] {
        if (guard) guard->dismissModal(true);
    };
    if (seconds <= 0)
        performOnMainThread(page, dismiss);
    else
        performAfterDelay(seconds, page, dismiss);
}

// A null view is ignored. The script's window flag keeps a second run in the same document from
// adding another submit listener.
void installFormReport(WebView *view) {
    if (view) view->evaluateJavaScript(QString::fromUtf8(kFormReportScript), [](const QVariant &) {});
}

void resubmitPendingForm(WebView *view) {
    if (!view) return;
    // A plain submit() posts no submitter: the pressed button's pair goes in as a hidden field,
    // so the page learns which button it was (requestSubmit would be held back again).
    view->evaluateJavaScript(QStringLiteral("(function(){var f=window.__lqPendingForm,s=window.__lqPendingSubmitter;"
                                            "window.__lqPendingForm=null;window.__lqPendingSubmitter=null;"
                                            "if(!f)return 0;"
                                            "if(s&&s.name){var i=document.createElement('input');i.type='hidden';"
                                            "i.name=s.name;i.value=s.value||'';f.appendChild(i);}"
                                            "HTMLFormElement.prototype.submit.call(f);return 0;})()"),
                             [](const QVariant &) {});
}

// Matches a field named exactly "cancel": "user=a&cancel=x" and "cancel=" are refusals, but
// "nocancel=1" is not.
bool FormReport::isRefusal() const {
    return body.startsWith(QLatin1String("cancel=")) || body.contains(QLatin1String("&cancel="));
}

// Any other scheme gives nothing. The values were encoded with encodeURIComponent, so FullyDecoded
// restores them. The body is still a form-encoded string, and a missing action gives an empty
// QUrl.
std::optional<FormReport> formReport(const QUrl &url) {
    if (url.scheme() != QLatin1String(FormReportScheme)) return std::nullopt;
    const QUrlQuery report(url.query(QUrl::FullyEncoded));
    return FormReport{QUrl(report.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded)),
                      report.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
}

// Does nothing when there is no clipboard or an alert is already up. For example, "123456" is
// offered, while "12345" and "12a456" are not.
void confirmPasteboardPin(QObject *owner, bool *asking, std::function<void(const QString &)> use) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || *asking) return;
    const QString text = clipboard->text();
    if (text.size() != 6 || !NSStringUtils::oauth_isNumeric(text)) return;
    *asking = true;
    auto *alert = new AlertView(QStringLiteral("小琪提示"),
                                QStringLiteral("使用剪贴板中的授权码 %1 完成授权？").arg(text), nullptr,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<QObject> guard = owner;
    // Qt drops this connection when owner is destroyed, and the guard also skips the handler then,
    // leaving *asking untouched. Only index 1 passes the code on; any button clears *asking.
    QObject::connect(alert, &AlertView::clicked, owner, [guard, asking, text, use](int index) {
        if (!guard) return;
        *asking = false;
        if (index == 1) use(text);
    });
    alert->show();
}

}  // namespace AuthPageSupport
