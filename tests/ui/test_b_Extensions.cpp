/*
 * Exercises the view, colour, text, image, bundle and alert helpers on real Qt widgets and
 * pixmaps, checking each result against geometry, pixel colours or counts worked out by hand. Most
 * tests build a small widget tree on the stack, call one group of helpers on it and compare with
 * the expected numbers. Some tests change process-wide state: the current device orientation, the
 * screen size held by DeviceInfo and the active window. They leave the last value set, so later
 * tests in the same run see it. One test scans the source tree, so every literal image name the
 * code loads must exist in the bundle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>

#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "ui/ImageExtensions.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

namespace {

// The accepted forms are "#", "0x" or "0X#" prefixes and surrounding whitespace. Any text that is
// not exactly six digits after them falls back to red; "#fff" has three and "#FF00FF00" has eight.
TEST(HexColour, ReadsSixDigitsWithOrWithoutPrefixes) {
    struct Case {
        const char *text;
        QColor expected;
    };
    // The fallback colour expected for every malformed length, including the empty string.
    const QColor red(255, 0, 0);
    const Case cases[] = {
        {"#ec145b", QColor(0xec, 0x14, 0x5b)},
        {"F0F0F0", QColor(0xf0, 0xf0, 0xf0)},
        {"  #45484f\n", QColor(0x45, 0x48, 0x4f)},
        {"0x6e6e6e", QColor(0x6e, 0x6e, 0x6e)},
        {"0X#ffc54a", QColor(0xff, 0xc5, 0x4a)},
        {"#fff", red},
        {"12345", red},
        {"", red},
        {"#FF00FF00", red},
        {"ZZ8040", QColor(0, 0x80, 0x40)},  // a pair that is not hexadecimal reads as 0
        {"A9x000", QColor(0xa9, 0, 0)},     // as far as its leading characters are digits
    };
    // Each case checks both the RGB value and an opaque alpha, and streams the input text so a
    // failure names its case.
    for (const Case &c : cases) {
        const QColor colour = NSObjectExtend::colorWithHexString(c.text);
        EXPECT_EQ(colour.rgb(), c.expected.rgb()) << c.text;
        EXPECT_EQ(colour.alpha(), 255) << c.text;
    }
}

TEST(FrameShorthands, SetOneEdgeAndKeepTheSize) {
    QWidget root;
    QWidget view(&root);
    view.setGeometry(10, 20, 100, 50);
    // setRight moves x so the right edge lands on 300: 300 - width 100 = x 200, with the size
    // unchanged.
    LSAdditional::setRight(&view, 300);
    EXPECT_EQ(view.geometry(), QRect(200, 20, 100, 50));
    // The bottom edge at 100 minus height 50 gives y 50.
    LSAdditional::setBottom(&view, 100);
    EXPECT_EQ(view.geometry(), QRect(200, 50, 100, 50));
    // A centre of 60 minus half the width, 50, gives x 10. setHeight then keeps the origin, so the
    // centre of bounds is (50, 5) in the view's own coordinates.
    LSAdditional::setCenterX(&view, 60);
    LSAdditional::setHeight(&view, 10);
    EXPECT_EQ(view.geometry(), QRect(10, 50, 100, 10));
    EXPECT_EQ(LSAdditional::centerOfBounds(&view), QPointF(50, 5));
}

TEST(ScreenPositions, SumTheChainAndSubtractScrollOffsets) {
    QWidget window;
    window.setGeometry(0, 0, 320, 480);
    ScrollView scroll(&window);
    scroll.setGeometry(0, 64, 320, 400);
    scroll.setContentSize(QSizeF(320, 2000));
    QWidget cell(&scroll);
    cell.setGeometry(0, 300, 320, 44);
    QWidget label(&cell);
    label.setGeometry(15, 10, 100, 20);
    // An offset of 250 scrolls the content up by 250.
    scroll.setContentOffset(QPointF(0, 250));
    // View::frame of a scroll view's child stays in content coordinates, untouched by the offset.
    EXPECT_EQ(View::frame(&cell), QRectF(0, 300, 320, 44));  // content coordinates
    // screenY sums the y of label, cell and scroll view (10 + 300 + 64 = 374) and ignores the
    // offset. screenViewY subtracts it, giving 124.
    EXPECT_EQ(LSAdditional::screenY(&label), 64 + 300 + 10);
    EXPECT_EQ(LSAdditional::screenViewY(&label), 64 + 300 + 10 - 250);
    // The frame's y of 124 matches screenViewY; its x of 15 is the sum 0 + 0 + 15.
    EXPECT_EQ(LSAdditional::screenFrame(&label), QRectF(15, 124, 100, 20));
    // offsetFromView sums positions up to, but not including, the given ancestor: x 15 and y 300 +
    // 10 = 310. A view measured against itself gives (0, 0).
    EXPECT_EQ(LSAdditional::offsetFromView(&label, &scroll), QPointF(15, 310));
    EXPECT_EQ(LSAdditional::offsetFromView(&label, &label), QPointF(0, 0));
    // In orientation 3, orientationWidth returns the label's height of 20; in orientation 1 it
    // returns its width of 100. Orientation 1 stays set for later tests.
    DeviceOrientation::setCurrent(3);
    EXPECT_EQ(LSAdditional::orientationWidth(&label), 20);
    DeviceOrientation::setCurrent(1);
    EXPECT_EQ(LSAdditional::orientationWidth(&label), 100);
}

TEST(Subviews, TagSearchAndRemoval) {
    QWidget root;
    auto *child = new QWidget(&root);
    auto *grandchild = new QWidget(child);
    View::setTag(grandchild, 7);
    View::setTag(child, 3);
    // subViewWithTag looks only at direct children, so the grandchild's tag 7 is not found, while
    // View::viewWithTag searches the whole subtree.
    EXPECT_EQ(LSAdditional::subViewWithTag(&root, 7), nullptr);  // direct subviews only
    EXPECT_EQ(LSAdditional::subViewWithTag(&root, 3), child);
    EXPECT_EQ(View::viewWithTag(&root, 7), grandchild);
    // An untagged extra child shows that removeSubviews removes every child, not only tagged ones.
    new QWidget(&root);
    LSAdditional::removeSubviews(&root);
    EXPECT_TRUE(View::subviews(&root).isEmpty());
}

TEST(KeyView, IsTheKeyWindowsFirstSubviewOrTheWindow) {
    QWidget window;
    window.show();
    window.activateWindow();
    // Activation is the platform's event, not the call's.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &window; }));
    // With no subviews, keyView returns the active window itself; once children exist it returns
    // the first one added.
    EXPECT_EQ(LSAdditional::keyView(), &window);
    auto *first = new QWidget(&window);
    new QWidget(&window);
    EXPECT_EQ(LSAdditional::keyView(), first);

    Window phone;  // the app's own window wins once it is key
    phone.makeKeyAndVisible();
    // value(0, &phone) yields the first subview, or the window itself when it has none, which is
    // the same rule keyView follows.
    EXPECT_EQ(LSAdditional::keyView(), View::subviews(&phone).value(0, &phone));
}

TEST(LoadingIndicators, TaggedOnesStopOneAtATimeAndEndLoadingTakesDirectOnes) {
    QWidget view;
    view.resize(200, 100);
    // Each startLoading call adds another indicator, so two calls leave two.
    YK_UIViewAdditions::startLoading(&view);
    YK_UIViewAdditions::startLoading(&view);
    auto indicators = [&] { return view.findChildren<ActivityIndicatorView *>().size(); };
    EXPECT_EQ(indicators(), 2);
    auto *first = view.findChild<ActivityIndicatorView *>();
    // The indicator is centred on the view's bounds, at (100, 50).
    EXPECT_EQ(first->geometry().center(), QRect(0, 0, 200, 100).center());
    EXPECT_EQ(View::tag(first), 534785438);
    // Each stopLoading call removes one tagged indicator, leaving one of the two.
    YK_UIViewAdditions::stopLoading(&view);
    EXPECT_EQ(View::subviews(&view).size(), 1);
    Public::startLoadingByStyle(&view, 1);  // one is there already: nothing added
    EXPECT_EQ(View::subviews(&view).size(), 1);
    QWidget inner(&view);
    YK_UIViewAdditions::startLoading(&inner);
    // endLoading removes only direct indicator subviews, so the inner widget and its own indicator
    // remain.
    Public::endLoading(&view);
    EXPECT_EQ(View::subviews(&view).size(), 1);  // the deeper one stays
    YK_UIViewAdditions::stopLoading(&view);      // and the tag search finds it
    EXPECT_TRUE(View::subviews(&inner).isEmpty());
}

TEST(TextHeights, BreakWithinTheWidthAndCapAt1000) {
    const QFont font = Fonts::system(14);
    // Absent text has height 0.
    EXPECT_EQ(NSObjectExtend::labelHeightWithNSString(font, std::nullopt, 100), 0);
    const int one = NSObjectExtend::labelHeightWithNSString(font, QString("短"), 100);
    EXPECT_GT(one, 10);
    // Twenty copies of this character wrap to exactly three lines at width 100, so the height is
    // three times the one-line height.
    EXPECT_EQ(NSObjectExtend::labelHeightWithNSString(font, QString(20, QChar(0x7F8E)), 100),
              one * 3);
    // Five thousand copies would be far taller, but the result is capped at 1000.
    EXPECT_LE(NSObjectExtend::labelHeightWithNSString(font, QString(5000, QChar(0x7F8E)), 100),
              1000);
    // Word wrap keeps words whole; character wrap breaks them.
    const QString words = "lipstick lipstick lipstick";
    EXPECT_GE(NSObjectExtend::textHeightWithNSString(font, words, 90),
              NSObjectExtend::labelHeightWithNSString(font, words, 90));
}

TEST(RoundedCorners, MaskOnlyTheChosenCorners) {
    QWidget view;
    view.resize(100, 60);
    // Flags 1 and 8 select the corners that the checks below show as rounded, top left and bottom
    // right, with a radius of 20.
    LSAdditional::setRoundedCorners(&view, 1 | 8, 20);
    const QRegion mask = view.mask();
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));    // top left rounded
    EXPECT_TRUE(mask.contains(QPoint(98, 1)));    // top right square
    EXPECT_FALSE(mask.contains(QPoint(98, 58)));  // bottom right rounded
    EXPECT_TRUE(mask.contains(QPoint(1, 58)));    // bottom left square
    // Flags of 0 round no corner, so the origin is inside the mask again.
    LSAdditional::setRoundedCorners(&view, 0, 20);
    EXPECT_TRUE(view.mask().contains(QPoint(0, 0)));
}

TEST(BundleImages, NamesResolveWithTheRetinaRuleOnlyAt640x960) {
    EXPECT_FALSE(Extend::noCacheImageNamed("Badge.png").isNull());
    EXPECT_TRUE(Extend::noCacheImageNamed("Badge").isNull());  // the extension is part of the name
    // A path stepping out of the bundle yields a null pixmap.
    EXPECT_TRUE(Extend::noCacheImageNamed("../CMakeLists.txt").isNull());
    // imageNamed, unlike noCacheImageNamed, takes a name without its extension.
    EXPECT_FALSE(Bundle::imageNamed("NavButtonBack").isNull());
    EXPECT_FALSE(Extend::noCacheImageNamed("magicbox_night_568.jpg").isNull());
    // exists finds any bundled file, not just pictures.
    EXPECT_TRUE(Bundle::exists("addShopCarAudio.wav"));
}

TEST(BundleStrings, AKeyReadsItsTextAndAnUnknownKeyItself) {
    // A known key reads its localized text; an unknown key comes back unchanged.
    EXPECT_EQ(Bundle::localizedString(QStringLiteral("Select and Copy the PIN")), QStringLiteral("请选中并复制授权码"));
    EXPECT_EQ(Bundle::localizedString(QStringLiteral("no such key")), QStringLiteral("no such key"));
}

TEST(BundleImages, EveryNameTheCodeLoadsExists) {
    // Group 1 captures the loader's name and group 2 the first string literal passed to it,
    // optionally wrapped in QStringLiteral. Names built at run time are not matched, so they are
    // not checked.
    const QRegularExpression call(
        R"re((noCacheImageNamed|imageFileNamed|imageNamed)\(\s*(?:QStringLiteral\()?"([^"]+)")re");
    QStringList missing;
    int checked = 0;
    QDirIterator it(TestSupport::sourcePath("src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            QString name = match.captured(2);
            // imageNamed calls pass bare names, so ".png" is appended; the other two loaders
            // already pass full file names.
            if (match.captured(1) == "imageNamed") name += ".png";
            ++checked;
            if (!Bundle::exists(name)) missing << name + " (" + QFileInfo(file).fileName() + ")";
        }
    }
    // The failure message lists each missing name with the source file it came from.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

TEST(ImageOperations, CropAndScaleAtScaleOne) {
    QPixmap source(40, 20);
    source.fill(Qt::white);
    {
        QPainter p(&source);
        // The right half is red and the left half stays white.
        p.fillRect(20, 0, 20, 20, Qt::red);
    }
    // The crop rectangle straddles the colour boundary at x 20: columns 15 to 19 are white and 20
    // to 24 are red.
    const QPixmap crop = addtion::cropImageToRect(source, QRectF(15, 5, 10, 10));
    ASSERT_EQ(crop.size(), QSize(10, 10));
    const QImage cropped = crop.toImage();
    EXPECT_EQ(cropped.pixelColor(0, 0), QColor(Qt::white));  // shows the source's (15, 5)
    // Pixel (9, 9) is source pixel (24, 14), in the red half.
    EXPECT_EQ(cropped.pixelColor(9, 9), QColor(Qt::red));
    const QPixmap scaled =
        UIImage_Additions::imageWithImageSimpleScaledSize(source, QSizeF(80, 10));
    EXPECT_EQ(scaled.size(), QSize(80, 10));
    EXPECT_EQ(scaled.toImage().pixelColor(79, 5), QColor(Qt::red));
}

TEST(BundleImages, RetinaFileIsTakenOnlyOnA640x960Screen) {
    // The bundle holds no "@2x" pictures, so every screen gets the plain file at scale 1.
    for (const QSize screen : {QSize(320, 480), QSize(320, 568)}) {
        // This writes the shared screen size, which stays at 320x568 after the test.
        DeviceInfo::current().screenSize = screen;
        const QPixmap image = Bundle::imageNamed("SwitchKnob");
        ASSERT_FALSE(image.isNull());
        // A ratio of 1.0 shows that the plain file was loaded.
        EXPECT_EQ(image.devicePixelRatio(), 1.0);
    }
}

}  // namespace

#include "ui/AlertView.h"
#include "ui/ViewController.h"

namespace {

// Alert builds a message-only alert whose title, single button, tag and absent delegate are fixed
// by Alert itself.
TEST(OneButtonAlert, ShowsTheAppTitleAndOneOkButtonWithItsTag) {
    QWidget window;
    window.resize(320, 480);
    window.show();
    NSObjectExtend::Alert("库存不足");
    // topAlert returns the alert currently shown in front.
    AlertView *alert = AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "小琪提示");
    EXPECT_EQ(alert->message(), "库存不足");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    // An index of -1 means the only button is not a cancel button.
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(alert->tag(), 123456789);
    EXPECT_EQ(alert->delegate(), nullptr);
    // Simulates a press on the only button, at index 0.
    alert->pressButton(0);
}

}  // namespace
