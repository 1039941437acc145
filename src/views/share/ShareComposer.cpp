/*
 * Turns name/value fields into scheme links and opens them through the partner URL opener, which
 * must first report that it can open the scheme; sendMail and dial alert the shopper when no link
 * was opened.
 */
#include "views/share/ShareComposer.h"

#include <QStringList>

#include "partners/PartnerServices.h"
#include "views/ScreenRequests.h"

namespace ShareComposer {

// Names go in as given and values percent-encoded, in list order: ("subject","a b") gives
// "subject=a%20b"; StrictMode takes the joined query as already encoded.
QUrl composeLink(const QString &scheme, const QList<QPair<QString, QString>> &fields) {
    QStringList parts;
    for (const auto &[name, value] : fields)
        parts << name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    QUrl url;
    url.setScheme(scheme);
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

bool canSend(const QString &scheme) { return PartnerServices::urlOpener()->canOpen(scheme); }

bool send(const QString &scheme, const QList<QPair<QString, QString>> &fields) {
    return openLink(composeLink(scheme, fields));
}

bool openLink(const QUrl &link) {
    const std::shared_ptr<UrlOpener> opener = PartnerServices::urlOpener();
    return opener->canOpen(link.scheme()) && opener->open(link);
}

void sendMail(const QList<QPair<QString, QString>> &fields) {
    if (!send(QStringLiteral("mailto"), fields)) ScreenRequests::showAlert(NoMailMessage);
}

void dial(const QUrl &telLink) {
    if (!openLink(telLink)) ScreenRequests::showAlert(NoDialMessage);
}

}  // namespace ShareComposer
