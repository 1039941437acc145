#include <gtest/gtest.h>

#include <QUrl>

#include "partners/PartnerKeys.h"
#include "platform/Settings.h"
#include "share/QVerifyWebViewController.h"

namespace {

// The Weibo hosts carry tokens: a plain http address from the stored settings is taken over
// https unless it names this machine (where the sandbox answers). The Tencent authorisation
// page is on the API host, so it follows.
TEST(PartnerAddressTest, WeiboAddressesOffThisMachineAreTakenOverHttps) {
    struct Case {
        QString configured;
        QString used;
    };
    const QList<Case> cases{{"http://open.t.qq.example/api", "https://open.t.qq.example/api"},
                            {"http://open.t.qq.example:8080/", "https://open.t.qq.example:8080/"},
                            {"HTTP://open.t.qq.example/", "https://open.t.qq.example/"},
                            {"https://open.t.qq.example/", "https://open.t.qq.example/"},
                            {"http://127.0.0.1:4321/tencent", "http://127.0.0.1:4321/tencent"},
                            {"http://localhost:4321/tencent", "http://localhost:4321/tencent"},
                            {"http://[::1]:4321/tencent", "http://[::1]:4321/tencent"}};
    Settings &settings = Settings::current();
    const char *keys[] = {PartnerKeys::SinaApiBase, PartnerKeys::SinaAuthorizeUrl, PartnerKeys::TencentApiBase};
    QMap<QString, QString> before;
    for (const char *key : keys) before.insert(key, settings.value(key));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.configured.toStdString());
        for (const char *key : keys) settings.setOverride(key, c.configured);
        EXPECT_EQ(PartnerKeys::sinaApiBase(), c.used);
        EXPECT_EQ(PartnerKeys::sinaAuthorizeUrl(), c.used);
        EXPECT_EQ(PartnerKeys::tencentApiBase(), c.used);
        EXPECT_EQ(QVerifyWebViewController::authorizeUrl("rt").scheme(), QUrl(c.used).scheme());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) settings.setOverride(it.key(), it.value());
}

}  // namespace
