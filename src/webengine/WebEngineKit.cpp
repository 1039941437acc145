// The engine's side of WebView: pages over Qt WebEngine, each navigation put to the view first.
#include <QCoreApplication>
#include <QHash>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/PageEngine.h"
#include "ui/WebView.h"

namespace {

// The engine's page: every navigation it would make on its own is put to the web view.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile *profile, QObject *parent, PageEngineHost *host)
        : QWebEnginePage(profile, parent), m_host(host) {}
    void forgetHost() { m_host = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        if (!m_host)
            return false;
        return m_host->engineNavigation(url, viewType(type), type == NavigationTypeRedirect, isMainFrame);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}
    // Nothing a page does may block the window: its alert is the kit's own, and questions
    // that need an answer at once are answered no.
    void javaScriptAlert(const QUrl &, const QString &message) override {
        if (m_host)
            m_host->engineAlert(message);
    }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }

private:
    static int viewType(NavigationType type) {
        switch (type) {
        case NavigationTypeLinkClicked:
            return WebView::NavigationTypeLinkClicked;
        case NavigationTypeFormSubmitted:
            return WebView::NavigationTypeFormSubmitted;
        case NavigationTypeBackForward:
            return WebView::NavigationTypeBackForward;
        case NavigationTypeReload:
            return WebView::NavigationTypeReload;
        default:
            return WebView::NavigationTypeOther;
        }
    }

    PageEngineHost *m_host;
};

class EngineView : public QWebEngineView, public PageEngine {
public:
    EngineView(QWidget *parent, PageEngineHost *host, QWebEngineProfile *profile) : QWebEngineView(parent) {
        setObjectName("webEngineView");
        m_page = new EnginePage(profile, this, host);
        setPage(m_page);
        connect(m_page, &QWebEnginePage::loadFinished, this, [host](bool ok) { host->engineLoadFinished(ok); });
        connect(m_page, &QWebEnginePage::titleChanged, this, [host] { host->engineDocumentChanged(); });
        connect(m_page, &QWebEnginePage::urlChanged, this, [host] { host->engineDocumentChanged(); });
    }
    ~EngineView() override {
        // The view goes first; whatever the page still reports on its way out reaches no one.
        m_page->disconnect(this);
        m_page->forgetHost();
    }

    QWidget *view() override { return this; }

    void setHtml(const QString &html, const QUrl &base, bool scripts) override {
        QWebEngineSettings *settings = m_page->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // No desktop scroll bar with arrows beside a phone's page.
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        // Every address of another scheme reaches the view's navigation check (which asks the
        // delegate and refuses it), scripted or not; nothing is handed to the desktop from a page.
        settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        m_page->setHtml(html, base);
    }

    void setDocumentScript(const QString &name, const QString &source) override {
        QWebEngineScriptCollection &scripts = m_page->scripts();
        for (const QWebEngineScript &old : scripts.find(name))
            scripts.remove(old);
        QWebEngineScript script;
        script.setName(name);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        scripts.insert(script);
    }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override {
        if (done)
            m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
        else
            m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }

    bool isLoading() const override { return m_page->isLoading(); }
    QUrl url() const override { return m_page->url(); }
    qreal zoomFactor() const override { return QWebEngineView::zoomFactor(); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }

private:
    EnginePage *m_page;
};

}  // namespace

class WebEngineKit : public QObject, public PageEngineKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PageEngineKit_iid)
    Q_INTERFACES(PageEngineKit)
public:
    PageEngine *createPage(QWidget *parent, PageEngineHost *host, const QString &profileFolder) override {
        return new EngineView(parent, host, profile(profileFolder));
    }

    void setCookie(const QString &profileFolder, const QByteArray &name, const QByteArray &value,
                   const QUrl &origin) override {
        QNetworkCookie cookie(name, value);
        cookie.setPath(QStringLiteral("/"));
        profile(profileFolder)->cookieStore()->setCookie(cookie, origin);
    }

    void deleteAllCookies(const QString &profileFolder) override {
        profile(profileFolder)->cookieStore()->deleteAllCookies();
    }

private:
    // The persistent profile kept in folder (which the view made), made on first use and gone
    // with the application.
    QWebEngineProfile *profile(const QString &folder) {
        QPointer<QWebEngineProfile> &profile = m_profiles[folder];
        if (!profile) {
            profile = new QWebEngineProfile(QStringLiteral("lanqi"), QCoreApplication::instance());
            profile->setPersistentStoragePath(folder);
            profile->setCachePath(folder + QStringLiteral("/Cache"));
            profile->setHttpUserAgent(profile->httpUserAgent() + QStringLiteral(" lanqi/2.0"));
            // Pages that name no font read in the shop's own (Chinese falls back to its CJK face).
            QWebEngineSettings *settings = profile->settings();
            settings->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Liberation Sans"));
            settings->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Liberation Sans"));
            settings->setFontSize(QWebEngineSettings::DefaultFontSize, 14);
        }
        return profile;
    }

    QHash<QString, QPointer<QWebEngineProfile>> m_profiles;
};

#include "WebEngineKit.moc"
