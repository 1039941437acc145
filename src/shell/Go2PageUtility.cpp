/*
 * Implements the page router. Most destinations go through push, which builds the screen by class
 * name from ScreenRegistry with a QVariantMap of values and pushes it onto the caller's navigation
 * stack. Modal destinations go through presentInNavigation, which wraps the root in a new
 * NavigationController presented by the given presenter or by the tab bar controller taken from
 * the shared application object. The login gate builds its login or register screen through
 * makeLoginScreen and hands it a GateAction, which runs at once instead when the user is already
 * logged in. Tab-level routes select a tab by index and reset its stack before pushing.
 */
#include "shell/Go2PageUtility.h"

#include "foundation/YKUserDataInfo.h"
#include "shell/BaseViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/NavigationController.h"

namespace {

// Wraps a QObject pointer so it can travel in a values map; a null pointer becomes a QVariant that
// holds null.
QVariant objectValue(QObject *object) { return QVariant::fromValue(object); }

// Null when there is no shared application object, so every caller checks the result.
DuzIvUduvAdivizerev *tabBar() {
    auto *app = VedUrEroVuzoziva::shared();
    return app ? app->mviewController() : nullptr;
}

// A push on from's stack; a screen that cannot be pushed is thrown away.
void push(ViewController *from, const QString &className, const QVariantMap &values,
          bool animated = true) {
    // The navigation controller is checked before ScreenRegistry::make runs, so no screen is built
    // when there is nowhere to push it.
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return;
    // animated defaults to true; only go2ActivityDetialViewController passes anything else.
    nav->pushViewController(ScreenRegistry::make(className, values), animated);
}

// What the gate's login container is told, in one place.
LoginGateScreen *makeLoginScreen(ViewController *&screen, bool loginPage) {
    // screen is always set to the new screen, even when it does not implement LoginGateScreen.
    // Callers present it either way; login is then null and nothing is configured.
    screen = ScreenRegistry::make("LQLoginAndRegisterViewController");
    auto *login = dynamic_cast<LoginGateScreen *>(screen);
    // true selects the login page and false the register page.
    if (login)
        login->setCurrentLoginAndRegistType(loginPage);
    return login;
}

}  // namespace

void Go2PageUtility::presentInNavigation(ViewController *root, ViewController *presenter) {
    auto *nav = new NavigationController(root);
    // The shadow styling is applied before the presenter is chosen.
    VedUrEroVuzoziva::setNavigationShadow(nav);
    ViewController *by = presenter ? presenter : tabBar();
    // With neither a presenter nor a tab bar controller, the new navigation controller is deleted
    // and nothing is shown.
    if (!by) {
        delete nav;
        return;
    }
    by->presentModal(nav, true);
}

void Go2PageUtility::showloginViewController(QObject *target, Action action,
                                             const QVariant &object, int source,
                                             ViewController *from) {
    // When already logged in, the action runs once straight away on target with object, and source
    // and from are ignored.
    if (YKUserInfoUtility::isUserLogin()) {
        GateAction now{target, std::move(action), object};
        now.runOnce();
        return;
    }
    // A source outside 0 to 2 returns before any screen is made, so the action is dropped.
    if (source < 0 || source > 2)
        return;
    ViewController *screen = nullptr;
    LoginGateScreen *login = makeLoginScreen(screen, true);
    if (login) {
        login->setControllerFromSource(source);
        // The GateAction is moved into the login screen, which owns it from here on.
        login->setTarget(GateAction{target, std::move(action), object});
    }
    switch (source) {
    case 0:
        presentInNavigation(screen);
        break;
    case 1:
        // Source 1 needs from on a stack; otherwise the screen is deleted. The height is the
        // screen height minus 20, so 568 gives 548.
        if (from && from->navigationController()) {
            screen->setGeometry(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 20);
            from->navigationController()->pushViewController(screen, true);
        } else {
            delete screen;
        }
        break;
    default:
        // Source 2 is presented by from itself; with no from the screen is deleted and nothing
        // opens.
        if (from)
            presentInNavigation(screen, from);
        else
            delete screen;
        break;
    }
}

void Go2PageUtility::showloginViewController(QObject *target, Action action,
                                             const QVariant &object, int source) {
    // With from null, sources 1 and 2 build the screen and then delete it, so only source 0 shows
    // anything.
    showloginViewController(target, std::move(action), object, source, nullptr);
}

void Go2PageUtility::showloginViewController(int source, ViewController *from) {
    // Opens the gate with no target, action or object.
    showloginViewController(nullptr, nullptr, {}, source, from);
}

void Go2PageUtility::showloginViewController(int source) {
    showloginViewController(nullptr, nullptr, {}, source, nullptr);
}

void Go2PageUtility::showLoginViewController(QObject *target, Action action, int) {
    // Always behaves as source 0 and gives the action an empty QVariant.
    if (YKUserInfoUtility::isUserLogin()) {
        GateAction now{target, std::move(action), {}};
        now.runOnce();
        return;
    }
    ViewController *screen = nullptr;
    if (LoginGateScreen *login = makeLoginScreen(screen, true)) {
        login->setControllerFromSource(0);
        login->setTarget(GateAction{target, std::move(action), {}});
    }
    presentInNavigation(screen);
}

void Go2PageUtility::showRegisterViewController(QObject *target, Action action,
                                                const QVariant &object, int source,
                                                ViewController *) {
    // Only source 0 opens the register page; any other source returns with nothing made.
    if (source != 0)
        return;
    ViewController *screen = nullptr;
    if (LoginGateScreen *login = makeLoginScreen(screen, false)) {
        login->setControllerFromSource(0);
        login->setTarget(GateAction{target, std::move(action), object});
    }
    presentInNavigation(screen);
}

void Go2PageUtility::showRegisterViewController(int source) {
    showRegisterViewController(nullptr, nullptr, {}, source, nullptr);
}

void Go2PageUtility::showViewControllerNeedLogin(ViewController *from, ViewController *waiting) {
    // A null waiting screen does nothing at all.
    if (!waiting)
        return;
    if (YKUserInfoUtility::isUserLogin()) {
        // The caller hands waiting over in every case: it is pushed when from has a stack and
        // deleted when it does not.
        if (from && from->navigationController())
            from->navigationController()->pushViewController(waiting, true);
        else
            delete waiting;
        return;
    }
    ViewController *screen = nullptr;
    // The login screen keeps both from and waiting so that it can push waiting after the login.
    if (LoginGateScreen *login = makeLoginScreen(screen, true))
        login->setFromController(from, waiting);
    presentInNavigation(screen);
}

void Go2PageUtility::showFlagshipStoreViewController(const QString &label, const QString &brandId,
                                                     ViewController *from) {
    // brand_id is added only for a non-null QString: a default QString() leaves it out, while an
    // empty but non-null "" is still sent.
    QVariantMap parms{{"label", label}};
    if (!brandId.isNull())
        parms.insert("brand_id", brandId);
    // label is also used as the screen title.
    push(from, "FlagshipStoreViewController", {{"parms", parms}, {"title", label}});
}

void Go2PageUtility::showAdTypeImgViewController(const QString &imageUrl, ViewController *from) {
    push(from, "LQAdImageViewController", {{"imageUrlPath", imageUrl}});
}

void Go2PageUtility::showAdTypeImgUrlViewController(const QString &url, ViewController *from) {
    push(from, "LQAdTypeImgUrlViewController", {{"urlString", url}});
}

void Go2PageUtility::go2SearchViewController(ViewController *from) {
    push(from, "LQSearchViewController", {});
}

void Go2PageUtility::goSearchAndFilterViewController(ViewController *from) {
    push(from, "DealsSearchViewController", {});
}

void Go2PageUtility::go2ProductDetailController(ViewController *from, const QString &hashId,
                                                const QString &pageSource,
                                                const QString &categoryType, bool fromeDetail,
                                                const QString &frome) {
    // from itself is handed to the detail screen as m_fromController.
    push(from, "LanQiProductDetailViewController",
         {{"hashId", hashId},
          {"pageSource", pageSource},
          {"categoryType", categoryType},
          {"fromeDetail", fromeDetail},
          {"frome", frome},
          {"m_fromController", objectValue(from)}});
}

void Go2PageUtility::go2PayCenterViewController(ViewController *from) {
    push(from, "LanQiPayCenterViewController", {});
}

void Go2PageUtility::go2UseCouponViewController(ViewController *from, const QString &cartKey) {
    push(from, "LanQiUseCouponViewController", {{"useCouponCartKey", cartKey}});
}

void Go2PageUtility::go2SubmitSuccedViewController(ViewController *from,
                                                   const QVariant &paymentData) {
    push(from, "LanQiSubmitSuccedViewController_2", {{"paymentData", paymentData}});
}

void Go2PageUtility::go2WapPayViewController(ViewController *from, const QString &url,
                                             const QString &orderTradeID) {
    // For example, a call from a LanQiPayCenterViewController sends isFromPayCenter true, and a
    // call from any other class sends false.
    const bool fromPayCenter =
        ScreenRegistry::classNameOf(from) == QLatin1String("LanQiPayCenterViewController");
    push(from, "LanQiWapPayViewController",
         {{"safePayURL", url}, {"currentOrderTradeID", orderTradeID}, {"isFromPayCenter", fromPayCenter}});
}

void Go2PageUtility::go2PayStatusViewController(ViewController *from,
                                                const QString &orderTradeID) {
    push(from, "LanQiPayStatusViewController", {{"currentOrderID", orderTradeID}});
}

void Go2PageUtility::go2LotteryPayCenterViewController(ViewController *from,
                                                       const QString &hashId) {
    // The pay screen is built before the login check and handed to showViewControllerNeedLogin,
    // which deletes it if the user is logged in and from has no stack.
    showViewControllerNeedLogin(
        from, ScreenRegistry::make("LanQiLotteryPayCenterViewController", {{"hash_id", hashId}}));
}

void Go2PageUtility::go2AboutViewController(ViewController *from) {
    push(from, "LanQi_AboutViewController", {});
}

void Go2PageUtility::go2ServeItemViewController(ViewController *from) {
    push(from, "LanQi_ServeItemViewController", {});
}

void Go2PageUtility::go2BrowsingHistroyViewController(ViewController *from) {
    push(from, "BrowsingHistroyViewController", {});
}

void Go2PageUtility::go2ProductListViewController(ViewController *from, const QString &hotkeys,
                                                  const QString &brandID,
                                                  const QString &categoryID,
                                                  const QString &functionID,
                                                  const QString &typeName) {
    push(from, "LanQiProductListViewController",
         {{"hotkeys", hotkeys},
          {"brandID", brandID},
          {"categoryID", categoryID},
          {"functionID", functionID},
          {"typeName", typeName}});
}

void Go2PageUtility::go2SearchListViewController(ViewController *from, const QString &hotkeys,
                                                 int tag) {
    push(from, "LQSearchListViewController", {{"keyWords", hotkeys}, {"tag", tag}});
}

void Go2PageUtility::go2ClassifyBrowseViewController(ViewController *from, int tag,
                                                     bool fromeList) {
    push(from, "LanQi_ClassifyBrowseViewController", {{"tag", tag}, {"fromeList", fromeList}});
}

void Go2PageUtility::go2CommentaryListViewController(
    ViewController *from, const QString &pageSource, const QString &detailUrl,
    const QString &auctionUrl, QWidget *buyButtonView, const QVariantList &skuArray,
    const QVariant &sku, int tag) {
    push(from, "LanQiCommentaryListViewController",
         {{"pageSource", pageSource},
          {"detailUrl", detailUrl},
          {"auctionUrl", auctionUrl},
          {"buyButtonView", objectValue(buyButtonView)},
          {"skuArray", skuArray},
          {"sku", sku},
          {"tag", tag}});
}

void Go2PageUtility::go2CommentaryDetialViewController(ViewController *from,
                                                       const QString &reportId,
                                                       const QString &pageSource,
                                                       QWidget *buyButtonView,
                                                       const QVariantList &skuArray,
                                                       const QVariant &sku) {
    push(from, "LanQiCommentaryDetailViewController",
         {{"report_id", reportId},
          {"pageSource", pageSource},
          {"buyButtonView", objectValue(buyButtonView)},
          {"skuArray", skuArray},
          {"sku", sku}});
}

void Go2PageUtility::go2ActivityDetialViewController(ViewController *from, const QString &content,
                                                     const QString &image,
                                                     bool isActivityListEmpty) {
    // An empty activity list pushes the screen without animation.
    push(from, "LanQiActivityDetialViewController",
         {{"content", content}, {"image", image}, {"isActivityListEmpty", isActivityListEmpty}},
         !isActivityListEmpty);
}

void Go2PageUtility::go2OrderDetailViewController(ViewController *from, const QString &orderId,
                                                  const QString &) {
    push(from, "LanQi_OrderDetailViewController", {{"orderId", orderId}});
}

void Go2PageUtility::go2LoadWebViewController(ViewController *from, const QString &url,
                                              const QString &title, const QString &pageSource,
                                              bool isCanBuy) {
    push(from, "LanQiFunctionWebViewController",
         {{"url", url}, {"title", title}, {"pageSource", pageSource}, {"isCanBuy", isCanBuy}});
}

void Go2PageUtility::go2MyOrderController(ViewController *from) {
    push(from, "LanQi_MyOrdersViewController", {});
}

void Go2PageUtility::go2MySubscribeController(ViewController *from) {
    push(from, "LanQi_SubscribeViewController", {});
}

void Go2PageUtility::pushAddressManagementController(ViewController *from, Action action,
                                                     int source, const QString &selectAddressId) {
    // isSuportSlideBack is false in the values and is also set directly on the screen below.
    QVariantMap values{{"pageFromSource", source},
                       {"selectedAddressId", selectAddressId},
                       {"isSuportSlideBack", false}};
    // Only source 1 passes from as the target and installs the callback.
    if (source == 1) {
        values.insert("target", objectValue(from));
        // The chosen address comes back through the action while from lives.
        auto holder = std::make_shared<GateAction>(GateAction{from, std::move(action), {}});
        values.insert("action", QVariant::fromValue(std::function<void(const QVariant &)>(
                                    [holder](const QVariant &address) {
                                        if (holder->target && holder->action)
                                            holder->action(address);
                                    })));
    }
    // The values, callback included, are built before this check; with no stack they are dropped
    // and nothing is pushed.
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return;
    ViewController *screen = ScreenRegistry::make("DiliveryAddressViewController", values);
    // Slide-back is disabled on the screen itself when it is a BaseViewController.
    if (auto *base = qobject_cast<BaseViewController *>(screen))
        base->setIsSuportSlideBack(false);
    nav->pushViewController(screen, true);
}

void Go2PageUtility::go2AddNewAddressViewController(ViewController *from, bool) {
    push(from, "AddAddressViewController", {});
}

void Go2PageUtility::go2AddressDetailViewController(ViewController *from,
                                                    const QString &addressId) {
    push(from, "AddressDetailViewController", {{"addressIdString", addressId}});
}

void Go2PageUtility::go2ForeActivityViewController(ViewController *from, const QString &hotKeys) {
    push(from, "LanQiForeActivityViewController", {{"Hotkeys", hotKeys}});
}

void Go2PageUtility::go2MyCouponController(ViewController *from) {
    push(from, "LanQi_CashCouponViewController", {});
}

void Go2PageUtility::go2SetController(ViewController *from) {
    push(from, "LanQi_setViewController", {});
}

void Go2PageUtility::go2HelpController(ViewController *from) {
    push(from, "LQHelpViewController", {});
}

void Go2PageUtility::go2OrderInstrumentController(ViewController *from) {
    push(from, "LanQi_OrderInstructionViewController", {});
}

void Go2PageUtility::go2TransportInfoViewController(ViewController *from,
                                                    const QString &orderId) {
    push(from, "LanQi_TransportInfoViewController", {{"orderId", orderId}});
}

void Go2PageUtility::go2ConfirmReceiptViewController(ViewController *from, Action action,
                                                     const QVariantList &dataArray) {
    // Uses the same shared GateAction callback pattern as the address screen, with from as both
    // target and owner of the action.
    auto holder = std::make_shared<GateAction>(GateAction{from, std::move(action), {}});
    push(from, "LanQi_ConfirmReiceptViewController",
         {{"dataList", dataArray},
          {"target", objectValue(from)},
          {"action", QVariant::fromValue(std::function<void(const QVariant &)>(
                         [holder](const QVariant &value) {
                             if (holder->target && holder->action)
                                 holder->action(value);
                         }))}});
}

void Go2PageUtility::go2HomeProductListViewController(ViewController *from, int type,
                                                      const QString &label) {
    push(from, "LanQiPeriodSaleViewController", {{"type", type}, {"label", label}});
}

// Pops without animation, then selects the tab; after the pop the top screen is the root, and that
// is what is returned. Null when there is no tab bar controller or no stack at index.
ViewController *Go2PageUtility::go2ViewControllerByIndex(int index) {
    DuzIvUduvAdivizerev *tabs = tabBar();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(index) : nullptr;
    if (!nav)
        return nullptr;
    nav->popToRootViewController(false);
    tabs->setSelectedIndex(index);
    return nav->topViewController();
}

// Tab 4 is selected, popped with animation, and the orders screen is pushed on top without
// animation.
void Go2PageUtility::go2ViewControllerOfOrderList() {
    DuzIvUduvAdivizerev *tabs = tabBar();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(4) : nullptr;
    if (!nav)
        return;
    tabs->setSelectedIndex(4);
    nav->popToRootViewController(true);
    nav->pushViewController(ScreenRegistry::make("LanQi_MyOrdersViewController"), false);
}

// type is used both as the tab index and as the page type: type 1 selects tab 1 and pushes a
// period-sale screen of type 1.
void Go2PageUtility::go2PeriodSaleViewControllerWithType(int type, const QString &label) {
    DuzIvUduvAdivizerev *tabs = tabBar();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(type) : nullptr;
    if (!nav)
        return;
    tabs->setSelectedIndex(type);
    nav->popToRootViewController(true);
    nav->pushViewController(
        ScreenRegistry::make("LanQiPeriodSaleViewController", {{"type", type}, {"label", label}}),
        false);
}

void Go2PageUtility::go2MoneyVerificationViewController(ViewController *from,
                                                        const QString &phone) {
    push(from, "LQMoneyVerificationViewController", {{"phone", phone}});
}

void Go2PageUtility::go2ChangeBindedPhoneViewController(ViewController *from,
                                                        const QString &phone) {
    push(from, "LQChangeBindedPhoneViewController", {{"phone", phone}});
}

void Go2PageUtility::go2BingNewPhoneViewController(ViewController *from) {
    push(from, "LQBingNewPhoneViewController", {});
}

void Go2PageUtility::go2BindPhoneViewController(ViewController *from) {
    push(from, "LQBindPhoneViewController", {});
}

void Go2PageUtility::go2MallListController(ViewController *from, const QString &brandID,
                                           const QString &categoryID, const QString &functionID,
                                           const QString &navTitle) {
    push(from, "MallFilterResultListViewController",
         {{"brandID", brandID},
          {"categoryID", categoryID},
          {"functionID", functionID},
          {"navTitle", navTitle},
          {"title", navTitle}});
}

void Go2PageUtility::go2MallListControllerToMallTabbar(const QString &brandID,
                                                       const QString &categoryID,
                                                       const QString &functionID,
                                                       const QString &navTitle) {
    // Needs a tab bar controller with at least three tabs. The list is pushed onto tab 1's stack
    // without animation, with fromTabIndex 0, before tab 1 is selected.
    DuzIvUduvAdivizerev *tabs = tabBar();
    if (!tabs || tabs->viewControllers().size() < 3)
        return;
    NavigationController *nav = tabs->navigationControllerAt(1);
    if (!nav)
        return;
    nav->pushViewController(ScreenRegistry::make("MallFilterResultListViewController",
                                                 {{"brandID", brandID},
                                                  {"categoryID", categoryID},
                                                  {"functionID", functionID},
                                                  {"navTitle", navTitle},
                                                  {"title", navTitle},
                                                  {"fromTabIndex", 0}}),
                            false);
    tabs->setSelectedIndex(1);
}

void Go2PageUtility::go2ShopCartGiftItemsController(const QVariantList &giftItems) {
    // Presented modally by the tab bar controller, with a fixed title string.
    presentInNavigation(ScreenRegistry::make("ShopCartGiftItemsViewController",
                                             {{"giftItems", giftItems}, {"title", "低价换购"}}));
}

void Go2PageUtility::go2MallListFilterController(const QString &brandID,
                                                 const QString &categoryID,
                                                 const QString &functionID,
                                                 const QString &searchKey, QObject *delegate) {
    presentInNavigation(ScreenRegistry::make("LQMallListFilterViewController",
                                             {{"delegate", objectValue(delegate)},
                                              {"selectedBrandID", brandID},
                                              {"selectedCategoryID", categoryID},
                                              {"selectedFunctionID", functionID},
                                              {"selectedSearchKey", searchKey}}));
}

void Go2PageUtility::go2MallListFilterControllerWithItems(
    const QVariant &brandItem, const QVariant &categoryItem, const QVariant &functionItem,
    const QVariant &priceItem, const QString &searchKey, QObject *delegate) {
    // Reads the item's "itemID" map entry; an item that is not a map gives an invalid QVariant.
    auto itemID = [](const QVariant &item) { return item.toMap().value("itemID"); };
    presentInNavigation(ScreenRegistry::make("LQMallListFilterViewController",
                                             {{"delegate", objectValue(delegate)},
                                              {"selectedBrandID", itemID(brandItem)},
                                              {"selectedCategoryID", itemID(categoryItem)},
                                              {"selectedFunctionID", itemID(functionItem)},
                                              {"selectedPriceID", itemID(priceItem)},
                                              {"selectedBrandItem", brandItem},
                                              {"selectedCategoryItem", categoryItem},
                                              {"selectedFunctionItem", functionItem},
                                              {"selectedPriceItem", priceItem},
                                              {"selectedSearchKey", searchKey}}));
}

void Go2PageUtility::go2LQAllBrandsViewController(ViewController *from) {
    if (!from || !from->navigationController())
        return;
    // The frame, key names and title are all fixed values.
    push(from, "LQAllBrandsViewController",
         {{"frame", QRect(0, 0, 320, 480)},
          {"isNoramlShow", true},
          {"brandIDKey", "brand_id"},
          {"brandNameKey", "brand_name"},
          {"title", "全部品牌"}});
}
