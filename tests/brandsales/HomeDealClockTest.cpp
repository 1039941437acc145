#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"

#include <QList>
#include <QRegularExpression>
#include <cstdlib>

#include "brandsales/LQPopDiscountCell.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "products/LanQiProductDetailViewController.h"
#include "products/ProductScreens.h"
#include "shell/DataWorld.h"
#include "shell/KestrelTabBarController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ProductListCells.h"

namespace {

// The whole shop with the real home, product detail and brand-sale screens on the sandbox.
class HomeDealClockTest : public BrandSaleShellTest {
protected:
    void SetUp() override {
        HomeScreens::registerScreens();
        ProductScreens::registerScreens();
        BrandSaleShellTest::SetUp();
    }
    void TearDown() override {
        BrandSaleShellTest::TearDown();
        for (const char *name :
             {"LanQiLimitBuyViewController", "LanQiPeriodSaleViewController", "LanQiForeActivityViewController",
              "LanQiActivityDetialViewController", "LQAdTypeImgUrlViewController", "LQAdImageViewController",
              "LanQiProductDetailViewController", "LanQiProductListViewController", "LanQiDetailAboutViewController",
              "LanQiCommentaryListViewController", "LanQiCommentaryDetailViewController",
              "LanQiFunctionWebViewController", "DealsFilterResultListViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    // The countdown of a sale's card, brought into view.
    QString countdownOf(const QString &partner) const {
        const QList<LQPopDiscountItemData> rows = sales()->popDiscountListData().rows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).partner_id() != partner) continue;
            sales()->tableView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
            TestSupport::processEvents();
            LQPopDiscountCell *card = sales()->cellAt(row);
            return card ? card->timeLabel()->text() : QString();
        }
        return {};
    }
    LanQiLimitBuyViewController *home() const {
        return dynamic_cast<LanQiLimitBuyViewController *>(tab(0)->viewControllers().value(0));
    }
    // The name of a deal row wholly on screen, above the tab bar.
    Label *shownDealName() const {
        for (auto *cell : tab(0)->findChildren<LanQi_ProductListTabelCell *>()) {
            Label *name = cell->m_label_content();
            const int top = name->mapTo(m_window.get(), QPoint(0, 0)).y();
            if (cell->isVisible() && name->isVisible() && top > 64 && top + name->height() < m_window->height() - 60)
                return name;
        }
        return nullptr;
    }
};

}  // namespace

// A deal's detail sets the shop's server clock from its answer: after the shopper has looked at
// one and come back, the sales' countdowns still count from the server's present.
TEST_F(HomeDealClockTest, OpeningAHomeDealLeavesTheSalesCountdownsRight) {
    tap(tabs()->tabBar()->buttons().at(2));
    ASSERT_TRUE(sales());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return sales()->g_loadingViewRetainCount() == 0 && requestsTo("pop/home.json").size() == 1; }, 15000));
    QString before;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return minutesLeft(before = countdownOf("501")) >= 0; }))
        << before.toStdString();
    ASSERT_TRUE(before.startsWith(QStringLiteral("还剩03天0"))) << before.toStdString();
    ASSERT_GE(minutesLeft(before), 0) << before.toStdString();

    // The home's first deal, opened with a finger and left with the back button.
    tap(tabs()->tabBar()->buttons().at(0));
    ASSERT_TRUE(home());
    home()->m_tableView()->scrollToRowAtIndexPath(IndexPath{0, home()->m_barAdsNumber()}, TableView::ScrollPosition::Middle,
                                                  false);
    TestSupport::processEvents();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return shownDealName() != nullptr; }));
    tap(shownDealName());
    ViewController *detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        detail = tab(0)->viewControllers().value(1);
        return detail && DataWorld::shareData().m_curDealProduct() && requestsTo("deal/detail.json").size() >= 1;
    }, 15000));
    ASSERT_TRUE(dynamic_cast<LanQiProductDetailViewController *>(detail));
    TestSupport::processEvents(50);
    tap(detail->navigationItem()->leftBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->viewControllers().size() == 1; }));

    // The sales again, pulled down for a fresh list.
    tap(tabs()->tabBar()->buttons().at(2));
    const int asked = requestsTo("pop/home.json").size();
    sales()->tableView()->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    pullDown(sales()->tableView());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("pop/home.json").size() > asked; }, 15000));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !sales()->isReloading(); }, 15000));
    QString after;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return minutesLeft(after = countdownOf("501")) >= 0; }))
        << after.toStdString();
    // Within a minute of the first reading (the server's whole seconds against the shop's clock).
    EXPECT_LE(std::abs(minutesLeft(after) - minutesLeft(before)), 1) << before.toStdString() << " / " << after.toStdString();
}
