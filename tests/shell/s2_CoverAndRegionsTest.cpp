// The launch cover, the region database copy and the province sections.
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include "ShellTestSupport.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/RegionDatabase.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"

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
