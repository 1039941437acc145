// The pay centre's address row opens the real address list (page source 1); a tap there stores
// the choice and hands it back to the pay centre once the list has gone.
#include "PayCenterTestSupport.h"

#include "checkout/AddressScreens.h"
#include "checkout/DiliveryAddressViewController.h"
#include "shell/Lanqi_userAddressData.h"

namespace {

// Checks that choosing an address in the delivery-address list, opened from the pay centre's
// address row, reaches the pay centre and is stored. The pay centre starts on 6002 and the list's
// first address is tapped. The fixture registers the address screens before the base setup
// launches the app. After the base teardown it unregisters those screens and resets the store
// factory, so later tests start without either.
class AddressFromPayCenterTest : public PayCenterTest {
protected:
    void SetUp() override {
        AddressScreens::registerScreens();  // before the launch: the store is made with it
        PayCenterTest::SetUp();
    }
    void TearDown() override {
        PayCenterTest::TearDown();
        for (const char *name : {"DiliveryAddressViewController", "AddAddressViewController", "AddressDetailViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }
};

TEST_F(AddressFromPayCenterTest, AChoiceInTheListReachesThePayCentreAfterItIsStored) {
    // This mid is the uid 10086 whose stored addresses are read at the end.
    YKUserInfoUtility::shareData()->m_userDataInfo()->setMid("10086");
    PayCenterFixtures::Confirmation confirmation;
    confirmation.address = PayCenterFixtures::address(QStringLiteral("北京-北京市-朝阳区 建国路88号"), "6002");
    LanQiPayCenterViewController *screen = open(confirmation);
    ASSERT_TRUE(screen);
    // Starting on 6002 means a later 6001 can only come from the list; value_or keeps an empty
    // selection from being dereferenced.
    ASSERT_EQ(screen->selectedAddressItemData().value_or(LQ_AddressItemData()).address_id(), "6002");
    tapRow({0, 0});
    auto *list = dynamic_cast<DiliveryAddressViewController *>(tab(0)->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->pageFromSource(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->deliveryArray().isEmpty() && list->g_loadingViewRetainCount() == 0; }));
    TestSupport::processEvents();

    TableView *table = list->diliveryAddressTableView();
    // Section 1 is the first address because section 0 is the add row; subtracting the content
    // offset turns the row's table position into a point in the visible table.
    const QPointF centre = table->rectForRowAtIndexPath({1, 0}).center() - table->contentOffset();
    Finger(table).tap(centre.toPoint());
    TestSupport::processEvents();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return payCenter() != nullptr; }));
    // The selection is handed back only once the list has gone, so it is polled instead of read at
    // once.
    ASSERT_TRUE(TestSupport::waitUntil([screen] {
        return screen->selectedAddressItemData().value_or(LQ_AddressItemData()).address_id() == "6001";
    }));
    EXPECT_EQ(screen->selectedAddressItemData()->address_id(), "6001");
    auto *store = Lanqi_userAddressData::shared();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->addressesForUid(10086).size(), 1);
    EXPECT_EQ(store->addressesForUid(10086).first().maddressid, "6001");
    EXPECT_EQ(UserDefaults::standard().string("dilivery_address_address_id"), "6001");
}

}  // namespace
