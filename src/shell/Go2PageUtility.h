/*
 * Declares Go2PageUtility, a router whose operations are all static and which has no data members,
 * so callers never make an instance. Operations that take ViewController *from push onto from's
 * navigation stack, or, for the gate with source 2, present from it. Operations without from act
 * on the tab bar controller's tabs or present modally through presentInNavigation. Action receives
 * a QVariant: for the login gate it is the object passed in, and for the address and receipt
 * screens it is the value those screens hand back.
 */
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "shell/LoginGate.h"

class ViewController;
class QWidget;

// The page router: one operation per destination, the login gate and tab switching. A push
// goes, animated, onto the calling screen's navigation stack (nothing happens without one);
// modal screens are presented by the tab bar controller inside a new navigation controller.
// Destinations are made through ScreenRegistry with the values the operation hands over.
class Go2PageUtility {
public:
    using Action = std::function<void(const QVariant &object)>;

    // The login gate: logged in, action runs on target at once; otherwise the login screen
    // opens by source (0 presented by the tab bar, 1 pushed on from's stack, 2 presented by
    // from; anything else shows nothing) and the action runs once, 0.8 s after a login.
    static void showloginViewController(QObject *target, Action action, const QVariant &object,
                                        int source, ViewController *from);
    // The same gate with no from, so sources 1 and 2 show nothing.
    static void showloginViewController(QObject *target, Action action, const QVariant &object,
                                        int source);
    // Opens the gate by source with no target, action or object.
    static void showloginViewController(int source, ViewController *from);
    static void showloginViewController(int source);
    // Always opens the login screen as source 0, and the action gets an empty QVariant.
    static void showLoginViewController(QObject *target, Action action, int tabBackIndex);
    // Opens the register page; any source other than 0 does nothing.
    static void showRegisterViewController(QObject *target, Action action, const QVariant &object,
                                           int source, ViewController *from);
    // The register page with no target, action or object.
    static void showRegisterViewController(int source);
    // Pushes the waiting screen now when logged in, else after the login.
    static void showViewControllerNeedLogin(ViewController *from, ViewController *waiting);

    // brandId is left out of the parameters when it is a null QString, and label also becomes the
    // title.
    static void showFlagshipStoreViewController(const QString &label, const QString &brandId,
                                                ViewController *from);
    static void showAdTypeImgViewController(const QString &imageUrl, ViewController *from);
    static void showAdTypeImgUrlViewController(const QString &url, ViewController *from);
    static void go2SearchViewController(ViewController *from);
    static void goSearchAndFilterViewController(ViewController *from);
    // from is also handed to the detail screen.
    static void go2ProductDetailController(ViewController *from, const QString &hashId,
                                           const QString &pageSource, const QString &categoryType,
                                           bool fromeDetail, const QString &frome);
    static void go2PayCenterViewController(ViewController *from);
    static void go2UseCouponViewController(ViewController *from, const QString &cartKey);
    static void go2SubmitSuccedViewController(ViewController *from, const QVariant &paymentData);
    // isFromPayCenter is decided by from's class, not by the caller.
    static void go2WapPayViewController(ViewController *from, const QString &url,
                                        const QString &orderTradeID);
    static void go2PayStatusViewController(ViewController *from, const QString &orderTradeID);
    // Goes through showViewControllerNeedLogin, so a logged-out user sees the login screen first.
    static void go2LotteryPayCenterViewController(ViewController *from, const QString &hashId);
    static void go2AboutViewController(ViewController *from);
    static void go2ServeItemViewController(ViewController *from);
    static void go2BrowsingHistroyViewController(ViewController *from);
    static void go2ProductListViewController(ViewController *from, const QString &hotkeys,
                                             const QString &brandID, const QString &categoryID,
                                             const QString &functionID, const QString &typeName);
    static void go2SearchListViewController(ViewController *from, const QString &hotkeys,
                                            int tag);
    static void go2ClassifyBrowseViewController(ViewController *from, int tag, bool fromeList);
    static void go2CommentaryListViewController(ViewController *from, const QString &pageSource,
                                                const QString &detailUrl,
                                                const QString &auctionUrl, QWidget *buyButtonView,
                                                const QVariantList &skuArray, const QVariant &sku,
                                                int tag);
    static void go2CommentaryDetialViewController(ViewController *from, const QString &reportId,
                                                  const QString &pageSource,
                                                  QWidget *buyButtonView,
                                                  const QVariantList &skuArray,
                                                  const QVariant &sku);
    // A true isActivityListEmpty pushes the screen without animation.
    static void go2ActivityDetialViewController(ViewController *from, const QString &content,
                                                const QString &image, bool isActivityListEmpty);
    static void go2OrderDetailViewController(ViewController *from, const QString &orderId,
                                             const QString &hashId);
    static void go2LoadWebViewController(ViewController *from, const QString &url,
                                         const QString &title, const QString &pageSource,
                                         bool isCanBuy);
    static void go2MyOrderController(ViewController *from);
    static void go2MySubscribeController(ViewController *from);
    // Source 1 hands the chosen address back through action on from.
    static void pushAddressManagementController(ViewController *from, Action action, int source,
                                                const QString &selectAddressId);
    static void go2AddNewAddressViewController(ViewController *from, bool isFromPayCenter);
    static void go2AddressDetailViewController(ViewController *from, const QString &addressId);
    static void go2ForeActivityViewController(ViewController *from, const QString &hotKeys);
    static void go2MyCouponController(ViewController *from);
    static void go2SetController(ViewController *from);
    static void go2HelpController(ViewController *from);
    static void go2OrderInstrumentController(ViewController *from);
    static void go2TransportInfoViewController(ViewController *from, const QString &orderId);
    // The action receives whatever the receipt screen sends back, but only while from lives.
    static void go2ConfirmReceiptViewController(ViewController *from, Action action,
                                                const QVariantList &dataArray);
    static void go2HomeProductListViewController(ViewController *from, int type,
                                                 const QString &label);
    // Pops tab index to its root without animation, selects it and answers its root.
    static ViewController *go2ViewControllerByIndex(int index);
    // Selects tab 4, pops it with animation and pushes the orders screen without animation.
    static void go2ViewControllerOfOrderList();
    // type serves as both the tab index and the page type.
    static void go2PeriodSaleViewControllerWithType(int type, const QString &label);
    static void go2MoneyVerificationViewController(ViewController *from, const QString &phone);
    static void go2ChangeBindedPhoneViewController(ViewController *from, const QString &phone);
    static void go2BingNewPhoneViewController(ViewController *from);
    static void go2BindPhoneViewController(ViewController *from);
    static void go2MallListController(ViewController *from, const QString &brandID,
                                      const QString &categoryID, const QString &functionID,
                                      const QString &navTitle);
    // Pushes the list onto tab 1 and then selects it; this needs at least three tabs.
    static void go2MallListControllerToMallTabbar(const QString &brandID,
                                                  const QString &categoryID,
                                                  const QString &functionID,
                                                  const QString &navTitle);
    // Presented modally by the tab bar controller with a fixed title.
    static void go2ShopCartGiftItemsController(const QVariantList &giftItems);
    // Presented modally, and delegate is passed on to the filter screen.
    static void go2MallListFilterController(const QString &brandID, const QString &categoryID,
                                            const QString &functionID, const QString &searchKey,
                                            QObject *delegate);
    // Each selected ID is read from the item's "itemID" map entry, and the items themselves are
    // passed on too.
    static void go2MallListFilterControllerWithItems(const QVariant &brandItem,
                                                     const QVariant &categoryItem,
                                                     const QVariant &functionItem,
                                                     const QVariant &priceItem,
                                                     const QString &searchKey, QObject *delegate);
    // Pushes the all-brands screen with a fixed frame, key names and title.
    static void go2LQAllBrandsViewController(ViewController *from);

    // A new navigation controller around root with the shop's bar, presented by the tab bar
    // controller (or by presenter).
    static void presentInNavigation(ViewController *root, ViewController *presenter = nullptr);
};
