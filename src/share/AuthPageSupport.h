#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;
class ViewController;
class WebView;

// What the Kaixin and the Sina authorisation pages share: the waiting panel, the report of a
// posted form (the engine's navigation question carries no body) and the pasteboard PIN that
// the shopper confirms first.
namespace AuthPageSupport {

// Address scheme the page script reports a posted form on.
inline constexpr const char *FormReportScheme = "lanqi-form";

// The 200 x 60 dark panel with the text and a white spinner, transparent at first.
QWidget *makeBlockerView(QWidget *parent, const QString &text);

// Ends the modal page after the delay (0: on the next turn), unless it has gone by then.
void dismissAfter(ViewController *page, double seconds);

// Installs the form report in the page (once per document).
void installFormReport(WebView *view);
// Lets the form held back by the report go on to the engine.
void resubmitPendingForm(WebView *view);

struct FormReport {
    QUrl action;
    QString body;
    // "cancel" among the fields.
    bool isRefusal() const;
};
// The report an address carries, or nothing when it is not one.
std::optional<FormReport> formReport(const QUrl &url);

// Six pasteboard digits are somebody's: used only once the shopper confirms them in an alert
// ("取消" / "确定"). Nothing is asked for other texts or while an alert is up for owner.
void confirmPasteboardPin(QObject *owner, bool *asking, std::function<void(const QString &)> use);

}  // namespace AuthPageSupport
