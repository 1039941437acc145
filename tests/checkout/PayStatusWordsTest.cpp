// A payment status answer that came without words still tells the shopper something.
#include <gtest/gtest.h>

#include "PayEndTestSupport.h"
#include "api/LanqiBaseAction.h"

namespace {

TEST_F(PayEndTest, AStatusRefusalWithoutWordsAlertsTheSharedMessage) {
    for (const QByteArray &body : {QByteArray(R"({"result":"0","error":"4001","message":"","data":{}})"),
                                   QByteArray(R"({"error":"","message":"","data":{}})"),
                                   QByteArray(R"({"result":[1],"data":{}})")}) {
        SCOPED_TRACE(body.constData());
        answerStatus(body);
        openStatus(QStringLiteral("9000301"));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

}  // namespace
