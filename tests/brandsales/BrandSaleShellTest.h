#pragma once

#include <QJsonObject>
#include <QRegularExpression>
#include <memory>

#include "api/LQURLCache.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountViewController.h"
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

    // The root of tab 2.
    LQPopDiscountViewController *sales() const {
        return dynamic_cast<LQPopDiscountViewController *>(tab(2)->viewControllers().value(0));
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    // The minutes a countdown "还剩DD天HH小时MM分" shows; -1 for another text.
    static int minutesLeft(const QString &text) {
        static const QRegularExpression shown(QStringLiteral("^还剩(\\d+)天(\\d+)小时(\\d+)分$"));
        const QRegularExpressionMatch match = shown.match(text);
        if (!match.hasMatch()) return -1;
        return (match.captured(1).toInt() * 24 + match.captured(2).toInt()) * 60 + match.captured(3).toInt();
    }
    // A finger taps a shown widget (at its centre unless told where).
    void tap(QWidget *widget, QPoint at = {}) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(at.isNull() ? widget->rect().center() : at);
        TestSupport::processEvents(50);
    }

    // A finger pulls the list down from its top past the header's threshold and lets go.
    static void pullDown(TableView *table) { pullListDown(table); }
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
