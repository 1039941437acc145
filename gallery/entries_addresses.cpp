// Gallery entries of the delivery addresses: the list (editing, picking with a tick, empty, in
// edit mode) and the forms (new and empty, with the region picker, with a failed check, an
// address loaded for editing). The lists and the loaded address are lanqi_demo's, the shopper
// whose checkout and orders the gallery shows, so one shopper has one address book; the empty
// list and the new forms are those of the account without addresses.
#include <QPointer>

#include "Gallery.h"
#include "api/requests/account/AccountRequests.h"
#include "checkout/AddressViewController.h"
#include "checkout/DiliveryAddressViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

namespace {

class LoginWaiter : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    void loginSuccessWithUserInfo(const LQ_UserData &) override { ended = true; }
    void onRequestError(const Error &) override { ended = true; }
    bool ended = false;
};

// The shop started and logged in to a sandbox account, on the tab the shopper reaches the
// addresses from (the user centre's settings, or the cart's pay centre to choose one); answers
// that tab's stack.
NavigationController *loggedInAddresses(Window &window, const GalleryContext &context, const char *account,
                                        int tab = 4) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr && Lanqi_userAddressData::shared(); });
    LoginWaiter waiter;
    LanqiUserLoginAction login(&waiter);
    login.setBaseActionDelegate(&waiter);
    login.startLoginActionWithname(LanqiCredentials::encipher(QString::fromLatin1(account)),
                                   LanqiCredentials::encipher(QStringLiteral("lanqi123")));
    context.waitUntil([&waiter] { return waiter.ended; });
    Gallery::fillCart(context);
    Go2PageUtility::go2ViewControllerByIndex(tab);
    context.waitUntil([] { return false; }, 300);
    return app->mviewController()->navigationControllerAt(tab);
}

template <class Screen>
Screen *topOf(NavigationController *nav) {
    return nav ? dynamic_cast<Screen *>(nav->topViewController()) : nullptr;
}

DiliveryAddressViewController *openList(Window &window, const GalleryContext &context, const char *account,
                                        int source, const QString &selectedId = {}) {
    NavigationController *nav = loggedInAddresses(window, context, account, source == 1 ? 3 : 4);
    if (!nav) return nullptr;
    Go2PageUtility::pushAddressManagementController(nav->topViewController(), [](const QVariant &) {}, source,
                                                    selectedId);
    QPointer<DiliveryAddressViewController> list = topOf<DiliveryAddressViewController>(nav);
    context.waitUntil([list] { return list && list->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 300);
    return list;
}

template <class Form>
Form *openForm(Window &window, const GalleryContext &context, const char *account, const QString &addressId = {}) {
    NavigationController *nav = loggedInAddresses(window, context, account);
    if (!nav) return nullptr;
    if (addressId.isEmpty())
        Go2PageUtility::go2AddNewAddressViewController(nav->topViewController(), false);
    else
        Go2PageUtility::go2AddressDetailViewController(nav->topViewController(), addressId);
    QPointer<Form> form = topOf<Form>(nav);
    context.waitUntil([form] { return form && form->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 300);
    return form;
}

}  // namespace

LANQI_GALLERY_ENTRY("address_list", [](Window &window, const GalleryContext &context) {
    openList(window, context, "lanqi_demo", 0);
    Gallery::expectText(&window, QStringLiteral("世纪大道100号8楼"), QStringLiteral("an address row"));
});

LANQI_GALLERY_ENTRY("address_list_choose_ticked", [](Window &window, const GalleryContext &context) {
    openList(window, context, "lanqi_demo", 1, QStringLiteral("6002"));
    Gallery::expectText(&window, QStringLiteral("世纪大道100号8楼"), QStringLiteral("an address row"));
});

LANQI_GALLERY_ENTRY("address_list_empty", [](Window &window, const GalleryContext &context) {
    openList(window, context, "addr_none", 0);
    Gallery::expectText(&window, QStringLiteral("您还没有地址"), QStringLiteral("the empty list's words"));
});

LANQI_GALLERY_ENTRY("address_list_edit_mode", [](Window &window, const GalleryContext &context) {
    if (DiliveryAddressViewController *list = openList(window, context, "lanqi_demo", 1, QStringLiteral("6001")))
        list->editingButtonClicked();
    Gallery::expectText(&window, QStringLiteral("完成"), QStringLiteral("the done button"));
});

LANQI_GALLERY_ENTRY("address_new", [](Window &window, const GalleryContext &context) {
    openForm<AddAddressViewController>(window, context, "addr_none");
    Gallery::expectText(&window, QStringLiteral("街道地址"), QStringLiteral("the new address form"));
});

LANQI_GALLERY_ENTRY("address_new_picker", [](Window &window, const GalleryContext &context) {
    if (auto *form = openForm<AddAddressViewController>(window, context, "addr_none"))
        form->didSelectRowAtIndexPath(form->addressTableView(), {0, 0});
    Gallery::expectText(&window, QStringLiteral("北京市东城区"), QStringLiteral("the region picked"));
});

LANQI_GALLERY_ENTRY("address_new_check_failed", [](Window &window, const GalleryContext &context) {
    if (auto *form = openForm<AddAddressViewController>(window, context, "addr_none")) form->saveAddressEvent();
    Gallery::expectText(&window, QStringLiteral("请您填写收货人姓名"), QStringLiteral("the check's alert"));
});

LANQI_GALLERY_ENTRY("address_edit_loaded", [](Window &window, const GalleryContext &context) {
    openForm<AddressDetailViewController>(window, context, "lanqi_demo", QStringLiteral("6003"));
    Gallery::expectText(&window, QStringLiteral("体育西路191号"), QStringLiteral("the loaded address"));
});
