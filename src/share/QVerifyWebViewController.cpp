/*
 * Shows a partner's authorisation page for a request token in a web view below a navigation bar
 * with a back button. When the page heads for the configured callback address with an
 * oauth_verifier, that navigation is refused and, on the next loop turn, the verifier is exchanged
 * synchronously for an access token. The answer's name and token pair go to user defaults, the
 * whole answer goes to the delegate, and the screen dismisses itself. The token key and secret
 * must be set before viewDidLoad, which loads the page; cancel removes the stored keys and
 * dismisses.
 */
#include "share/QVerifyWebViewController.h"

#include <QStringList>
#include <QTimer>

#include "partners/PartnerKeys.h"
#include "platform/UserDefaults.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"
#include "views/share/QWeiboApi.h"

QVerifyWebViewController::QVerifyWebViewController(QWidget *parent) : BaseViewController(parent) {}

QUrl QVerifyWebViewController::authorizeUrl(const QString &tokenKey) {
    QString base = PartnerKeys::tencentApiBase();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    QUrl url(base + QStringLiteral("/cgi-bin/authorize"));
    // The key is percent-encoded on its own, so an '&' or '=' in it cannot end the parameter.
    url.setQuery(QStringLiteral("oauth_token=") + QString::fromLatin1(QUrl::toPercentEncoding(tokenKey)));
    return url;
}

void QVerifyWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto *bar = new NavigationBar(view());
    m_bar = bar;
    bar->setObjectName(QStringLiteral("verifyBar"));
    UINavigationBar_Additionals::setDefaultBackground(bar);
    auto *item = new NavigationItem(this);
    item->setTitleView(getNavigationTitleViewTitleText(QStringLiteral("用户授权")));
    // No action is given here; the tap is attached just below.
    m_backButton = UIBarButtonItem_Additionals::backbarButtonItemWithTarget(this, {});
    m_backButton->setObjectName(QStringLiteral("verifyBack"));
    m_backButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cancel(); });
    item->setLeftBarView(m_backButton);
    bar->showItem(item, nullptr);
    bar->show();

    m_webView = new WebView(view());
    m_webView->setObjectName(QStringLiteral("verifyWebView"));
    m_webView->setDelegate(this);
    // Called with null to lay out the bar and page once before showing; the null event is not
    // passed to the base class.
    resizeEvent(nullptr);
    m_webView->show();
    m_webView->loadUrl(authorizeUrl(m_tokenKey));
}

void QVerifyWebViewController::resizeEvent(QResizeEvent *event) {
    // Only a real event reaches the base class.
    if (event) BaseViewController::resizeEvent(event);
    // The bar and the page follow the screen's size.
    if (m_bar) m_bar->setGeometry(0, 0, width(), NavigationBar::Height);
    if (m_webView) m_webView->setGeometry(0, NavigationBar::Height, width(), height() - NavigationBar::Height);
}

QString QVerifyWebViewController::valueForKeyOfQuery(const QString &key, const QString &query) {
    for (const QString &part : query.split(QLatin1Char('&'))) {
        const QStringList pair = part.split(QLatin1Char('='));
        // Example: "oauth_verifier" in "a=1&oauth_verifier=xyz" gives "xyz"; a piece with a second
        // '=' is skipped, the value is not percent-decoded, and the first match wins.
        if (pair.size() == 2 && pair.at(0) == key) return pair.at(1);
    }
    return {};
}

void QVerifyWebViewController::saveUserName(const QString &response) {
    QMap<QString, QString> values;
    for (const QString &part : response.split(QLatin1Char('&'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // Unlike valueForKeyOfQuery, this splits at the first '=' only, so values may hold '='; a
        // repeated key keeps its last value.
        if (eq < 0) continue;
        values.insert(part.left(eq), part.mid(eq + 1));
    }
    // Without a name nothing is stored, not even the token pair; a missing token field is stored
    // as an empty string.
    if (!values.contains(QStringLiteral("name"))) return;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("Tencent_name"), values.value(QStringLiteral("name")));
    defaults.setValue(QStringLiteral("QQ_istokenkey"), values.value(QStringLiteral("oauth_token")));
    defaults.setValue(QStringLiteral("QQ_isAppTokenSecret"), values.value(QStringLiteral("oauth_token_secret")));
    defaults.synchronize();
}

bool QVerifyWebViewController::isCallback(const QUrl &url) const {
    const QUrl callback(PartnerKeys::tencentCallbackUrl());
    // An empty path compares as "/", so the callback address matches with or without the root
    // slash.
    const auto path = [](const QUrl &u) { return u.path().isEmpty() ? QStringLiteral("/") : u.path(); };
    return url.scheme() == callback.scheme() && url.host() == callback.host() && url.port() == callback.port() &&
           path(url) == path(callback);
}

bool QVerifyWebViewController::webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int) {
    // FullyEncoded keeps the verifier percent-encoded as it stood in the address.
    const QString verifier = valueForKeyOfQuery(QStringLiteral("oauth_verifier"), request.url.query(QUrl::FullyEncoded));
    // The verifier counts only on the way back to our own callback address.
    if (verifier.isEmpty() || !isCallback(request.url)) return true;
    // The waiting exchange and the page's own dismissal run on the next turn of the loop, out
    // of the web view's navigation callback.
    QPointer<QVerifyWebViewController> self(this);
    QTimer::singleShot(0, this, [self, verifier] {
        if (!self) return;
        const QString response = QWeiboSyncApi::getAccessToken(PartnerKeys::tencentConsumerKey(),
                                                               PartnerKeys::tencentConsumerSecret(), self->m_tokenKey,
                                                               self->m_tokenSecret, verifier);
        // The synchronous exchange can outlive the screen, so it is checked again before use.
        if (!self) return;
        self->saveUserName(response);
        // The delegate hears the answer even when it is empty or saveUserName stored nothing.
        if (auto *d = self->m_delegate.get()) d->modifyInfo(response);
        if (self) self->dismissModal(true);
    });
    // Returning false keeps the web view from loading the callback address.
    return false;
}

void QVerifyWebViewController::cancel() {
    UserDefaults &defaults = UserDefaults::standard();
    // Both the request-token keys and the bound-account keys are removed.
    for (const char *key : {"QQ_tokenkey", "QQ_AppTokenSecret", "QQ_istokenkey", "QQ_isAppTokenSecret"})
        defaults.remove(QString::fromLatin1(key));
    defaults.synchronize();
    QPointer<QVerifyWebViewController> self(this);
    // Dismissal runs on the next loop turn, after the button's touch handler has returned.
    QTimer::singleShot(0, this, [self] {
        if (self) self->dismissModal(true);
    });
}
