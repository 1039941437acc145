/*
 * Checks that, with picture loading switched off on a cellular network, the detail screen shows
 * placeholders with download buttons and fetches a picture only when that picture's own button is
 * tapped. SetUp saves the current network status, writes picopen as "0", forces WWAN and empties
 * the in-memory image cache, and TearDown restores the saved status. picturesAsked() counts the
 * sandbox requests whose path ends with a given file name.
 */
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/ShellHooks.h"
#include "platform/UserDefaults.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "views/ProductListCells.h"

namespace {

// Picture loading switched off, on a cellular network, with nothing in memory.
class DetailPicturesTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        // The status is saved before it is overridden so that TearDown can put it back for later
        // tests.
        m_network = NetworkStatus::currentNetworkStatus();
        UserDefaults::standard().setValue("picopen", QStringLiteral("0"));
        NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
        // Without this, a picture cached by an earlier test could be shown and the zero-request
        // checks would not hold.
        LQNetworking::ImageMemoryCache::clear();
    }
    void TearDown() override {
        NetworkStatus::setCurrentNetworkStatus(m_network);
        DetailTest::TearDown();
    }
    int picturesAsked(const QString &name) const {
        int count = 0;
        for (const SandboxRequest &request : m_server.requests())
            if (request.path.endsWith(name)) ++count;
        return count;
    }
    // Holds WiFi only until SetUp records the real status.
    int m_network = NetworkStatus::ReachableViaWiFi;
};

}  // namespace

TEST_F(DetailPicturesTest, TheHeaderShowsTheDownloadPictureUntilTapped) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    LanQi_DetailProductPageView *page = screen->detailPage();
    Button *download = page->headerDownloadButton();
    ASSERT_TRUE(download);
    EXPECT_TRUE(download->isVisible());
    // Until the tap, the header image equals the bundled detailapp200x125.png placeholder,
    // compared pixel by pixel.
    EXPECT_EQ(page->goodsDetailImageView()->image().toImage(),
              Extend::noCacheImageNamed("detailapp200x125.png").toImage());
    EXPECT_EQ(picturesAsked("deal_hd1901_300x300.png"), 0);

    // Scrolls to the top so the header's button is on screen when it is tapped.
    page->m_tableView()->setContentOffset(QPointF(0, 0));
    TestSupport::processEvents();
    tap(download);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !download->isVisible(); }));
    EXPECT_EQ(picturesAsked("deal_hd1901_300x300.png"), 1);
    EXPECT_NE(page->goodsDetailImageView()->image().toImage(),
              Extend::noCacheImageNamed("detailapp200x125.png").toImage());
}

TEST_F(DetailPicturesTest, ARelatedRowFetchesOnlyItsOwnPictureOnATap) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    auto *mallRow = qobject_cast<LanQi_ProductListTabelCell *>(row(screen, 6));
    ASSERT_TRUE(mallRow);
    Button *download = mallRow->m_downpicBtn();
    EXPECT_TRUE(download->isVisible());
    // The button's tag equals its row index, 6.
    EXPECT_EQ(View::tag(download), 6);
    EXPECT_EQ(picturesAsked("mall_3002_300x300.png"), 0);

    tap(download);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !download->isVisible(); }));
    // One tap produces exactly one request for that row's picture.
    EXPECT_EQ(picturesAsked("mall_3002_300x300.png"), 1);
    // The rows around it keep their download pictures.
    EXPECT_EQ(picturesAsked("deal_hd1003_300x300.png"), 0);
    EXPECT_EQ(picturesAsked("deal_hd1901_300x300.png"), 0);
}
