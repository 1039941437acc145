// The engine's side of WebView: pages over Qt WebEngine, each navigation put to the view first.
#include <QCoreApplication>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <functional>
#include <map>
#include <utility>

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

    void deleteCookies(const QString &profileFolder, const QUrl &origin,
                       const QList<QByteArray> &names) override {
        QWebEngineProfile *store = profile(profileFolder);
        const QList<QNetworkCookie> held = m_profiles[profileFolder].held;
        for (const QNetworkCookie &cookie : held)
            if (hostOf(cookie).compare(origin.host(), Qt::CaseInsensitive) == 0 &&
                names.contains(cookie.name()))
                deleteCookie(store, cookie, origin);
    }

    void watchCookies(const QString &profileFolder,
                      std::function<bool(const QString &host, const QByteArray &name)> unwanted) override {
        QWebEngineProfile *store = profile(profileFolder);
        Profile &made = m_profiles[profileFolder];
        made.unwanted = std::move(unwanted);
        const QList<QNetworkCookie> held = made.held;
        for (const QNetworkCookie &cookie : held)
            dropIfUnwanted(store, made, cookie);
    }

    void loadBlankPage(const QString &profileFolder) override {
        QWebEngineProfile *store = profile(profileFolder);
        // Gone once loaded, at the latest when a page's time is up, and always before the
        // profile, which goes with the application.
        static QList<QPointer<QWebEnginePage>> blanks;
        static bool dropAtEnd = false;
        if (!std::exchange(dropAtEnd, true))
            qAddPostRoutine([] {
                for (const QPointer<QWebEnginePage> &page : std::as_const(blanks))
                    delete page.data();
            });
        blanks.removeAll(nullptr);
        auto *page = new QWebEnginePage(store);
        blanks << page;
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [page] { page->deleteLater(); });
        QTimer::singleShot(20000, page, [page] { page->deleteLater(); });
        page->setHtml(QString(), QUrl(QStringLiteral("about:blank")));
    }

private:
    struct Profile {
        QPointer<QWebEngineProfile> profile;
        // What the store holds, as it reports it (deleting a cookie takes its value).
        QList<QNetworkCookie> held;
        std::function<bool(const QString &, const QByteArray &)> unwanted;
    };

    static QString hostOf(const QNetworkCookie &cookie) {
        QString domain = cookie.domain();
        if (domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
        return domain;
    }
    static void deleteCookie(QWebEngineProfile *store, const QNetworkCookie &held, const QUrl &origin) {
        // As setCookie puts it in: host-only, path "/".
        QNetworkCookie cookie(held.name(), held.value());
        cookie.setPath(QStringLiteral("/"));
        store->cookieStore()->deleteCookie(cookie, origin);
    }
    static void dropIfUnwanted(QWebEngineProfile *store, const Profile &made, const QNetworkCookie &cookie) {
        if (!made.unwanted || !made.unwanted(hostOf(cookie), cookie.name()))
            return;
        QUrl origin;
        origin.setScheme(cookie.isSecure() ? QStringLiteral("https") : QStringLiteral("http"));
        origin.setHost(hostOf(cookie));
        deleteCookie(store, cookie, origin);
    }

    // The persistent profile kept in folder (which the view made), made on first use and gone
    // with the application.
    QWebEngineProfile *profile(const QString &folder) {
        Profile &made = m_profiles[folder];
        QPointer<QWebEngineProfile> &profile = made.profile;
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
            // The store reports what it holds, also what an earlier run left on disk.
            QWebEngineProfile *store = profile;
            QWebEngineCookieStore *cookies = store->cookieStore();
            auto added = [this, folder, store](const QNetworkCookie &cookie) {
                Profile &watched = m_profiles[folder];
                watched.held.removeIf(
                    [&](const QNetworkCookie &old) { return old.hasSameIdentifier(cookie); });
                watched.held << cookie;
                dropIfUnwanted(store, watched, cookie);
            };
            QObject::connect(cookies, &QWebEngineCookieStore::cookieAdded, store, added);
            // An overwrite reports the old value's removal, maybe after the new one's arrival.
            auto removed = [this, folder](const QNetworkCookie &cookie) {
                m_profiles[folder].held.removeIf([&](const QNetworkCookie &old) {
                    return old.hasSameIdentifier(cookie) && old.value() == cookie.value();
                });
            };
            QObject::connect(cookies, &QWebEngineCookieStore::cookieRemoved, store, removed);
            cookies->loadAllCookies();
        }
        return profile;
    }

    // Node-based: a profile's entry stays where it is while others are added.
    std::map<QString, Profile> m_profiles;
};

#include "WebEngineKit.moc"
