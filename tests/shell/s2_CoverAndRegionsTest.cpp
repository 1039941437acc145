// The launch cover, the region database copy and the province sections.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QWindow>
#include <QPixmapCache>
#include <QScreen>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/RegionDatabase.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "ui/WebView.h"

namespace {
double localTime(int hour, int minute) {
    return double(QDateTime(QDate(2026, 12, 12), QTime(hour, minute)).toSecsSinceEpoch());
}
}  // namespace

TEST(S2FrontCover, BuiltInPictureByHour) {
    const std::pair<int, const char *> cases[] = {
        {6, "bg_theBootScreen_1_1136"},  {9, "bg_theBootScreen_1_1136"},
        {10, "bg_theBootScreen_2_1136"}, {16, "bg_theBootScreen_2_1136"},
        {17, "bg_theBootScreen_3_1136"}, {23, "bg_theBootScreen_3_1136"},
        {0, "bg_theBootScreen_3_1136"},  {5, "bg_theBootScreen_3_1136"},
    };
    for (const auto &[hour, name] : cases) {
        EXPECT_EQ(LanQiFrontCoverViewController::builtInPictureName(hour), QString::fromLatin1(name))
            << hour;
        // Each hour's cover is a full two-times screen picture of the bundle.
        const QPixmap picture(Bundle::resourcePath(QString::fromLatin1(name) + QStringLiteral(".jpg")));
        EXPECT_EQ(picture.size(), QSize(640, 1136)) << name;
    }
}

TEST(S2FrontCover, TheCoverShowsThePictureOfTheVirtualHourForThreeSeconds) {
    VirtualClock &clock = TestSupport::useVirtualClock(localTime(9, 59));
    const std::pair<double, const char *> cases[] = {{localTime(9, 59), "bg_theBootScreen_1_1136"},
                                                     {localTime(10, 0), "bg_theBootScreen_2_1136"},
                                                     {localTime(16, 59), "bg_theBootScreen_2_1136"},
                                                     {localTime(17, 0), "bg_theBootScreen_3_1136"},
                                                     {localTime(5, 59), "bg_theBootScreen_3_1136"}};
    for (const auto &[when, name] : cases) {
        clock.setNow(when);
        Window window;
        QPointer<LanQiFrontCoverViewController> cover;
        int ends = 0;
        FrontCover::launch(&window, false, cover, [&] { ++ends; });
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->shownPicture(), QString::fromLatin1(name));
        // A second launch while the cover is up adds nothing.
        window.show();
        QPointer<LanQiFrontCoverViewController> first = cover;
        FrontCover::launch(&window, false, cover, [&] { ++ends; });
        EXPECT_EQ(cover, first);
        clock.advance(2.9);
        EXPECT_EQ(ends, 0);
        clock.advance(0.2);
        EXPECT_EQ(ends, 1);
        clock.advance(10);
        EXPECT_EQ(ends, 1);
    }
    // Nothing once the main loop runs.
    Window window;
    QPointer<LanQiFrontCoverViewController> none;
    FrontCover::launch(&window, true, none, [] {});
    EXPECT_FALSE(none);
}

// The frontCoverHold setting keeps the cover up past its three seconds while its file exists;
// without the file, or without the setting, three seconds it is.
TEST(S2FrontCover, AHoldFileKeepsTheCoverUpUntilItGoes) {
    VirtualClock &clock = TestSupport::useVirtualClock(localTime(12, 0));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString hold = work.filePath("cover.hold");
    {
        QFile file(hold);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Settings::current().setOverride(QStringLiteral("frontCoverHold"), hold);
    Window window;
    QPointer<LanQiFrontCoverViewController> cover;
    int ends = 0;
    FrontCover::launch(&window, false, cover, [&] { ++ends; });
    ASSERT_TRUE(cover);
    clock.advance(30);
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(QFile::remove(hold));
    clock.advance(0.15);
    EXPECT_EQ(ends, 1);
    clock.advance(10);
    EXPECT_EQ(ends, 1);

    // A setting that names no file there holds nothing.
    Window other;
    QPointer<LanQiFrontCoverViewController> second;
    int secondEnds = 0;
    FrontCover::launch(&other, false, second, [&] { ++secondEnds; });
    clock.advance(3.1);
    EXPECT_EQ(secondEnds, 1);
    Settings::current().setOverride(QStringLiteral("frontCoverHold"), QString());
}

// Not a test of its own: the launch cover in a fresh process, held up by its file, skipped in
// a normal run.
TEST(CoverEngineChild, ShowsTheCover) {
    if (!TestSupport::childCase()) GTEST_SKIP() << "runs only as the child of a test";
    WebView::setEngineWarmUpEnabled(true);
    QTemporaryDir work;
    const QString hold = work.filePath("cover.hold");
    QFile file(hold);
    const bool before = file.open(QIODevice::WriteOnly) && TestSupport::engineProcesses(1) == 0;
    file.close();
    Settings::current().setOverride(QStringLiteral("frontCoverHold"), hold);
    Window window;
    QPointer<LanQiFrontCoverViewController> cover;
    bool ended = false;
    FrontCover::launch(&window, false, cover, [&] { ended = true; });
    window.show();
    // Fingers on the cover meanwhile: nothing behind it takes them, and they hold nothing back.
    const auto touch = [&window] {
        const QPointF at(160, 300);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at.toPoint()), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at.toPoint()),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &release);
    };
    const bool started = TestSupport::waitForPage([&] {
        touch();
        return TestSupport::engineProcesses(1) > 0 && TestSupport::engineProcesses(2) > 0;
    });
    bool noPage = true;
    for (QWidget *widget : QApplication::allWidgets()) noPage = noPage && !qobject_cast<WebView *>(widget);
    const bool covered = cover && !cover->isHidden() && !ended;
    QFile::remove(hold);
    Settings::current().setOverride(QStringLiteral("frontCoverHold"), QString());
    TestSupport::answerParent(before && started && noPage && covered);
}

// The web engine's start holds the window for up to seconds: it happens behind the launch
// cover, which no touch gets through, with the engine's first renderer, before any screen whose
// links open pages is up.
TEST(CoverEngine, TheWebEngineStartsBehindTheLaunchCover) {
    EXPECT_EQ(TestSupport::runChildTest("CoverEngineChild.ShowsTheCover", QStringLiteral("cover"), qint64(1) << 32),
              std::optional<bool>(true));
}

TEST(S2FrontCover, AMissingDownloadedCoverFallsBackAndClearsTheFlag) {
    TestSupport::useVirtualClock(localTime(12, 0));
    auto &defaults = UserDefaults::standard();
    defaults.setValue("FrontCoverSave", true);
    Window window;
    QPointer<LanQiFrontCoverViewController> cover;
    FrontCover::launch(&window, false, cover, [] {});
    EXPECT_EQ(cover->shownPicture(), QStringLiteral("bg_theBootScreen_2_1136"));
    EXPECT_FALSE(defaults.boolean("FrontCoverSave"));

    AppPaths::ensureDir(LanQiFrontCoverViewController::coverFolder());
    QPixmap saved(320, 568);
    saved.fill(Qt::magenta);
    ASSERT_TRUE(saved.save(LanQiFrontCoverViewController::coverFile()));
    defaults.setValue("FrontCoverSave", true);
    QPointer<LanQiFrontCoverViewController> second;
    Window other;
    FrontCover::launch(&other, false, second, [] {});
    EXPECT_EQ(second->shownPicture(), LanQiFrontCoverViewController::coverFile());
    EXPECT_TRUE(defaults.boolean("FrontCoverSave"));
}

namespace {
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
}  // namespace

TEST(S2FrontCover, TheLaunchPictureIsPaintedAtOnceAndIsTheCoversOwnFrame) {
    TestSupport::useVirtualClock(localTime(12, 0));
    auto &defaults = UserDefaults::standard();
    AppPaths::ensureDir(LanQiFrontCoverViewController::coverFolder());
    QImage saved(320, VedUrEroVuzoziva::screenHeight(), QImage::Format_RGB32);
    saved.fill(Qt::magenta);
    for (int y = 0; y < saved.height() / 2; ++y)
        for (int x = 0; x < saved.width(); ++x) saved.setPixel(x, y, qRgb(0, 128, 0));
    const struct {
        const char *name;
        bool flag;
        const char *file;  // how the cover's file was written, if at all
        QString shown;
    } cases[] = {
        {"saved cover", true, "store", LanQiFrontCoverViewController::coverFile()},
        // An older build kept other pictures under the name as they came.
        {"saved cover in another format", true, "JPG", LanQiFrontCoverViewController::coverFile()},
        {"no saved cover", false, "store", QStringLiteral("bg_theBootScreen_2_1136")},
        {"flag without its file", true, nullptr, QStringLiteral("bg_theBootScreen_2_1136")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = LanQiFrontCoverViewController::coverFile();
        QFile::remove(file);
        const QString downloaded = AppPaths::caches() + QStringLiteral("/downloaded.png");
        if (c.file && QByteArray(c.file) == "store") {
            ASSERT_TRUE(saved.save(downloaded, "PNG") && FrontCover::store(downloaded));
        } else if (c.file) {
            ASSERT_TRUE(saved.save(file, c.file));
        }
        defaults.setValue("FrontCoverSave", c.flag);

        Window window;
        PaintCount count;
        window.installEventFilter(&count);
        QWidget *launchPicture = FrontCover::showLaunchPicture(&window);
        // Painted before the call returns, that is before the launch runs.
        EXPECT_TRUE(window.isVisible());
        EXPECT_GT(count.paints, 0);
        const QImage first = window.grab().toImage();
        // The launch picture writes nothing: the cover itself clears a flag without its file.
        EXPECT_EQ(defaults.boolean("FrontCoverSave"), c.flag);

        QPointer<LanQiFrontCoverViewController> cover;
        FrontCover::launch(&window, false, cover, [] {});
        delete launchPicture;
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->shownPicture(), c.shown);
        TestSupport::processEvents();
        EXPECT_EQ(window.grab().toImage(), first);
    }
}

// A start reads the stored cover from the pixels kept beside it, but only while the cover is the
// very file they were made from; anything else is decoded again and its pixels kept anew.
TEST(S2FrontCover, TheKeptPixelsOfTheCoverShowOnlyTheCoverTheyWereMadeFrom) {
    UserDefaults::standard().setValue("FrontCoverSave", true);
    AppPaths::ensureDir(LanQiFrontCoverViewController::coverFolder());
    const QString cover = LanQiFrontCoverViewController::coverFile();
    const QString pixels = cover + QStringLiteral(".pixels");
    const auto picture = [](QRgb top, QRgb bottom) {
        QImage image(320, VedUrEroVuzoziva::screenHeight(), QImage::Format_RGB32);
        image.fill(bottom);
        for (int y = 0; y < image.height() / 3; ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, top);
        return image;
    };
    // What a new start shows: the in-process cache of pictures does not outlive a start.
    const auto shownNow = [] {
        QPixmapCache::clear();
        return LanQiFrontCoverViewController::pictureNow().picture.toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage green = picture(qRgb(0, 128, 0), qRgb(255, 0, 255));
    const QString downloaded = AppPaths::caches() + QStringLiteral("/downloaded.png");
    ASSERT_TRUE(green.save(downloaded, "PNG") && FrontCover::store(downloaded));
    ASSERT_TRUE(QFile::exists(pixels));
    EXPECT_EQ(shownNow(), green);

    // The kept pixels are what is shown while the cover is unchanged: a mark put in them shows.
    {
        QFile file(pixels);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 4));
        file.write(QByteArray(4, char(0xff)));
    }
    QImage marked = green;
    marked.setPixel(marked.width() - 1, marked.height() - 1, qRgb(255, 255, 255));
    EXPECT_EQ(shownNow(), marked);

    // The cover rewritten in place by another picture of the same size: that picture, never the
    // old one.
    QImage blue = picture(qRgb(0, 0, 255), qRgb(255, 255, 0));
    for (int i = 0; i < 200; ++i) blue.setPixel(i, 250 + i, qRgb(i, 0, 0));
    {
        QFile file(cover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(blue.save(&file, "PNG"));
    }
    EXPECT_EQ(shownNow(), blue);
    EXPECT_EQ(shownNow(), blue) << "from the pixels kept when it was decoded";

    // Damaged or cut pixels are not read, though a mark is put in them: the cover is decoded.
    const struct {
        const char *name;
        qint64 at;  // where a byte is spoiled; -1 cuts the file short
    } damages[] = {{"marker", 0}, {"size", 8}, {"format", 20}, {"cut", -1}};
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.name);
        QFile file(pixels);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 400));
        file.write(QByteArray(400, char(0xff)));
        if (damage.at < 0) {
            ASSERT_TRUE(file.resize(file.size() - 100));
        } else {
            ASSERT_TRUE(file.seek(damage.at));
            file.write("\x7f");
        }
        file.close();
        EXPECT_EQ(shownNow(), blue);
    }

    // Taking the cover away takes its pixels too.
    FrontCover::remove();
    EXPECT_FALSE(QFile::exists(cover));
    EXPECT_FALSE(QFile::exists(pixels));
}

TEST(S2FrontCover, ADownloadedCoverIsStoredAtTheSizeItFillsAndAnyOtherFileAsItIs) {
    const QString folder = AppPaths::caches() + QStringLiteral("/downloaded");
    AppPaths::ensureDir(folder);
    const QSize fills =
        QSize(320, VedUrEroVuzoziva::screenHeight()) * QGuiApplication::primaryScreen()->devicePixelRatio();
    const struct {
        const char *name;
        QSize size, stored;
    } cases[] = {{"phone", {640, 1136}, fills},
                 {"wide", {1200, 500}, fills},
                 {"small", {200, 300}, {200, 300}},
                 {"exact", fills, fills}};
    for (const auto &c : cases) {
        // Red on the left, blue on the right: the stored picture is the same picture.
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
        const QString downloaded = folder + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(picture.save(downloaded, "PNG"));
        ASSERT_TRUE(FrontCover::store(downloaded)) << c.name;
        QImageReader reader(LanQiFrontCoverViewController::coverFile());
        EXPECT_EQ(reader.format(), QByteArray("png")) << c.name;
        const QImage stored = reader.read();
        EXPECT_EQ(stored.size(), c.stored) << c.name;
        EXPECT_EQ(stored.pixelColor(stored.width() / 4, stored.height() / 2), QColor(Qt::red)) << c.name;
        EXPECT_EQ(stored.pixelColor(stored.width() * 3 / 4, stored.height() / 2), QColor(Qt::blue)) << c.name;
    }
    // What cannot be read as a picture is kept byte for byte, as the download was.
    const QString other = folder + QStringLiteral("/other");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    ASSERT_TRUE(FrontCover::store(other));
    QFile stored(LanQiFrontCoverViewController::coverFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("no picture"));
}

TEST(S2RegionDatabase, CopiesOnceAndNeverReplacesTheStoresFile) {
    auto &defaults = UserDefaults::standard();
    const QString destination = AppPaths::documents() + "/lanqi.sqlite3";
    ASSERT_FALSE(RegionDatabase::resourceFolder().isEmpty());
    StatusUtility::buildDBDataFile();
    ASSERT_TRUE(QFile::exists(destination));
    EXPECT_TRUE(defaults.boolean("CopyAddressDataSuccess"));
    const auto provinces = RegionDatabase::query(
        destination, "SELECT mname FROM y_k___system_address_data WHERE mparentid is NULL");
    ASSERT_TRUE(provinces);
    EXPECT_EQ(provinces->size(), 31);

    // The record store's file stays as it is, with or without the flag.
    {
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("written by the store");
    }
    defaults.remove("CopyAddressDataSuccess");
    StatusUtility::buildDBDataFile();
    QFile file(destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("written by the store"));
    EXPECT_FALSE(QFile::exists(destination + ".copying"));
}

TEST(S2ProvinceSections, RealProvincesFallUnderTheirLetters) {
    const auto rows = RegionDatabase::query(RegionDatabase::resourcePath("address.sqlite"),
                                            "select * from province");
    ASSERT_TRUE(rows);
    const ProvinceSections::Sections sections = ProvinceSections::build(*rows);
    ASSERT_GE(sections.sectionTitleArray.size(), 3);
    EXPECT_EQ(sections.sectionTitleArray.mid(0, 2), (QStringList{"当前", "热门"}));
    QStringList letters = sections.sectionTitleArray.mid(2);
    QStringList sorted = letters;
    sorted.sort();
    EXPECT_EQ(letters, sorted);
    EXPECT_EQ(sections.cityArray.size(), sections.sectionTitleArray.size());
    EXPECT_TRUE(sections.cityArray[0].isEmpty());
    ASSERT_EQ(sections.cityArray[1].size(), 6);
    EXPECT_EQ(sections.cityArray[1][3].m_cityname, QStringLiteral("重庆市"));
    EXPECT_EQ(sections.cityArray[1][3].m_cityid, "500000");
    auto sectionOf = [&](const QString &name) {
        for (int s = 2; s < sections.cityArray.size(); ++s)
            for (const cityData &city : sections.cityArray[s])
                if (city.m_cityname == name)
                    return sections.sectionTitleArray[s];
        return QString();
    };
    EXPECT_EQ(sectionOf(QStringLiteral("重庆市")), "c");
    EXPECT_EQ(sectionOf(QStringLiteral("北京市")), "b");
    EXPECT_EQ(sectionOf(QStringLiteral("广东省")), "g");
    EXPECT_EQ(sectionOf(QStringLiteral("浙江省")), "z");
    EXPECT_EQ(sectionOf(QStringLiteral("上海市")), "s");
    EXPECT_EQ(sections.sectionArray.size(), rows->size());
    EXPECT_EQ(ProvinceSections::pinyinCapitals(QStringLiteral("上海")), "SHANGHAI");
}
