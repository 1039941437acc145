/*
 * Shows the Sina authorisation page in a web view over the engine's root screen window, once
 * install makes present the engines' page presenter. The view's navigation check watches for the
 * engine's redirect address; on a match the page closes and the address reaches the engine on a
 * later event-loop turn. One static pointer tracks the page shown last.
 */
#include "views/share/SinaWeiboWebLogin.h"

#include <QFont>
#include <QTimer>

#include "partners/SinaWeibo.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {
// The QPointer clears itself when the page is deleted, so current() never returns a freed page.
QPointer<SinaWeiboWebLogin> &shown() {
    static QPointer<SinaWeiboWebLogin> page;
    return page;
}

QString barePath(const QUrl &url) {
    const QString path = url.path();
    return path.isEmpty() ? QStringLiteral("/") : path;
}
}  // namespace

void SinaWeiboWebLogin::install() { SinaWeiboEngine::pagePresenter() = &SinaWeiboWebLogin::present; }

SinaWeiboWebLogin *SinaWeiboWebLogin::current() { return shown(); }

// Nothing is shown and false is returned when there is no engine or its root controller is not a
// widget.
bool SinaWeiboWebLogin::present(SinaWeiboEngine *engine, const QUrl &page) {
    auto *over = qobject_cast<QWidget *>(engine ? engine->rootViewController() : nullptr);
    if (!over) return false;
    // The screen's window content, so the page covers the bar too.
    QWidget *host = over->window() ? over->window() : over;
    auto *login = new SinaWeiboWebLogin(engine, host);
    login->m_webView->loadUrl(page);
    return true;
}

SinaWeiboWebLogin::SinaWeiboWebLogin(SinaWeiboEngine *engine, QWidget *over) : QWidget(over), m_engine(engine) {
    setObjectName(QStringLiteral("sinaWeiboWebLogin"));
    setAttribute(Qt::WA_StyledBackground);
    View::setBackgroundColor(this, Color::whiteColor());
    // Below the window's status strip when the page covers a whole window.
    const int top = over->isWindow() ? 20 : 0;
    setGeometry(0, top, over->width(), over->height() - top);

    auto *bar = new ImageView(this);
    bar->setGeometry(0, 0, width(), 44);
    bar->setImage(Bundle::imageNamed(QStringLiteral("nav_backimg")));
    View::setBackgroundColor(bar, Color::rgb(200, 40, 80));
    auto *title = new Label(this);
    title->setGeometry(60, 0, width() - 120, 44);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    title->setTextColor(Color::whiteColor());
    title->setTextAlignment(TextAlignment::Center);
    title->setText(QStringLiteral("新浪微博登录"));
    m_close = new Button(Button::Type::Custom, this);
    m_close->setObjectName(QStringLiteral("sinaWebLoginClose"));
    m_close->setGeometry(5, 7, 50, 30);
    m_close->setTitle(QStringLiteral("关闭"));
    m_close->setTitleColor(Color::whiteColor());
    m_close->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { close(); });

    m_webView = new WebView(this);
    m_webView->setGeometry(0, 44, width(), height() - 44);
    m_webView->setDelegate(this);
    shown() = this;
    raise();
    show();
}

// Clears the pointer only while it still names this page, so a newer page keeps its place;
// deleteLater lets close run from the page's own callbacks.
void SinaWeiboWebLogin::close() {
    hide();
    if (shown() == this) shown() = nullptr;
    deleteLater();
}

bool SinaWeiboWebLogin::isRedirect(const QUrl &url) const {
    if (!m_engine) return false;
    const QUrl redirect(m_engine->redirectURI());
    return url.scheme() == redirect.scheme() && url.host() == redirect.host() && url.port() == redirect.port() &&
           barePath(url) == barePath(redirect);
}

bool SinaWeiboWebLogin::webViewShouldStartLoadWithRequest(WebView *, const WebRequest &request, int) {
    if (!isRedirect(request.url)) return true;
    // The engine is copied before close, since the page is deleted later; the timer's context is
    // the engine, so nothing runs if it is gone.
    QPointer<SinaWeiboEngine> engine = m_engine;
    const QUrl url = request.url;
    close();
    // The engine reports on the next turn, once the page has gone.
    QTimer::singleShot(0, engine, [engine, url] {
        if (engine) engine->handleRedirectURL(url);
    });
    return false;
}
