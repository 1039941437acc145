// Fields an answer may leave out (a discount, a count of buyers, the cart's count, a date) are
// taken blank, null, absent or "0" for a date: the answer reaches its screen whole, beside the
// same field holding a value no answer can mean, which is refused (a discount draws nothing
// instead, and a deal list's row is left out).
#include "ShopRequestTest.h"

#include <functional>
#include <memory>

#include "api/requests/lottery/LotteryRequests.h"
#include "support/BadAnswers.h"

namespace {

using namespace ShopTest;
using BadAnswers::NumberKind;

class DrawScreen : public Screen, public LanqiStartLotteryActionDelegate {
public:
    void onStartLotteryActionSuccessWithData(const LQ_GetLottryData &) override {
        calls << "onStartLotteryActionSuccessWithData";
    }
};

// A request, the good answer its case starts from and the call its screen hears.
struct LeftOutCase {
    const char *name;
    const char *path;
    QJsonObject good;
    QStringList fields;  // paths of the fields the answer may leave out
    NumberKind kind;
    const char *success;
    std::function<bool(ShopRequestTest &, DrawScreen &)> run;
};

}  // namespace

class LeftOutFieldsTest : public ShopRequestTest {
protected:
    template <class Action, class Start>
    static std::function<bool(ShopRequestTest &, DrawScreen &)> runs(Start start) {
        return [start](ShopRequestTest &test, DrawScreen &screen) {
            Action action(&screen);
            return static_cast<LeftOutFieldsTest &>(test).run(action, start);
        };
    }

    static QList<LeftOutCase> cases() {
        const QJsonObject coupon =
            BadAnswers::replaced(BadAnswers::fixture("magic_box/play.json"), {"data", "type"}, "promo_card").toObject();
        return {
            {"home list", "deal/home_deals_v2.json", BadAnswers::fixture("deal/home_deals_v2.json"),
             {"data/rows/0/discount", "data/rows/1/buyer_number", "data/cart_total_quantity"}, NumberKind::Count,
             "successWithHomeDeal",
             runs<LanqiHomeDealsAction>([](auto &a) { a.requestHomeDealActionWithPage(1, 0, QVariant(), std::nullopt); })},
            {"period sale", "activity/deal.json", BadAnswers::fixture("activity/deal.json"),
             {"data/deals/0/discount", "data/deals/1/buyer_number"}, NumberKind::Count,
             "onDealPromotionDetailActionSuccessWithData",
             runs<LanqiDealPromotionDetailAction>(
                 [](auto &a) { a.startDealPromotionDetailActionWithLabel(QString("mask_week")); })},
            {"luxury list", "deal/luxury.json", BadAnswers::fixture("deal/luxury.json"),
             {"data/rows/0/discount", "data/rows/1/buyer_number"}, NumberKind::Count,
             "onStartLuxurActionSuccessWithData", runs<LanqiLuxuryAction>([](auto &a) { a.startLuxury(); })},
            {"deal detail", "deal/detail.json", BadAnswers::fixture("deal/detail.json"),
             {"data/discount", "data/buyer_number"}, NumberKind::Count, "onLanQiDealDetailActionSuccessWithData",
             runs<LanQiDealDetailAction>([](auto &a) { a.startDealDetailActionWithHashID(QString("hd1001")); })},
            {"coupons", "promo_cards/list.json", BadAnswers::fixture("promo_cards/list.json"),
             {"data/rows/0/expire_time", "data/rows/0/used_time", "data/rows/1/enable_time"}, NumberKind::Time,
             "onCouponListActionSuccessWithData", runs<LanqiCouponListAction>([](auto &a) {
                 a.startCouponListActionWithStatus(QString("activated"), std::nullopt, QString("20"));
             })},
            {"drawn coupon", "magic_box/play.json", coupon, {"data/expire_time"}, NumberKind::Time,
             "onStartLotteryActionSuccessWithData",
             runs<LanqiMagicLotteryAction>([](auto &a) { a.startGetLotterykey(QString("k1")); })},
        };
    }

    // The case's request answered with body: true when its screen heard success and no error.
    bool taken(const LeftOutCase &c, const QByteArray &body) {
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
        script(c.path, body);
        DrawScreen screen;
        if (!c.run(*this, screen)) return false;
        return screen.count(c.success) == 1 && screen.errors.isEmpty();
    }
};

TEST_F(LeftOutFieldsTest, AFieldLeftOutIsTakenAndOneThatCannotBeMeantIsRefused) {
    for (const LeftOutCase &c : cases()) {
        for (const QString &field : c.fields) {
            const QStringList path = field.split('/');
            for (const auto &[what, value] : BadAnswers::blankValues(c.kind)) {
                SCOPED_TRACE(std::string(c.name) + ": " + (field + " " + what).toStdString());
                EXPECT_TRUE(taken(c, BadAnswers::compact(BadAnswers::replaced(c.good, path, value))));
            }
            SCOPED_TRACE(std::string(c.name) + ": " + field.toStdString() + " abc");
            // A discount no answer can mean draws nothing; a deal list's row with such a count
            // is left out and the others shown. Anything else such is refused.
            const bool deals = QByteArrayView(c.name) != "coupons" && QByteArrayView(c.name) != "deal detail";
            const bool costsNothingOrARow = field.endsWith(QLatin1String("/discount")) ||
                                            (deals && (field.contains(QLatin1String("/rows/")) || field.contains(QLatin1String("/deals/"))));
            EXPECT_EQ(taken(c, BadAnswers::compact(BadAnswers::replaced(c.good, path, "abc"))), costsNothingOrARow);
        }
    }
}

// The last second a time or date may name is 2100-01-01 00:00:00 UTC, the same for a deal's
// end and a coupon's expiry; a second later is no time.
TEST_F(LeftOutFieldsTest, ADealOrCouponEndingIn2100IsTaken) {
    for (const LeftOutCase &c : cases()) {
        const char *end = QLatin1String(c.name) == "deal detail" ? "data/end_time"
                          : QLatin1String(c.name) == "coupons"   ? "data/rows/0/expire_time"
                                                                 : nullptr;
        if (!end) continue;
        SCOPED_TRACE(c.name);
        const QStringList path = QString::fromLatin1(end).split('/');
        EXPECT_TRUE(taken(c, BadAnswers::compact(BadAnswers::replaced(c.good, path, "4102444800"))));
        EXPECT_FALSE(taken(c, BadAnswers::compact(BadAnswers::replaced(c.good, path, "4102444801"))));
    }
}
