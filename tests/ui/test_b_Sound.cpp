/*
 * Tests LQAudioManagement, the shared sound manager, and the separately loaded SoundKit module.
 * playAudio loads a named file into a buffer, at most once per name, and playSound plays only what
 * is already loaded. The Sounds fixture calls cleanUp before and after each test, so buffer counts
 * start at zero. The module tests check that the multimedia library is mapped only after the first
 * sound, checked in a fresh process, and that loading a module by the same name returns the same
 * instance.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>

#include "ui/ImageExtensions.h"
#include "platform/Modules.h"
#include "ui/SoundEffects.h"
#include "ui/SoundKit.h"

namespace {

struct Sounds : ::testing::Test {
    // A reference to the singleton, shared by every test.
    LQAudioManagement &audio = LQAudioManagement::sharedManager();
    void SetUp() override { audio.cleanUp(); }
    void TearDown() override { audio.cleanUp(); }
};

TEST_F(Sounds, EachNameLoadsOnceAndPlaysOnDemand) {
    audio.playSound("addShopCarAudio");  // not loaded: nothing
    EXPECT_EQ(audio.playCount("addShopCarAudio"), 0);
    for (int i = 0; i < 3; ++i) {
        // Repeated playAudio calls do not load the file again, leaving one buffer, and each of the
        // three playSound calls is counted.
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
        // Each distinct name loads its own buffer, so the nine names give nine buffers.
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
    // A path stepping out of the bundle is refused.
    EXPECT_FALSE(SystemSound::play("../noSuchSound", "mp3"));
}

// Whether a library whose file name contains name is mapped into this process.
bool mapped(const char *name) {
    // On Linux, this file lists every file mapped into the process; the check is a plain substring
    // search over it.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Qt Multimedia and the sound server's client are mapped with the first sound, not with the
// program. Run in a fresh copy of this program, where nothing has played yet.
TEST(SoundModule, MultimediaIsMappedWithTheFirstSoundOnly) {
    // The threadsafe style starts the death-test child as a new run of the program, so nothing has
    // played in it even if earlier tests played sounds.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (mapped("libQt6Multimedia")) std::exit(1);
            LQAudioManagement::sharedManager().playAudio("addShopCarAudio", "caf");
            LQAudioManagement::sharedManager().playSound("addShopCarAudio");
            std::exit(mapped("libQt6Multimedia") ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SoundModule, TheModuleLoadsOnceAndMakesPlayersOnlyWithAnOutput) {
    auto *kit = Modules::load<SoundKit>(QStringLiteral("lanqi_sounds"));
    ASSERT_TRUE(kit);
    // A second load under the same name returns the same pointer.
    EXPECT_EQ(Modules::load<SoundKit>(QStringLiteral("lanqi_sounds")), kit);
    std::unique_ptr<SoundPlayer> player(
        kit->createPlayer(QUrl(QStringLiteral("qrc") + Bundle::resourcePath(QStringLiteral("addlike.wav")))));
    // A player is made exactly when an audio output exists, and the manager reports the same
    // answer as the module.
    EXPECT_EQ(bool(player), kit->hasAudioOutput());
    EXPECT_EQ(LQAudioManagement::sharedManager().hasAudioOutput(), kit->hasAudioOutput());
    // An unknown module name yields null.
    EXPECT_FALSE(Modules::load(QStringLiteral("lanqi_no_such_module")));
}

}  // namespace
