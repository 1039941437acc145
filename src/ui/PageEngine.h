#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

class QWidget;

// The web engine behind WebView lives in a module of its own (lanqi_webengine), loaded off the
// window's thread once a screen that offers a page opens: its libraries are larger than the rest of the client together, and a
// start that shows no page should not map them. These are all the view and the module know of
// each other.

// What the engine asks of its web view.
class PageEngineHost {
public:
    virtual ~PageEngineHost() = default;
    // A navigation the page would make on its own: type is a WebView::NavigationType, redirect
    // a server's redirect. Answering false refuses it.
    virtual bool engineNavigation(const QUrl &url, int type, bool redirect, bool mainFrame) = 0;
    virtual void engineLoadFinished(bool ok) = 0;
    // The page's title or address changed.
    virtual void engineDocumentChanged() = 0;
    virtual void engineAlert(const QString &message) = 0;
};

// One page in the engine, shown in view().
class PageEngine {
public:
    virtual ~PageEngine() = default;
    virtual QWidget *view() = 0;
    // Shows html at base; scripts says whether the page's own scripts run. Pages never read
    // local files, open windows or show the engine's error pages.
    virtual void setHtml(const QString &html, const QUrl &base, bool scripts) = 0;
    // A script run in the application's world at each new document, replacing the one of that name.
    virtual void setDocumentScript(const QString &name, const QString &source) = 0;
    // Runs in the application's world; done (if any) gets the value on the main thread.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;
    virtual bool isLoading() const = 0;
    virtual QUrl url() const = 0;
    virtual qreal zoomFactor() const = 0;
    virtual void stop() = 0;
};

// The module's entry: pages over the persistent profile kept in a folder (one profile a folder).
class PageEngineKit {
public:
    virtual ~PageEngineKit() = default;
    // The page is parented to parent; the view is the caller's to place.
    virtual PageEngine *createPage(QWidget *parent, PageEngineHost *host, const QString &profileFolder) = 0;
    virtual void setCookie(const QString &profileFolder, const QByteArray &name, const QByteArray &value,
                           const QUrl &origin) = 0;
    virtual void deleteAllCookies(const QString &profileFolder) = 0;
    // Deletes the cookies of these names that the profile's store holds for origin's host.
    virtual void deleteCookies(const QString &profileFolder, const QUrl &origin,
                               const QList<QByteArray> &names) = 0;
    // Asks unwanted of each cookie the profile's store holds or takes in from then on, those an
    // earlier run left on disk too (host without a leading dot); answering true deletes it.
    virtual void watchCookies(const QString &profileFolder,
                              std::function<bool(const QString &host, const QByteArray &name)> unwanted) = 0;
    // Loads a blank page without a view in the profile, dropped once it has loaded: the
    // engine's first page starts its renderer, which later pages then find running.
    virtual void loadBlankPage(const QString &profileFolder) = 0;
};

#define PageEngineKit_iid "lanqi.PageEngineKit/3"
Q_DECLARE_INTERFACE(PageEngineKit, PageEngineKit_iid)
