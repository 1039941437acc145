// Gallery entries of the cart tab: filled (with an exchange line), empty, in edit mode, with
// each picker, with the removal question, waiting with "请稍候" and with its exchange strip,
// filled from the sandbox.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "checkout/LanQiShopCarViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/KestrelTabBarController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"

namespace {

// Walks from the app to its tab controller, then to the navigation stack at index 3, then to that
// stack's root screen. A null at any step gives nullptr. The dynamic_cast also gives nullptr when
// the root screen is not the cart screen, so callers only need one null check.
LanQiShopCarViewController *cartOf(VedUrEroVuzoziva *app) {
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    NavigationController *nav = tabs ? tabs->navigationControllerAt(3) : nullptr;
    return nav ? dynamic_cast<LanQiShopCarViewController *>(nav->viewControllers().value(0)) : nullptr;
}

// A null cart never counts as idle. A cart counts as idle only when no loading view is retained
// and no cart update request is still running.
bool idle(LanQiShopCarViewController *cart) {
    return cart && cart->g_loadingViewRetainCount() == 0 &&
           !(cart->cartUpdateAction() && cart->cartUpdateAction()->isRequesting());
}

// Closes every visible alert through its first button, without animation.
void dismissAlerts() {
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
}

// The goods rows (not the exchange strip nor recommendations) shown in the window.
int goodsRowsInSight(Window &window) {
    // findChildren also returns cells scrolled out of view, so each cell is counted only when
    // Gallery::inSight places it inside the window.
    int rows = 0;
    for (LanQiCartProductCell *cell : window.findChildren<LanQiCartProductCell *>())
        rows += Gallery::inSight(cell, &window) ? 1 : 0;
    return rows;
}

void expectGoodsRows(Window &window) {
    // Fails only when no goods row at all is visible.
    if (goodsRowsInSight(window) == 0) Gallery::fail(QStringLiteral("no goods rows of the cart on screen"));
}

// The cart filled in the client's session before the shop starts, the shop started, the cart tab
// tapped and its answer drawn, with one exchange line in it.
LanQiShopCarViewController *loadedCart(Window &window, const GalleryContext &context) {
    // The cart is filled before launch so that the shop's first cart request already finds the
    // goods.
    Gallery::fillCart(context);
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    context.waitUntil([] { return false; }, 300);  // a finger comes after start-up's turn
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    if (!tabs) return nullptr;
    // value(3) gives nullptr when the tab bar has fewer than four buttons, and the next line
    // returns early in that case.
    Button *cartTab = tabs->tabBar()->buttons().value(3);
    if (!cartTab) return nullptr;
    // The down and up-inside events are sent in that order, as a real tap would produce them.
    cartTab->sendActionsForControlEvents(ControlEvent::TouchDown);
    cartTab->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    LanQiShopCarViewController *cart = cartOf(app);
    // The lambda captures cart as it is now. If it is null the predicate stays false, so the wait
    // ends only at its own limit.
    context.waitUntil([cart] { return cart && cart->parsedCartData().has_value() && idle(cart); });
    if (!cart) return nullptr;
    // A missing answer and an empty goods list are reported as two different failures.
    if (!cart->parsedCartData()) Gallery::fail(QStringLiteral("the cart's answer did not come"));
    else if (cart->cartProducts().isEmpty()) Gallery::fail(QStringLiteral("the cart came empty: the goods put in are not in it"));
    bool hasExchange = false;
    // An exchange line here means category "redeem" with a price string other than "0". A redeem
    // line priced "0" does not count, and neither does any line of another category.
    for (const auto &item : cart->cartProducts())
        hasExchange = hasExchange || (item.item_category() == QLatin1String("redeem") &&
                                      item.item_price() != QLatin1String("0"));
    if (!hasExchange) {
        // The exchange panel's own add: the sandbox makes an exchange line of it.
        cart->requestAddToShoppingCart(QStringLiteral("SKU8001"), QStringLiteral("hg8001"));
        // Waits until the line keyed k_hg8001 shows up and the cart has also gone idle after that
        // add.
        context.waitUntil([cart] {
            for (const auto &item : cart->cartProducts())
                if (item.item_key() == QLatin1String("k_hg8001")) return idle(cart);
            return false;
        });
    }
    dismissAlerts();
    // Scrolls back to the top, so every entry starts from the first line.
    cart->m_tableView()->setContentOffset(QPointF(0, 0));
    context.waitUntil([] { return false; }, 800);  // pictures fade in
    return cart;
}

// Returns the table row of the goods line with this key, or -1 when no line has it. When activity
// content is shown the row is one past the list index: a key at list index 2 gives row 3.
int rowOfKey(LanQiShopCarViewController *cart, const QString &key) {
    const auto &items = cart->cartProducts();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].item_key() == key) return i + (cart->showActivityContent() ? 1 : 0);
    return -1;
}

}  // namespace

LANQI_GALLERY_ENTRY("cart_filled", [](Window &window, const GalleryContext &context) {
    loadedCart(window, context);
    expectGoodsRows(window);
});

LANQI_GALLERY_ENTRY("cart_filled_recommendations", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // Section 1, row 0 is checked below as the recommendations row. Fewer than two sections fails.
    cart->m_tableView()->scrollToRowAtIndexPath(IndexPath{1, 0}, TableView::ScrollPosition::Middle, false);
    context.waitUntil([] { return false; }, 800);
    if (cart->m_tableView()->numberOfSections() < 2 ||
        !Gallery::inSight(cart->m_tableView()->cellForRowAtIndexPath(IndexPath{1, 0}), &window))
        Gallery::fail(QStringLiteral("no recommendations row on screen"));
});

// The list pulled down: the grey backdrop above the first line.
LANQI_GALLERY_ENTRY("cart_pulled_down", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // A negative offset drags the list below its top. The check after the wait fails if the offset
    // has settled back to 0 or above.
    cart->m_tableView()->setContentOffset(QPointF(0, -70));
    context.waitUntil([] { return false; }, 300);
    if (cart->m_tableView()->contentOffset().y() >= 0) Gallery::fail(QStringLiteral("the list is not pulled down"));
    expectGoodsRows(window);
});

LANQI_GALLERY_ENTRY("cart_empty", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart || !cart->parsedCartData()) return;
    // Edits a copy of the parsed answer, with an empty cart array and the empty-cart tips, and
    // redraws the screen from it. No request is sent.
    QJsonObject empty = cart->parsedCartData()->m_Dictionary();
    empty.insert("cart", QJsonArray());
    empty.insert("cart_tips", QStringLiteral("购物车里还没有商品，去逛逛今日团购吧"));
    cart->updateShopcartViewWithData(LQ_CartData(empty));
    Gallery::expectText(&window, QStringLiteral("购物车里还没有商品"), QStringLiteral("the empty cart's words"));
});

LANQI_GALLERY_ENTRY("cart_edit_mode", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    cart->buttonAction_gotoEditing();
    if (!cart->m_IsEditMode()) Gallery::fail(QStringLiteral("the cart is not in edit mode"));
    expectGoodsRows(window);
});

// A line swiped to the left: its "删除" shows and the line slides aside.
LANQI_GALLERY_ENTRY("cart_swipe_delete_button", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // The row comes from rowOfKey, so it already includes the activity-content shift.
    cart->m_tableView()->swipeToDeleteRowAtIndexPath(IndexPath{0, rowOfKey(cart, QStringLiteral("k_hd1001"))});
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("删除"), QStringLiteral("the swiped line's delete button"));
});

LANQI_GALLERY_ENTRY("cart_quantity_picker", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // When no cell exists at that row, no picker is opened and the check below reports it.
    if (LanQiCartProductCell *row = cart->productCellAtRow(rowOfKey(cart, QStringLiteral("k_hd1001"))))
        cart->modifyShoppingCarNum(row->quantityButton());
    if (!Gallery::inSight(cart->visiblePicker(LanQiShopCarViewController::kQuantityPickerTag), &window))
        Gallery::fail(QStringLiteral("no quantity picker on screen"));
});

LANQI_GALLERY_ENTRY("cart_size_picker", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // The row is scrolled into the middle before its buy action is called. The test then waits for
    // the size picker before checking that it is on screen.
    cart->m_tableView()->scrollToRowAtIndexPath(IndexPath{1, 1}, TableView::ScrollPosition::Middle, false);
    cart->buyButtonClickedWithIndexPath(IndexPath{1, 1});
    context.waitUntil([cart] { return cart->visiblePicker(LanQiShopCarViewController::kSizePickerTag) != nullptr; });
    if (!Gallery::inSight(cart->visiblePicker(LanQiShopCarViewController::kSizePickerTag), &window))
        Gallery::fail(QStringLiteral("no size picker on screen"));
});

LANQI_GALLERY_ENTRY("cart_removal_alert", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // A missing key gives -1, so no delete is committed and the text check reports the missing
    // question.
    const int row = rowOfKey(cart, QStringLiteral("k_3002"));
    if (row >= 0)
        cart->commitEditingStyle(cart->m_tableView(), TableViewCellEditingStyle::Delete, IndexPath{0, row});
    Gallery::expectText(&window, QStringLiteral("确定删除此商品?"), QStringLiteral("the removal question"));
});

LANQI_GALLERY_ENTRY("cart_please_wait", [](Window &window, const GalleryContext &context) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    // Removes rowOfKey's shift to get back the list index. With activity content, key at index 0
    // gives row 1, then index 0. A missing key gives -2 or -1, so the entry returns.
    const int index = rowOfKey(cart, QStringLiteral("k_hd1001")) - (cart->showActivityContent() ? 1 : 0);
    if (index < 0) return;
    // A quantity change still on its way, then "编辑".
    cart->startCartUpdateActionWithProduct(cart->cartProducts().at(index),
                                           cart->cartProducts().at(index).tmpQuantity());
    cart->buttonAction_gotoEditing();
    Gallery::expectText(&window, QStringLiteral("请稍候"), QStringLiteral("the wait note"));
    expectGoodsRows(window);
});

namespace {
// The exchange strip in its row after the last line, on the given tab.
void showExchangeStrip(Window &window, const GalleryContext &context, int group, int offers) {
    LanQiShopCarViewController *cart = loadedCart(window, context);
    if (!cart) return;
    TableView *table = cart->m_tableView();
    // Scrolls to every row whose cellPos is 2. When several rows match, the last one is the one
    // left in view.
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r)
        if (cart->cellPos(r) == 2) table->scrollToRowAtIndexPath(IndexPath{0, r}, TableView::ScrollPosition::Middle, false);
    RedemptionpageView *strip = cart->m_giftView();
    // selectGroup is called only when the strip exists. A missing strip is reported by the inSight
    // check below.
    if (strip) strip->selectGroup(group);
    context.waitUntil([] { return false; }, 800);  // pictures fade in
    if (!Gallery::inSight(strip, &window)) {
        Gallery::fail(QStringLiteral("no exchange strip on screen"));
    } else if (strip->currentGroup() != group || strip->dataarray().value(group).size() != offers) {
        // The tab number is shown counting from one, so group 1 reads as tab 2.
        Gallery::fail(QStringLiteral("the exchange strip's tab %1 does not hold %2 offer(s)").arg(group + 1).arg(offers));
    }
}
}  // namespace

// The second tab: a group of one offer.
LANQI_GALLERY_ENTRY("cart_exchange_strip", [](Window &window, const GalleryContext &context) {
    showExchangeStrip(window, context, 1, 1);
});

// The first tab: a group of two offers side by side.
LANQI_GALLERY_ENTRY("cart_exchange_strip_two_offers", [](Window &window, const GalleryContext &context) {
    showExchangeStrip(window, context, 0, 2);
});
