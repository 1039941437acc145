/*
 * Checks the process-wide holders the shell keeps. The data holder returns one shared instance and
 * counts one app start each time it is created. The source logic fills only the channel ids that
 * are missing from user defaults. The global holder starts with network status 2, and the picture
 * setting follows that status.
 */
#include "ShellTestSupport.h"
#include "foundation/ShellHooks.h"
#include "shell/YKSourceLogic.h"

TEST_F(ShellTest, EveryHolderCreationCountsOneStartAndKeepsTheChannel) {
    EXPECT_EQ(DataWorld::shareData().getAppStartTimes(), 1);
    EXPECT_EQ(&DataWorld::shareData(), &DataWorld::shareData());
    EXPECT_EQ(UserDefaults::standard().string("sourceid"), "AppstoreI1");
    EXPECT_EQ(UserDefaults::standard().string("subsourceid"), "AppstoreI1");

    UserDefaults::standard().setValue("sourceid", "partner_7");
    // reset drops the shared holder, so the next shareData() builds a new one. That raises the
    // start count from 1 to 2, while the stored sourceid stays in user defaults.
    DataWorld::reset();  // the next process start
    EXPECT_EQ(DataWorld::shareData().getAppStartTimes(), 2);
    EXPECT_EQ(YKSourceLogic::getSourceId(), "partner_7");
}

TEST_F(ShellTest, OnlyTheMissingChannelIdIsFilledIn) {
    struct Case {
        QVariant source, subSource;
        const char *expectedSource, *expectedSub;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), "AppstoreI1", "AppstoreI1"},
        {"partner_7", QVariant(), "partner_7", "AppstoreI1"},
        {"partner_7", "", "partner_7", "AppstoreI1"},
        {"", "sub_3", "AppstoreI1", "sub_3"},
        {"partner_7", "sub_3", "partner_7", "sub_3"},
        {42, QVariant(), "AppstoreI1", "AppstoreI1"},  // not a text
    };
    // Each case starts from cleared keys, and an invalid QVariant leaves its key absent. An empty
    // string or the number 42 is stored but still counts as missing, so reSetSourceId replaces it
    // with the default.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.expectedSource) + "/" + c.expectedSub);
        auto &defaults = UserDefaults::standard();
        defaults.remove("sourceid");
        defaults.remove("subsourceid");
        if (c.source.isValid())
            defaults.setValue("sourceid", c.source);
        if (c.subSource.isValid())
            defaults.setValue("subsourceid", c.subSource);
        YKSourceLogic::reSetSourceId();
        EXPECT_EQ(defaults.string("sourceid"), c.expectedSource);
        EXPECT_EQ(defaults.string("subsourceid"), c.expectedSub);
    }
    UserDefaults::standard().setValue("sourceid", "lanqi_test");
    EXPECT_TRUE(YKSourceLogic::isTestSourceId());
}

TEST_F(ShellTest, TheNetworkStatusStartsAsWiFiAndTheMailDomainsAreNine) {
    LQGlobal &global = LQGlobal::sharedGlobal();
    EXPECT_EQ(global.currentNetworkStatus(), 2);
    EXPECT_EQ(NetworkStatus::currentNetworkStatus(), 2);
    EXPECT_EQ(global.emailArray().size(), 9);
    for (const QString &domain : global.emailArray())
        EXPECT_TRUE(domain.startsWith('@')) << qPrintable(domain);
    // What pictures may load follows the holder.
    global.setCurrentNetworkStatus(1);
    // With picopen set to "0", pictures follow the network status: status 1 turns them off and
    // status 2 turns them on again.
    UserDefaults::standard().setValue("picopen", "0");
    EXPECT_FALSE(YKUserInfoUtility::shareData()->m_userDataInfo()->isOpenPic());
    global.setCurrentNetworkStatus(2);
    EXPECT_TRUE(YKUserInfoUtility::shareData()->m_userDataInfo()->isOpenPic());
}
