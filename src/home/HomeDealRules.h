#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/LQ_DealProductData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_HomecCategoriesItemData.h"
#include "models/LQ_ProductSizeData.h"
#include "views/AddToCart.h"
#include "views/DealSorting.h"

// The decisions of the home list that need no widget: grouping, filtering, sorting, the
// first-open flag, the bottom strip's rule, the add-to-cart road and the rating trigger.
namespace HomeDealRules {

using Deal = LQ_HomeDealItemData;

// Status "2", or the server's time past the deal's end (equal times are still on sale); a deal
// that gives no end has not ended.
// Times are seconds since 1970 compared in double precision.
bool isSoldOut(const Deal &deal, double serverTime);

struct Groups {
    QList<Deal> appFirst;         // app-first, on sale
    QList<Deal> appFirstSoldOut;  // app-first, sold out
    QList<Deal> sale;             // the others on sale that match the filter choice
    QList<Deal> saleOut;          // the others sold out that match the filter choice
    QList<Deal> tmpSale;          // the others on sale, answer order: what filters start from
    QList<Deal> tmpSaleOut;       // the others sold out, answer order
};
// sale and saleOut start unfiltered.
Groups group(const QList<Deal> &deals, const QString &serverCurrentTime);

// The filter lists: 0 brands (brand_id), 1 categories (category_id), 2 functions (any entry
// of function_ids). Each list begins with its "all" entry, id "0".
using FilterEntry = LQ_HomecCategoriesItemData;
using FilterLists = QList<QList<FilterEntry>>;
// Entry buttonTag of list arrayTag, none when either index is out of range.
std::optional<FilterEntry> filterEntry(const FilterLists &lists, int arrayTag, int buttonTag);
// The deals that match the entry, in order, each at most once. No entry (an answer without
// filter lists) and the "all" entry keep every deal.
QList<Deal> categoryData(const std::optional<FilterEntry> &entry, int arrayTag,
                         const QList<Deal> &deals);
// sale and saleOut from the staging groups.
void applyFilter(Groups &groups, const std::optional<FilterEntry> &entry, int arrayTag);
// "全部[n]" for an "all" entry (buttonTag 0), else "<titleName>[n]".
QString categoryButtonTitle(int buttonTag, const QString &titleName, int count);
// "brands" 0, "categories" 1, "functions" 2; none for other types.
std::optional<int> filterListIndex(const QString &filterType);

// The eight sort codes (1..8) and their keys.
enum SortType {
    PopularAsc = 1, PopularDesc = 2, DiscountAsc = 3, DiscountDesc = 4,
    PriceAsc = 5, PriceDesc = 6, BuyerAsc = 7, BuyerDesc = 8,
};
QString sortKeyName(int type);  // "popular", "popular_desc", ...
QString sortEvent(int type);    // the usage event: "deal_popular", ...
// Whether choosing the type in the popover reorders the list (2, 3, 5, 6 and 8).
bool popoverSortsWith(int type);
using DealSorting::sortDeals;
using DealSorting::sortsBefore;

// app-first groups only while "is_first_open" is "1"; sold out after on sale.
QList<Deal> displayOrder(const Groups &groups, bool showAppFirst);
// "is_first_open" is the text "1".
bool isFirstOpen();

// The first answer stores its server time as "is_first_open_time"; an answer more than
// 86,400 seconds later turns "is_first_open" to "0".
void updateFirstOpenFlag(const QString &serverCurrentTime);

// The bottom strip's rule for the advertisement (link, img): a closed strip stays closed until
// another advertisement comes.
bool showBottomAd(const QString &link, const QString &img);
// The user closed the strip.
void closeBottomAd();

// The add-to-cart road after the deal's detail arrived, and the items text.
using AddToCart::AddToCartDecision;
using AddToCart::cartItems;
using AddToCart::decideAddToCart;
using AddToCart::kChooseSize;

// The optional update is offered unless the shopper postponed it ("upverdate") at most
// 172,800 seconds (two days) ago.
bool shouldOfferOptionalUpdate(double now);
void postponeOptionalUpdate(double now);

// Hours of use from "appUseTime" (or since "appStartTime") reach 1 and the prompt was never
// shown.
bool shouldShowRatingPrompt(double now);

}  // namespace HomeDealRules
