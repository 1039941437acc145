// What the response cache keeps after a shopper's road: the catalogue answers that requests
// read back, never the cart, order or payment answers.
#include "ShopRequestTest.h"

#include <QDir>
#include <QFile>

#include "models/LQ_CartConfirmData.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_PaymentData.h"

namespace ShopTest {
namespace {

class CacheKeepsTest : public ShopRequestTest {
protected:
    // The URL paths of every answer stored on disk.
    static QStringList storedPaths() {
        // Cache writes finish in the background, so this waits for them before listing; without
        // it, answers that have only just arrived could be missing from the list.
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        QStringList paths;
        const QDir dir(LQURLCache::sharedURLCache()->diskCachePath());
        // Only files whose names start with "2_" are read, and the rest of the cache directory is
        // ignored. A file that cannot be opened, or whose bytes decodeEntry does not accept, adds
        // nothing, so the list holds only the paths of entries that decode.
        for (const QString &name : dir.entryList({"2_*"}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            if (const auto entry = LQURLCache::decodeEntry(file.readAll())) paths << entry->response.url.path();
        }
        return paths;
    }
};

// Walks a whole purchase (home list, detail, add to cart, cart show, confirmation,
// cash-on-delivery pay), then checks which answers reached the disk and that the home list still
// loads with the server stopped.
TEST_F(CacheKeepsTest, PersonalAnswersNeverReachTheDiskWhileTheCatalogueIsServedFromIt) {
    Screen screen;
    LanqiHomeDealsAction home(&screen);
    ASSERT_TRUE(run(home, [](auto &a) { a.requestHomeDealActionWithPage(1, 20, QVariant(), QString("0")); }));
    // Uses the second row. value(1) gives an empty row when there are fewer than two rows, so the
    // empty-hash assert stops the test there.
    const QString hashID = LQ_HomePageData(screen.lastModel()).rows().value(1).hash_id();
    ASSERT_FALSE(hashID.isEmpty());

    LanQiDealDetailAction detail(&screen);
    ASSERT_TRUE(run(detail, [&](auto &a) { a.startDealDetailActionWithHashID(hashID); }));
    const LQ_DealProductData deal(screen.lastModel());
    ASSERT_FALSE(deal.size().isEmpty());
    LanqiCartAddAction add(&screen);
    // The items string is sku, deal hash and quantity joined by commas, for example
    // "SKU2001,hd1001,1".
    const QString items = QStringLiteral("%1,%2,%3").arg(deal.size().first().sku(), deal.hash_id(), "1");
    ASSERT_TRUE(run(add, [&](auto &a) { a.startCartAddActionWithItems(items, std::nullopt); }));
    LanqiCartShowAction show(&screen);
    ASSERT_TRUE(run(show, [](auto &a) { a.startCartShowAction(); }));
    LanqiCartConfirmationAction confirmation(&screen);
    ASSERT_TRUE(run(confirmation, [](auto &a) { a.startCartConfirmationActionWithOrderID(std::nullopt); }));
    // The address id comes from the confirmation answer and is passed on to the pay request.
    const QString addressID = at(screen.lastModel(), "address/address_id");
    LanqiPayAction pay(&screen);
    ASSERT_TRUE(run(pay, [&](auto &a) {
        a.startPayActionWithAddressID(addressID, QString(""), QString("COD"), std::nullopt, QString("deal_1=Express"),
                                      QString(""));
    }));
    ASSERT_EQ(screen.lastCall(), "onPayActionSuccessWithData");
    // Polls until at least one answer is stored. The extra event pass lets queued writes from
    // later answers run before the final listing.
    ASSERT_TRUE(TestSupport::waitUntil([] { return !storedPaths().isEmpty(); }));
    TestSupport::processEvents();

    const QStringList stored = storedPaths();
    EXPECT_TRUE(stored.contains("/msapi/deal/home_deals_v2.json")) << stored.join(",").toStdString();
    for (const QString &path : stored) {
        // A stored path that contains any of these fragments fails the test, and the message names
        // that path.
        for (const char *personal : {"cart/", "order/", "account/", "address/", "payment", "coupon", "subscription"})
            EXPECT_FALSE(path.contains(QLatin1String(personal))) << path.toStdString();
    }

    // Offline, the home list still comes from the disk.
    LQURLCache::setSharedURLCache(nullptr);
    // Clearing the shared cache and then building a fresh one drops anything held in memory. With
    // the server also stopped, the home list can only come from the files on disk.
    LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
    server.stop();
    Screen offline;
    LanqiHomeDealsAction again(&offline);
    ASSERT_TRUE(run(again, [](auto &a) { a.requestHomeDealActionWithPage(1, 20, QVariant(), QString("0")); }));
    EXPECT_EQ(offline.lastCall(), "successWithHomeDeal");
    EXPECT_TRUE(offline.errors.isEmpty());
}

}  // namespace
}  // namespace ShopTest
