// Keys a shop may leave out reach their screen (no deals today, an empty cart, a last page
// without page counts, a like without flags, a version answer without has_update, a deal without
// related products); a related product's price and a discount that cannot be meant are refused.
#include "ShopRequestTest.h"

#include <functional>

#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/support/SupportRequests.h"
#include "support/BadAnswers.h"

namespace {

using namespace ShopTest;

class KeysScreen : public Screen, public LQMyLikeListRequestDelegate, public LanqiUpdateActionDelegate {
public:
    void requestMyLikeListSuccess(const LQMyLike &) override { calls << "requestMyLikeListSuccess"; }
    void onUpdateActionSuccessWithData(const LQ_UpdateData &, const QString &) override {
        calls << "onUpdateActionSuccessWithData";
    }
};

struct KeyCase {
    const char *path;     // the request's path, its fixture's too
    const char *fixture;  // the good answer the case changes
    const char *valuePath;
    QJsonValue value;
    bool taken;
    const char *success;
};

using KeyRun = std::function<bool(ShopRequestTest &, KeysScreen &)>;

}  // namespace

class OptionalKeysTest : public ShopRequestTest {
protected:
    template <class Action, class Start>
    static KeyRun runs(Start start) {
        return [start](ShopRequestTest &test, KeysScreen &screen) {
            Action action(&screen);
            return static_cast<OptionalKeysTest &>(test).run(action, start);
        };
    }

    static KeyRun runFor(const QString &path) {
        if (path == "deal/home_deals_v2.json")
            return runs<LanqiHomeDealsAction>([](auto &a) { a.requestHomeDealActionWithPage(1, 0, QVariant(), std::nullopt); });
        if (path == "deal/detail.json")
            return runs<LanQiDealDetailAction>([](auto &a) { a.startDealDetailActionWithHashID(QString("hd1001")); });
        if (path == "cart/show.json") return runs<LanqiCartShowAction>([](auto &a) { a.startCartShowAction(); });
        if (path == "promo_cards/list.json")
            return runs<LanqiCouponListAction>([](auto &a) {
                a.startCouponListActionWithStatus(QString("activated"), std::nullopt, QString("20"));
            });
        if (path == "like/likes.json")
            return runs<LQMyLikeListRequest>([](auto &a) { a.startMyLikeListRequestWithCurrPage(1, 20); });
        if (path == "account/check_for_update.json")
            return runs<LanqiUpdateAction>([](auto &a) { a.startUpdateAction(1); });
        if (path == "mall/hotproducts.json")
            return runs<RizidUrivHotProductsAction>([](auto &a) { a.startMallHotProductsAction(1); });
        return {};
    }

    // The case's request answered with its changed fixture: true when the screen heard success
    // and no error.
    bool taken(const KeyCase &c) {
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
        script(c.path, BadAnswers::with(c.fixture, c.valuePath, c.value));
        KeysScreen screen;
        const KeyRun road = runFor(c.path);
        if (!road || !road(*this, screen)) return false;
        return screen.count(c.success) == 1 && screen.errors.isEmpty();
    }
};

TEST_F(OptionalKeysTest, WhatAScreenDrawsOnlyWhenGivenMayBeLeftOutAndWhatCannotBeMeantIsRefused) {
    const QJsonValue absent = QJsonValue::Undefined;
    const KeyCase cases[] = {
        // No deals today.
        {"deal/home_deals_v2.json", "deal/home_deals_v2.json", "data/rows", absent, true, "successWithHomeDeal"},
        {"deal/home_deals_v2.json", "deal/home_deals_v2.json", "data/rows", QJsonValue::Null, true,
         "successWithHomeDeal"},
        // A discount is on the scale of ten; one beyond it draws nothing and costs nothing.
        {"deal/home_deals_v2.json", "deal/home_deals_v2.json", "data/rows/0/discount", "10", true,
         "successWithHomeDeal"},
        {"deal/home_deals_v2.json", "deal/home_deals_v2.json", "data/rows/0/discount", "55", true,
         "successWithHomeDeal"},
        {"mall/hotproducts.json", "mall/hotproducts.json", "data/rows/0/discount", "10.5", true,
         "onMallHotProductsActionSuccessWithData"},
        // The deal detail's related products are read from category_hot_products: one without a
        // usable price is left out, the detail shown.
        {"deal/detail.json", "deal/detail.hd1001.json", "data/category_hot_products/0/sale_price", "-5.00", true,
         "onLanQiDealDetailActionSuccessWithData"},
        {"deal/detail.json", "deal/detail.hd1001.json", "data/category_hot_products/0/discount", "55", true,
         "onLanQiDealDetailActionSuccessWithData"},
        {"deal/detail.json", "deal/detail.hd1001.json", "data/category_hot_products", absent, true,
         "onLanQiDealDetailActionSuccessWithData"},
        // A deal without a start has begun; without a struck-through price it shows none.
        {"deal/detail.json", "deal/detail.hd1001.json", "data/start_time", absent, true,
         "onLanQiDealDetailActionSuccessWithData"},
        {"deal/detail.json", "deal/detail.hd1001.json", "data/original_price", absent, true,
         "onLanQiDealDetailActionSuccessWithData"},
        // An empty cart.
        {"cart/show.json", "cart/show.json", "data/cart", absent, true, "onCartShowActionSuccessWithData"},
        {"cart/show.json", "cart/show.json", "data/cart", "abc", false, "onCartShowActionSuccessWithData"},
        // The last page without page counts.
        {"promo_cards/list.json", "promo_cards/list.json", "data/pageCount", absent, true,
         "onCouponListActionSuccessWithData"},
        {"promo_cards/list.json", "promo_cards/list.json", "data/pageNumber", "", true,
         "onCouponListActionSuccessWithData"},
        {"promo_cards/list.json", "promo_cards/list.json", "data/pageCount", "-1", false,
         "onCouponListActionSuccessWithData"},
        {"like/likes.json", "like/likes.json", "data/pageCount", absent, true, "requestMyLikeListSuccess"},
        // A like without its reminder or sale flag draws neither.
        {"like/likes.json", "like/likes.json", "data/rows/0/sale_type", absent, true, "requestMyLikeListSuccess"},
        {"like/likes.json", "like/likes.json", "data/rows/0/subscribe_type", QJsonValue::Null, true,
         "requestMyLikeListSuccess"},
        {"like/likes.json", "like/likes.json", "data/rows/0/sale_type", "abc", false, "requestMyLikeListSuccess"},
        // "0" or no has_update: up to date.
        {"account/check_for_update.json", "account/check_for_update.json", "data/has_update", absent, true,
         "onUpdateActionSuccessWithData"},
        {"account/check_for_update.json", "account/check_for_update.json", "data/has_update", "0", true,
         "onUpdateActionSuccessWithData"},
        {"account/check_for_update.json", "account/check_for_update.json", "data/has_update", "abc", false,
         "onUpdateActionSuccessWithData"},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.fixture, c.valuePath, LQ_BaseData::textOf(c.value)).toStdString());
        EXPECT_EQ(taken(c), c.taken);
    }
}
