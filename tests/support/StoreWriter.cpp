// lanqi-store-writer --home DIR --store defaults|records|urlcache|filecache
// Writes one store of the client's container over and over, as the client does, and prints the
// number of each write once it has been committed. The kill-mid-write tests kill it at random
// moments and then read the store back.
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

#include "api/LQURLCache.h"
#include "foundation/YKCache.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/UserDefaults.h"
#include "support/DealsCacheRequest.h"

namespace {

void committed(qint64 n) {
    std::printf("%lld\n", static_cast<long long>(n));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName("lanqi");
    const QStringList args = app.arguments();
    const QString home = args.value(args.indexOf("--home") + 1);
    const QString store = args.value(args.indexOf("--store") + 1);
    if (home.isEmpty() || store.isEmpty()) {
        std::fprintf(stderr, "usage: lanqi-store-writer --home DIR --store defaults|records|urlcache|filecache\n");
        return 2;
    }
    AppPaths::setRoot(home);
    Environment::replace(Environment::makeStandard());

    for (qint64 n = 1;; ++n) {
        // Texts of every length, so that each write moves the file's size and layout.
        const QString filler = QString(int(n % 97) * 13, QChar(u'蓝'));
        if (store == "defaults") {
            UserDefaults &defaults = UserDefaults::standard();
            defaults.setValue("FirstLaunch", true);
            defaults.setValue("startcityid", "310000");
            defaults.setValue("pushMassage", filler);
            defaults.setValue("counter", n);
            if (defaults.synchronize()) committed(n);
        } else if (store == "records") {
            YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
            record->setMaccount("shopper");
            record->setMtk(QString::number(n));
            record->setMnickname(filler);
            if (record->save()) committed(n);
        } else if (store == "urlcache") {
            static LQURLCache cache(1 << 20, LQURLCache::DefaultDiskCapacity, LQURLCache::defaultCachePath());
            LQCachedURLResponse response;
            response.response.url = dealsCacheRequest().url;
            response.response.statusCode = 200;
            response.response.headers = {{"Content-Type", "application/json"}};
            response.data = QByteArray::number(n) + ' ' + filler.toUtf8();
            cache.storeCachedResponse(response, dealsCacheRequest());
            cache.waitForPendingWrites();
            committed(n);
        } else if (store == "filecache") {
            const auto cache = YKFileCache::forFile("imageFileCache.dat");
            cache->setObject(QByteArray::number(n) + ' ' + filler.toUtf8(), "picture",
                             QDateTime::currentDateTimeUtc().addDays(2));
            if (cache->save()) committed(n);
        } else {
            return 2;
        }
    }
}
