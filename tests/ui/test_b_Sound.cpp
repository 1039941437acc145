#include <gtest/gtest.h>

#include "ui/ImageExtensions.h"
#include "ui/SoundEffects.h"

namespace {

struct Sounds : ::testing::Test {
    LQAudioManagement &audio = LQAudioManagement::sharedManager();
    void SetUp() override { audio.cleanUp(); }
    void TearDown() override { audio.cleanUp(); }
};

TEST_F(Sounds, EachNameLoadsOnceAndPlaysOnDemand) {
    audio.playSound("addShopCarAudio");  // not loaded: nothing
    EXPECT_EQ(audio.playCount("addShopCarAudio"), 0);
    for (int i = 0; i < 3; ++i) {
        audio.playAudio("addShopCarAudio", "caf");
        audio.playSound("addShopCarAudio");
    }
    EXPECT_TRUE(audio.isLoaded("addShopCarAudio"));
    EXPECT_EQ(audio.bufferCount(), 1);
    EXPECT_EQ(audio.playCount("addShopCarAudio"), 3);
    audio.stopSound("addShopCarAudio");
    audio.stopSound("unknown");
}

TEST_F(Sounds, EverySoundTheScreensNameIsInTheBundle) {
    for (const char *name :
         {"addShopCarAudio", "orderPay", "addmylike", "cancellike", "loginRegistAudio", "addlike",
          "shake_phone", "shake_good", "shake_nogood"}) {
        audio.playAudio(name, "caf");
        EXPECT_TRUE(audio.isLoaded(name)) << name;
    }
    EXPECT_EQ(audio.bufferCount(), 9);
    EXPECT_TRUE(SystemSound::play("shake_good", "mp3"));
}

TEST_F(Sounds, AMissingFileLeavesTheNameUnloadedAndSilent) {
    audio.playAudio("noSuchSound", "caf");
    audio.playSound("noSuchSound");
    EXPECT_FALSE(audio.isLoaded("noSuchSound"));
    EXPECT_EQ(audio.bufferCount(), 0);
    EXPECT_FALSE(SystemSound::play("../noSuchSound", "mp3"));
}

}  // namespace
