// A product detail opened from outside the app (a link or a push handed over by a second start).
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "DetailTestSupport.h"

namespace {

class DetailFromOutsideTest : public DetailTest {};

}  // namespace

// An id the shop does not know: the shopper reads the detail's own not-found alert, and its button
// takes him back to the home tab instead of leaving an empty detail page.
TEST_F(DetailFromOutsideTest, AnUnknownIdShowsNotFoundAndItsButtonGoesBack) {
    struct Case {
        const char *name;
        QString url;
        bool push;
    };
    const Case cases[] = {
        {"deal link", "riziduriv://page/dealdetail?platform=iphone&hashid=hd4040", false},
        {"mall link", "riziduriv://page/malldetail?platform=iphone&productid=4040", false},
        {"deal push", "dd001hd4040", true},
        {"mall push", "md0014040", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tabs()->setSelectedIndex(2);
        TestSupport::processEvents();
        if (c.push)
            m_app->pushStartDidReceiveRemoteNotification(
                {{"l", "x"}, {"p", c.url}, {"aps", QVariantMap{{"alert", "新品"}}}});
        else
            m_app->applicationOpenURL(c.url, QStringLiteral("lanqi"));
        m_clock->advance(0.1);  // the router opens the page on the next turn
        ASSERT_TRUE(onTop(false));
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), "抱歉,没有找到该商品");
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return top() == root(); }));
        EXPECT_EQ(tabs()->selectedIndex(), 0);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
}
