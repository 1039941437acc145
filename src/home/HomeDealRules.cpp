/*
 * Implements the home list's rules as free functions over deal data and UserDefaults. group splits
 * an answer's deals into app-first and other lists, each either on sale or sold out at the server
 * time. applyFilter rebuilds sale and saleOut from the unfiltered tmp lists, and displayOrder
 * joins the lists for showing, so group must run before any filter. The other functions keep
 * UserDefaults keys for the first-open flag, the bottom strip, the postponed update and the rating
 * prompt.
 */
#include "home/HomeDealRules.h"

#include <vector>

#include <QJsonArray>
#include <algorithm>
#include <cmath>

#include "foundation/LanQiStatusUtility.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"

namespace HomeDealRules {

bool isSoldOut(const Deal &deal, double serverTime) {
    if (deal.status() == QLatin1String("2")) return true;
    const QString end = deal.end_time();
    // givesNoEnd is checked before parsing, so an end the DealSorting rules treat as none is never
    // compared with the server time.
    return !DealSorting::givesNoEnd(end) && serverTime > TextNumbers::doubleValue(end);
}

Groups group(const QList<Deal> &deals, const QString &serverCurrentTime) {
    Groups groups;
    // The time text is turned into seconds once, so every deal of one answer is judged against the
    // same moment.
    const double now = LanQiStatusUtility::answerServerTime(serverCurrentTime);
    for (const Deal &deal : deals) {
        const bool soldOut = isSoldOut(deal, now);
        // Only the platform "app_first" picks the app-first lists. Every other platform, including
        // an empty one, goes to the tmp lists that the filters work on.
        if (deal.platform() == QLatin1String("app_first"))
            (soldOut ? groups.appFirstSoldOut : groups.appFirst).append(deal);
        else
            (soldOut ? groups.tmpSaleOut : groups.tmpSale).append(deal);
    }
    // The tmp lists stay untouched here, so later filters always start from the whole answer.
    groups.sale = groups.tmpSale;
    groups.saleOut = groups.tmpSaleOut;
    return groups;
}

std::optional<FilterEntry> filterEntry(const FilterLists &lists, int arrayTag, int buttonTag) {
    // An out-of-range tag of either kind ends in no entry, which categoryData treats as keeping
    // every deal.
    if (arrayTag < 0 || arrayTag >= lists.size()) return std::nullopt;
    const QList<FilterEntry> &list = lists.at(arrayTag);
    if (buttonTag < 0 || buttonTag >= list.size()) return std::nullopt;
    return list.at(buttonTag);
}

namespace {
bool matches(const Deal &deal, const QString &id, int arrayTag) {
    // Tag 0 compares brand_id and tag 1 compares category_id. Every other tag, not just 2, falls
    // through to function_ids.
    if (arrayTag == 0) return deal.brand_id() == id;
    if (arrayTag == 1) return deal.category_id() == id;
    // Only text entries of function_ids can match; a repeated id still takes the deal once.
    const QJsonArray functions = deal.function_ids().toArray();
    return std::any_of(functions.begin(), functions.end(), [&id](const QJsonValue &value) {
        return value.isString() && value.toString() == id;
    });
}
}  // namespace

QList<Deal> categoryData(const std::optional<FilterEntry> &entry, int arrayTag,
                         const QList<Deal> &deals) {
    if (!entry || entry->categoryId() == QLatin1String("0")) return deals;
    QList<Deal> out;
    const QString id = entry->categoryId();
    for (const Deal &deal : deals)
        if (matches(deal, id, arrayTag)) out.append(deal);
    return out;
}

void applyFilter(Groups &groups, const std::optional<FilterEntry> &entry, int arrayTag) {
    // Both lists are filtered from their tmp sources, so moving from one entry to another never
    // narrows an already filtered list.
    groups.sale = categoryData(entry, arrayTag, groups.tmpSale);
    groups.saleOut = categoryData(entry, arrayTag, groups.tmpSaleOut);
}

QString categoryButtonTitle(int buttonTag, const QString &titleName, int count) {
    // titleName is ignored for tag 0. For other tags, 4 with "Serum" gives "Serum[4]".
    return buttonTag == 0 ? QStringLiteral("全部[%1]").arg(count)
                          : QStringLiteral("%1[%2]").arg(titleName, QString::number(count));
}

std::optional<int> filterListIndex(const QString &filterType) {
    if (filterType == QLatin1String("brands")) return 0;
    if (filterType == QLatin1String("categories")) return 1;
    if (filterType == QLatin1String("functions")) return 2;
    return std::nullopt;
}

QString sortKeyName(int type) {
    switch (type) {
    case PopularAsc: return QStringLiteral("popular");
    case PopularDesc: return QStringLiteral("popular_desc");
    case DiscountAsc: return QStringLiteral("discount");
    case DiscountDesc: return QStringLiteral("discount_desc");
    case PriceAsc: return QStringLiteral("price");
    case PriceDesc: return QStringLiteral("price_desc");
    case BuyerAsc: return QStringLiteral("buyer_number");
    case BuyerDesc: return QStringLiteral("buyer_number_desc");
    // Codes outside 1..8, 0 included, give an empty key.
    default: return {};
    }
}

QString sortEvent(int type) {
    switch (type) {
    case PopularAsc: case PopularDesc: return QStringLiteral("deal_popular");
    case DiscountAsc: case DiscountDesc: return QStringLiteral("deal_discount");
    case PriceAsc: case PriceDesc: return QStringLiteral("deal_price");
    case BuyerAsc: case BuyerDesc: return QStringLiteral("deal_buyer_number");
    default: return {};
    }
}

bool popoverSortsWith(int type) {
    // PopularAsc (1), DiscountDesc (4) and BuyerAsc (7) are left out, so choosing them in the
    // popover keeps the current order.
    return type == PopularDesc || type == DiscountAsc || type == PriceAsc || type == PriceDesc ||
           type == BuyerDesc;
}

QList<Deal> displayOrder(const Groups &groups, bool showAppFirst) {
    QList<Deal> list;
    list.reserve(groups.appFirst.size() + groups.appFirstSoldOut.size() + groups.sale.size() +
                 groups.saleOut.size());
    // Without showAppFirst, both app-first groups are dropped rather than merged into the others.
    if (showAppFirst) {
        list += groups.appFirst;
        list += groups.appFirstSoldOut;
    }
    list += groups.sale;
    list += groups.saleOut;
    return list;
}

bool isFirstOpen() {
    UserDefaults &defaults = UserDefaults::standard();
    // A missing key, or any value but the text "1", counts as not a first open.
    return defaults.contains("is_first_open") && defaults.string("is_first_open") == QLatin1String("1");
}

void updateFirstOpenFlag(const QString &serverCurrentTime) {
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains("is_first_open_time")) {
        const double first = TextNumbers::doubleValue(defaults.string("is_first_open_time"));
        // Example: a stored first time of 1000 and an answer time of 87401 differ by 86401, which
        // is over 86400, so the flag turns to "0". At exactly 86400 it stays.
        if (LanQiStatusUtility::answerServerTime(serverCurrentTime) - first > 86400) {
            defaults.setValue("is_first_open", QStringLiteral("0"));
            defaults.synchronize();
        }
    } else {
        // Without the answer's time the day counts from the client's server clock, not 1970.
        defaults.setValue("is_first_open_time", LanQiStatusUtility::serverMoment(QJsonValue(serverCurrentTime))
                                                    ? serverCurrentTime
                                                    : LanQiStatusUtility::getNowTimeStamp());
        defaults.synchronize();
    }
}

bool showBottomAd(const QString &link, const QString &img) {
    UserDefaults &defaults = UserDefaults::standard();
    // The strip stays hidden only while it was closed and both link and img equal the stored pair.
    // A change in either stores the new pair and shows the strip again.
    if (!defaults.boolean("show_bottomAd") && defaults.string("bottomAd_link") == link &&
        defaults.string("bottomAd_img") == img)
        return false;
    defaults.setValue("bottomAd_link", link);
    defaults.setValue("bottomAd_img", img);
    defaults.setValue("show_bottomAd", true);
    defaults.synchronize();
    return true;
}

void closeBottomAd() {
    // Only the flag is cleared. The stored link and img remain, so showBottomAd can recognize the
    // same advertisement when it comes again.
    UserDefaults::standard().setValue("show_bottomAd", false);
    UserDefaults::standard().synchronize();
}

bool shouldOfferOptionalUpdate(double now) {
    UserDefaults &defaults = UserDefaults::standard();
    // Example: after a postponement at 1000, a now of 173801 is 172801 seconds later, so the offer
    // returns.
    return !defaults.contains("upverdate") ||
           now - TextNumbers::doubleValue(defaults.string("upverdate")) > 172800;
}

void postponeOptionalUpdate(double now) {
    // "%f" stores the time as text with six decimals, read back through TextNumbers::doubleValue.
    UserDefaults::standard().setValue("upverdate", QString::asprintf("%f", now));
    UserDefaults::standard().synchronize();
}

bool shouldShowRatingPrompt(double now) {
    UserDefaults &defaults = UserDefaults::standard();
    const double useTime = defaults.real("appUseTime");
    // Without any record of use there is nothing to count from.
    if (useTime == 0 && !defaults.contains("appStartTime")) return false;
    // Stored use time takes priority over the start time. 5400 seconds is 1.5 hours, which
    // truncates to 1 and is enough, while 3599 seconds truncates to 0.
    const double hours = useTime != 0 ? useTime / 3600 : (now - defaults.real("appStartTime")) / 3600;
    return std::trunc(hours) >= 1 && !defaults.boolean("appShowEvaluateView");
}

}  // namespace HomeDealRules
