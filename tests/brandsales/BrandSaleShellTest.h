#pragma once

#include <QJsonObject>
#include <memory>

#include "api/LQURLCache.h"
#include "brandsales/BrandSaleScreens.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

// The whole program on the sandbox shop with the real brand-sale screens, shown and quiet
// (no update alert, nothing cached, no requests recorded yet); the screens go again after.
class BrandSaleShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        BrandSaleScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        launchShown();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
        m_server.clearRequests();
    }
    void TearDown() override {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        ShellTest::TearDown();
        for (const char *name : {"LQPopDiscountViewController", "LQPopDiscountDetailListViewController",
                                 "PopBrandsListViewController", "PopDiscountSearchViewController",
                                 "LanQiLuxuryViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    // A finger pulls the list down from its top past the header's threshold and lets go.
    static void pullDown(TableView *table) {
        Finger finger(table);
        finger.press(QPoint(160, 20));
        for (int y = 40; y <= 200; y += 20) {
            finger.move(QPoint(160, y));
            TestSupport::processEvents();
        }
        finger.release(QPoint(160, 200));
        TestSupport::processEvents();
    }
    // A finger drags the list by dy (below zero: the rows move up) and lets go. One that rests
    // before it lifts leaves the list where the drag took it; a quick one lets it coast.
    static void dragList(TableView *table, int dy, bool rest = false) {
        Finger finger(table);
        const int from = dy < 0 ? 380 : 80;
        const QPoint end(160, from + dy);
        finger.press(QPoint(160, from));
        for (int step = 1; step <= 10; ++step) {
            finger.move(QPoint(160, from + dy * step / 10));
            TestSupport::processEvents();
        }
        for (int still = 0; rest && still < 6; ++still) {
            finger.move(end);
            TestSupport::processEvents();
        }
        finger.release(end);
        TestSupport::processEvents();
    }
    // Drags the rows up until the condition holds (at most a generous number of drags).
    template <class Done>
    static bool dragListUpUntil(TableView *table, Done done, int dy = -300, bool rest = false) {
        for (int i = 0; i < 40 && !done(); ++i) dragList(table, dy, rest);
        return TestSupport::waitUntil(done);
    }

    std::shared_ptr<ShopState> m_shop;
};
