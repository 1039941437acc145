/*
 * Tests for the scanning screen and its zbar reader. Helpers draw one-dimensional barcodes and
 * build a header-only PNG, and the reader is checked directly for which codes it accepts and for
 * how starting, stopping and feeding interact. The fixture then pushes the scanner controller and
 * drives it with QR frames, scripted server answers and picture files, checking the notes, cards,
 * alerts, toasts and dialogs that follow. Tests share the fixture's scanner pointer, the sandbox
 * server's request log and the mock clock. The scan helper waits first for the surprise request
 * and then for the active view's animation to end, so each assertion sees a settled screen.
 */
#include <gtest/gtest.h>
#include <zbar.h>

#include <QFileDialog>
#include <QPainter>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "LotteryTestSupport.h"
#include "support/BadAnswers.h"
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"
#include "lottery/scanner/LQZxingViewController.h"
#include "lottery/scanner/ZbarReader.h"
#include "sandbox/shop/CodePictures.h"
#include "shell/views/iToast.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

namespace {

// Bars and spaces as widths in modules, starting with a bar, drawn black on white.
QImage drawBars(const QList<int> &widths, int module = 3, int height = 120) {
    // 30 modules of quiet zone in all, 15 on each side, since drawing starts at 15 * module.
    // Example: widths {1,1} with module 3 give 32 modules, a picture 96 pixels wide whose one bar
    // covers x 45 to 47.
    int total = 30;  // quiet zones
    for (int w : widths) total += w;
    QImage picture(total * module, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 15 * module;
    bool bar = true;
    for (int w : widths) {
        // Only bars are painted, leaving 10 white pixels above and below. Spaces stay as the white
        // fill, and bar flips after every width, so the list must alternate bar, space, bar.
        if (bar) painter.fillRect(x, 10, w * module, height - 20, Qt::black);
        x += w * module;
        bar = !bar;
    }
    return picture;
}

// A Code 39 symbol of digits between its start and stop characters.
QImage code39(const QString &digits) {
    // Each pattern has nine elements, three of them 'w'. With wide = 3 and narrow = 1, every
    // character plus its one-module gap takes 16 modules. digitValue indexes this table, so only
    // decimal digits are expected.
    static const char *patterns[] = {"nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw",
                                     "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw", "wnnwnnwnn", "nnwwnnwnn"};
    const char *star = "nwnnwnwnn";
    QList<int> widths;
    const auto add = [&widths](const char *pattern) {
        for (int k = 0; k < 9; ++k) widths << (pattern[k] == 'w' ? 3 : 1);
        widths << 1;  // the gap between characters
    };
    // For "2024": star, four digits and star make six characters, or 96 modules. Dropping the
    // trailing gap leaves 95, and drawBars adds 30 quiet modules, so the picture is 125 modules or
    // 375 pixels wide.
    add(star);
    for (QChar digit : digits) add(patterns[digit.digitValue()]);
    add(star);
    // The stop character ends on a bar; removing its gap makes the list end on a bar too.
    widths.removeLast();
    return drawBars(widths);
}

// An Interleaved 2 of 5 symbol: pairs of digits, the first in the bars, the second in the spaces.
QImage interleaved2of5(const QString &digits) {
    // Each pattern has five elements, two of them 'w'.
    static const char *patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                     "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    // Four narrow widths open the symbol, bar first.
    QList<int> widths{1, 1, 1, 1};
    // i + 1 < size stops before a lone last digit, so an odd-length string loses it. Each pair
    // adds ten widths, 2 × (2×3 + 3) = 18 modules. "12345670" gives 4 + 72 + 5 = 81 modules with
    // the closing widths.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char *bars = patterns[digits[i].digitValue()];
        const char *spaces = patterns[digits[i + 1].digitValue()];
        for (int k = 0; k < 5; ++k) widths << (bars[k] == 'w' ? 3 : 1) << (spaces[k] == 'w' ? 3 : 1);
    }
    // Closing widths: a wide bar, a narrow space and a narrow bar.
    widths << 3 << 1 << 1;
    return drawBars(widths);
}

// What zbar itself reads with its default symbologies: the drawn I2/5 is a valid symbol.
QString bareRead(const QImage &image) {
    // Qt pads each scanline to a 32-bit boundary, so rows are copied one by one, width bytes each.
    // This packs them back to back, one byte per pixel, as the Y800 format expects.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray rows;
    for (int y = 0; y < grey.height(); ++y) rows.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_t *zimage = zbar::zbar_image_create();
    zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zimage, unsigned(grey.width()), unsigned(grey.height()));
    // No cleanup handler is given, so zbar leaves the data alone. rows must outlive the zbar
    // image, which is destroyed before returning.
    zbar::zbar_image_set_data(zimage, rows.constData(), unsigned(rows.size()), nullptr);
    QString text;
    // Only the first symbol found is returned; an image with none yields an empty string.
    if (zbar::zbar_scan_image(scanner, zimage) > 0)
        text = QString::fromUtf8(zbar::zbar_symbol_get_data(zbar::zbar_image_first_symbol(zimage)));
    zbar::zbar_image_destroy(zimage);
    zbar::zbar_image_scanner_destroy(scanner);
    return text;
}

}  // namespace

// bareRead first proves the drawn I2/5 symbol is readable. Its nullopt row below therefore shows
// ZbarReader's own setup turning it away, not a faulty drawing.
TEST(ZbarReaderTest, ReadsQrAndCode39ButNotInterleaved2Of5) {
    const QImage code39Picture = code39(QStringLiteral("2024"));
    const QImage i25 = interleaved2of5(QStringLiteral("12345670"));
    ASSERT_EQ(bareRead(i25), QStringLiteral("12345670"));
    struct Case {
        QImage picture;
        std::optional<QString> read;
    };
    // A nullopt read means decodeImage reports nothing found. The second QR carries non-ASCII
    // text, to check that it comes back intact.
    const Case cases[] = {
        {ShopCodePictures::qrPicture(QStringLiteral("LQ-SCAN-NONE")), QStringLiteral("LQ-SCAN-NONE")},
        {ShopCodePictures::qrPicture(QStringLiteral("蓝琪扫码 http://shop.example/q?c=1")),
         QStringLiteral("蓝琪扫码 http://shop.example/q?c=1")},
        {code39Picture, QStringLiteral("2024")},
        {i25, std::nullopt},
        {QImage(64, 64, QImage::Format_RGB32), std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(ZbarReader::decodeImage(c.picture), c.read);
}

TEST(ZbarReaderTest, DecodesOffTheMainThreadAndHandsEachReadBackQueued) {
    ZbarReader reader;
    QStringList reads;
    QObject::connect(&reader, &ZbarReader::didRead, [&reads](const QString &text) { reads << text; });
    // A frame fed before start gives no read; the test later expects exactly one.
    reader.feed(ShopCodePictures::qrPicture(QStringLiteral("ignored")));  // not running yet
    reader.start();
    reader.feed(ShopCodePictures::qrPicture(QStringLiteral("LQ-SCAN-COUPON")));
    // waitUntil lets the event loop run, and didRead only arrives through the queue, so the read
    // is seen here rather than during feed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reads.size() == 1; }));
    EXPECT_EQ(reads.first(), QStringLiteral("LQ-SCAN-COUPON"));
    reader.stop();
    // After stop, a fed frame gives no read, even after further event processing.
    reader.feed(ShopCodePictures::qrPicture(QStringLiteral("after stop")));
    TestSupport::processEvents(50);
    EXPECT_EQ(reads.size(), 1);
}

class ScannerTest : public LotteryTest {
protected:
    void SetUp() override {
        LotteryTest::SetUp();
        // Each test starts with this scanner pushed by class name. Tests needing other start
        // conditions pop it and push their own.
        scanner = push<LQZxingViewController>(QStringLiteral("LQZxingViewController"));
        ASSERT_TRUE(scanner);
    }
    // Shows a code to the reader and waits until its answer has been handled.
    void scan(const QString &code) {
        // The count is taken before feeding, so the wait below sees the request this frame causes.
        // A code that never reaches the server fails the assert.
        const int before = int(requestsTo("magic_box/surprise.json").size());
        scanner->feedFrame(ShopCodePictures::qrPicture(code));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("magic_box/surprise.json").size() > before; }));
        // Waiting for the active view's animation to end keeps assertions from seeing views midway
        // through appearing.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !scanner->activeview()->isAnimating(); }));
        TestSupport::processEvents();
    }
    // Scanning counts only when the reader runs and the black view is shown; either alone is not
    // enough.
    bool scanning() const { return scanner->reader()->isRunning() && scanner->blackView()->isVisible(); }

    LQZxingViewController *scanner = nullptr;
};

TEST_F(ScannerTest, NotesShowTheAnswerAndATapScansAgain) {
    EXPECT_TRUE(scanning());
    struct Case {
        QString code;
        QString note;
    };
    const Case cases[] = {
        {"LQ-SCAN-NONE", LQZxingViewController::kNothingText},
        {"LQ-SCAN-FAILED", QStringLiteral("这个二维码已经失效了")},
        {"LQ-SCAN-TIMEOUT", QStringLiteral("活动已过期，下次早点来哦")},
        {"LQ-SCAN-TIMESLIMIT", QStringLiteral("今天的扫码次数已用完")},
        {"LQ-SCAN-ODD", QStringLiteral("当前网络异常，请稍后刷新!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        scan(c.code);
        const SandboxRequest sent = requestsTo("magic_box/surprise.json").last();
        // Each scan posts exactly the code and an empty key, in that order.
        EXPECT_EQ(sent.fields, (QList<QPair<QString, QString>>{{"code", c.code}, {"key", ""}}));
        // While a note shows, the reader stays stopped until the background button is tapped.
        EXPECT_FALSE(scanner->reader()->isRunning());
        EXPECT_TRUE(scanner->m_topnoteView()->isVisible());
        EXPECT_TRUE(scanner->failureImageView()->isVisible());
        EXPECT_EQ(scanner->m_topnoteLabel()->text(), c.note);
        // The note stands in the middle of its card, not at its top.
        const QList<ImageView *> pictures = scanner->m_topnoteView()->findChildren<ImageView *>();
        ASSERT_FALSE(pictures.isEmpty());
        // Vertical centres are compared against the first ImageView inside the note card.
        EXPECT_EQ(scanner->m_topnoteLabel()->geometry().center().y(), pictures.first()->geometry().center().y());
        EXPECT_FALSE(scanner->isBack());
        tap(scanner->backGroundButton());
        EXPECT_FALSE(scanner->m_topnoteView()->isVisible());
        EXPECT_TRUE(scanning());
    }
    // At least one event per scan across the five cases.
    EXPECT_GE(recordedCount(QStringLiteral("event zxing_used")), 5);
}

TEST_F(ScannerTest, ADealGoesToTheCartWithAToast) {
    scan(QStringLiteral("LQ-SCAN-DEAL"));
    // The deal selects tab index 3.
    EXPECT_EQ(tabs()->selectedIndex(), 3);
    bool toasted = false;
    // The toast is any visible Label in the window with the exact text.
    for (Label *label : m_window->findChildren<Label *>())
        toasted = toasted || (label->isVisible() && label->text() == QStringLiteral("扫码成功，获得免费面膜一片！"));
    EXPECT_TRUE(toasted);
    EXPECT_EQ(scanner->isGetPrize(), 1);
}

TEST_F(ScannerTest, APrizeShowsTheScanCardWhoseCloseScansAgain) {
    scan(QStringLiteral("LQ-SCAN-SPECIAL"));
    LanQiMagicBoxBasicView *card = scanner->m_baseView();
    ASSERT_TRUE(card);
    // The scanned prize yields a card of kind 3 that is not a magic box, with a
    // product-introduction button.
    EXPECT_FALSE(card->isMagicBox());
    EXPECT_EQ(card->m_card(), 3);
    EXPECT_TRUE(card->baseView()->isVisible());
    EXPECT_TRUE(card->cardButton(QStringLiteral("商品介绍")));
    EXPECT_FALSE(scanning());
    // Closing asks first: one alert with kCloseWarning appears, and button 1 confirms the close.
    tap(card->closeButton());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), LanQiMagicBoxBasicView::kCloseWarning);
    AlertView::visibleAlerts().first()->pressButton(1);
    TestSupport::processEvents();
    EXPECT_FALSE(card->baseView()->isVisible());
    EXPECT_TRUE(scanning());

    // The prize list of the title bar restarts scanning on return; leaving from the card keeps it.
    scan(QStringLiteral("LQ-SCAN-COUPON"));
    EXPECT_TRUE(scanner->m_baseView()->baseView()->isVisible());
    // The title bar's right view opens the prize list.
    tap(scanner->navigationItem()->rightBarView());
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQiMyPrizeListViewController");
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    // Returning from the list opened by the title bar hides the card and restarts scanning.
    EXPECT_FALSE(scanner->m_baseView()->baseView()->isVisible());
    EXPECT_TRUE(scanning());

    scan(QStringLiteral("LQ-SCAN-COUPON"));
    // Opening the same list from the card's own button has a different result on return: the card
    // stays up and scanning stays off.
    tap(scanner->m_baseView()->cardButton(QStringLiteral("查看")));
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQiMyPrizeListViewController");
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_TRUE(scanner->m_baseView()->baseView()->isVisible());
    EXPECT_FALSE(scanning());
}

TEST_F(ScannerTest, ARefusedScanShowsItsMessageAndDismissingScansAgain) {
    // A refusing reply carrying this message. The controller shows it in an alert tagged
    // kErrorAlertTag.
    answer("magic_box/surprise.json", QJsonValue::Null, "0", {}, QStringLiteral("二维码无效"));
    scanner->feedFrame(ShopCodePictures::qrPicture(QStringLiteral("LQ-SCAN-NONE")));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->tag(), LQZxingViewController::kErrorAlertTag);
    EXPECT_EQ(alert->message(), QStringLiteral("二维码无效"));
    EXPECT_FALSE(scanning());
    // Button 0 dismisses the alert and resumes scanning.
    alert->pressButton(0);
    TestSupport::processEvents();
    EXPECT_TRUE(scanning());
}

// A scanned prize whose card would show a price or an expiry no answer can mean is refused as a
// draw's is: the shared message, no card, and dismissing it scans again.
TEST_F(ScannerTest, AnImpossiblePrizeEndsInWordsWithoutACard) {
    // The coupon variant starts from the stock fixture with data.type swapped to promo_card; the
    // expiry case uses this card type.
    const QJsonObject coupon =
        BadAnswers::replaced(BadAnswers::fixture("magic_box/surprise.json"), {"data", "type"}, "promo_card").toObject();
    // Each body is wrong in one field: a price with twelve decimals, or an expire_time of -13.
    const QList<QPair<QString, QByteArray>> answers = {
        {"price 12 decimals", BadAnswers::with("magic_box/surprise.json", "data/mall_price", "19.123456789012")},
        {"expiry before 1970", BadAnswers::compact(BadAnswers::replaced(coupon, {"data", "expire_time"}, "-13"))}};
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        // Scripts are cleared each round so only this round's body answers.
        m_server.clearScripts();
        m_server.script("magic_box/surprise.json", ScriptedReply{200, body});
        scanner->feedFrame(ShopCodePictures::qrPicture(QStringLiteral("LQ-SCAN-PRODUCT")));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        AlertView *alert = AlertView::visibleAlerts().first();
        EXPECT_EQ(alert->tag(), LQZxingViewController::kErrorAlertTag);
        // The refusal uses the stored text for NotJSONObject, the same words a malformed answer
        // gets.
        EXPECT_EQ(alert->message(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
        // Either no card was made, or the card is hidden.
        EXPECT_FALSE(scanner->m_baseView() && scanner->m_baseView()->baseView()->isVisible());
        alert->pressButton(0);
        TestSupport::processEvents();
        EXPECT_TRUE(scanning());
    }
}

TEST_F(ScannerTest, WithoutACameraAnOpenedPictureFeedsTheReader) {
    if (scanner->hasCamera()) GTEST_SKIP() << "this machine has a camera";
    ASSERT_TRUE(scanner->openImageButton());
    EXPECT_TRUE(scanner->openImageButton()->isVisible());
    QTemporaryDir folder;
    // writeAll puts the sample code pictures, including scan-nothing.png, into the temporary
    // folder.
    ASSERT_TRUE(ShopCodePictures::writeAll(folder.path()));
    // A readable picture returns true. Its code then takes the same path as a camera frame and
    // ends in the nothing note.
    ASSERT_TRUE(scanner->openImageFile(folder.filePath(QStringLiteral("scan-nothing.png"))));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return scanner->m_topnoteView()->isVisible(); }));
    EXPECT_EQ(scanner->m_topnoteLabel()->text(), LQZxingViewController::kNothingText);
    // A missing file returns false.
    EXPECT_FALSE(scanner->openImageFile(folder.filePath(QStringLiteral("missing.png"))));
}

// The picture chooser speaks the shop's language, fits the phone-sized window and opens where
// pictures are kept.
TEST_F(ScannerTest, TheOpenPictureDialogFitsTheWindowInTheShopsLanguage) {
    if (scanner->hasCamera()) GTEST_SKIP() << "this machine has a camera";
    ASSERT_TRUE(scanner->openImageButton());
    tap(scanner->openImageButton());
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The dialog is looked up by object name under the scanner's window. It may appear after
        // the tap returns, hence the wait.
        dialog = scanner->window()->findChild<QFileDialog *>(QStringLiteral("openImageDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打开图片"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("打开"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("取消"));
    EXPECT_LE(dialog->width(), scanner->window()->width());
    EXPECT_LE(dialog->height(), scanner->window()->height());
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The expected folder is the pictures location, or home when that is empty or absent.
    if (pictures.isEmpty() || !QDir(pictures).exists()) pictures = QDir::homePath();
    // canonicalPath resolves links on both sides so equal folders compare equal.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());
    // Rejecting closes the dialog so it does not outlive the test.
    dialog->reject();
}

// An expired login met while buying leaves the card with no loading indicator over it, so the
// buy button answers again once the shopper has logged in.
TEST_F(ScannerTest, AnExpiredLoginWhileBuyingLeavesNoLoadingIndicator) {
    scan(QStringLiteral("LQ-SCAN-SPECIAL"));
    ASSERT_EQ(scanner->m_baseView()->m_card(), 3);
    Button *buy = scanner->m_baseView()->buyButton();
    ASSERT_TRUE(buy);
    // A scripted failing reply for account_info whose body carries the expired-login message.
    m_server.script("account/account_info.json",
                    ScriptedReply{200, QByteArray(R"({"result":"0","error":"506","message":"登录已过期，请重新登录","data":{}})"), 0, {}, false, 1});
    tap(buy);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), BaseViewController::kReLoginAlertTag);
    // No loading indicator may stay retained once the relogin alert is up.
    EXPECT_EQ(scanner->g_loadingViewRetainCount(), 0);
}

namespace {

// True when any visible Label under window shows exactly text.
bool scannerToastShown(QWidget *window, const QString &text) {
    for (Label *label : window->findChildren<Label *>())
        if (label->isVisible() && label->text() == text) return true;
    return false;
}

// Bitwise CRC, least significant bit first, starting from all ones and complemented at the end.
quint32 pngCrc(const QByteArray &bytes) {
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant
        // is XORed in only after shifting out a 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header announces width × height pixels, with no picture data after it.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // The chunk holds its type followed by 13 data bytes: width and height big-endian, then five
    // fixed bytes.
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height})
        for (int shift : {24, 16, 8, 0}) ihdr.append(char((v >> shift) & 0xff));
    ihdr.append(QByteArray::fromHex("0802000000"));
    // The fixed prefix goes ahead of the chunk. The CRC covers the type and data only, as PNG
    // requires, and is appended big-endian. Nothing follows, so the file has a header and no
    // pixels.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d") + ihdr;
    const quint32 crc = pngCrc(ihdr);
    for (int shift : {24, 16, 8, 0}) png.append(char((crc >> shift) & 0xff));
    return png;
}

}  // namespace

// A picture that cannot be read says so and scanning goes on as before.
TEST_F(ScannerTest, AnUnreadablePictureSaysSoAndScanningGoesOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(ShopCodePictures::writeAll(folder.path()));
    QFile whole(folder.filePath(QStringLiteral("scan-nothing.png")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The truncated case below keeps the first half of this real picture.
    const QByteArray picture = whole.readAll();
    struct Case {
        const char *name;
        QByteArray bytes;  // none: the file is missing
        bool write;
    };
    // 20000 × 20000 announces 400,000,000 pixels with no data behind them.
    const Case cases[] = {
        {"truncated", picture.left(picture.size() / 2), true},
        {"not a picture", QByteArrayLiteral("just some words, not a picture"), true},
        {"empty", QByteArray(), true},
        {"missing", QByteArray(), false},
        {"too many pixels", pngHeaderOnly(20000, 20000), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // File names come from case names with spaces turned to dashes, so "not a picture" becomes
        // not-a-picture.png. The missing case is never written.
        const QString path = folder.filePath(QString::fromLatin1(c.name).replace(' ', '-') + QStringLiteral(".png"));
        if (c.write) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Earlier toasts are deleted so the check below sees only this case's.
        for (iToast *toast : m_window.get()->findChildren<iToast *>()) delete toast;
        // cacheKey changes when the shown image is replaced, so an equal key means the failed open
        // left the picture alone.
        const qint64 shownBefore = scanner->readview()->image().cacheKey();
        EXPECT_FALSE(scanner->openImageFile(path));
        EXPECT_TRUE(scannerToastShown(m_window.get(), LQZxingViewController::kUnreadablePictureText));
        EXPECT_EQ(scanner->readview()->image().cacheKey(), shownBefore);
        EXPECT_TRUE(scanning());
        EXPECT_FALSE(scanner->m_topnoteView()->isVisible());
    }
    TestSupport::processEvents(50);
    // No case may reach the server.
    EXPECT_TRUE(requestsTo("magic_box/surprise.json").isEmpty());
}

// A listed camera that gives no frames (busy, refused, unsupported) offers the picture road
// after a few seconds, as a missing camera does at once.
TEST_F(ScannerTest, ACameraThatGivesNoFramesOffersThePictureRoad) {
    // The fixture's scanner is popped so a new one can be built under a faked camera count.
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    // cameraCount reports one camera only while the new scanner is built. It is then restored to
    // listedCameras so the override reaches no later code.
    LQZxingViewController::cameraCount() = [] { return 1; };
    scanner = push<LQZxingViewController>(QStringLiteral("LQZxingViewController"));
    LQZxingViewController::cameraCount() = &LQZxingViewController::listedCameras;
    ASSERT_TRUE(scanner);
    ASSERT_TRUE(scanner->hasCamera());
    ASSERT_TRUE(scanner->openImageButton());
    // The mock clock moves half a second past the frame wait. With no frame ever arriving, the
    // controller gives up on the camera.
    m_clock->advance(LQZxingViewController::kFrameWaitSeconds + 0.5);
    TestSupport::processEvents();
    EXPECT_TRUE(scanner->cameraFailed());
    EXPECT_TRUE(scanner->openImageButton()->isVisible());
    // Here the toast is searched within the scanner widget itself.
    EXPECT_TRUE(scannerToastShown(scanner, LQZxingViewController::kNoCameraText));
    QTemporaryDir folder;
    ASSERT_TRUE(ShopCodePictures::writeAll(folder.path()));
    ASSERT_TRUE(scanner->openImageFile(folder.filePath(QStringLiteral("scan-nothing.png"))));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return scanner->m_topnoteView()->isVisible(); }));
    EXPECT_EQ(scanner->m_topnoteLabel()->text(), LQZxingViewController::kNothingText);
}

// A closed card leaves nothing over the screen: the "open image" button answers over its whole
// height.
TEST_F(ScannerTest, AfterAClosedCardTheOpenImageButtonAnswersEverywhere) {
    if (scanner->hasCamera()) GTEST_SKIP() << "this machine has a camera";
    scan(QStringLiteral("LQ-SCAN-COUPON"));
    ASSERT_TRUE(scanner->m_baseView()->baseView()->isVisible());
    // The QPointer becomes null if the card is deleted, so the checks below cover both a deleted
    // card and a hidden one.
    QPointer<LanQiMagicBoxBasicView> card = scanner->m_baseView();
    tap(card->closeButton());
    TestSupport::processEvents();
    ASSERT_TRUE(scanning());
    // The closed card's view, which spans most of the screen, goes with its card: no point of
    // the scanner is its any more.
    EXPECT_TRUE(!card || !card->isVisible());
    QStringList covered;
    // Probes a grid every 16 pixels from (2, 2) and records each point whose topmost widget is the
    // card or one of its children.
    for (int y = 2; y < scanner->height(); y += 16)
        for (int x = 2; x < scanner->width(); x += 16) {
            QWidget *hit = m_window.get()->childAt(scanner->mapTo(m_window.get(), QPoint(x, y)));
            if (card && hit && (hit == card || card->isAncestorOf(hit))) covered << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    EXPECT_TRUE(covered.isEmpty()) << covered.size() << " points, first " << covered.value(0).toStdString();
    Button *open = scanner->openImageButton();
    ASSERT_TRUE(open->isVisible());
    // Checks the top edge at y 2, the centre and the bottom at height - 3.
    for (const QPoint point : {QPoint(open->width() / 2, 2), open->rect().center(), QPoint(open->width() / 2, open->height() - 3)}) {
        const QPoint inWindow = open->mapTo(m_window.get(), point);
        QWidget *hit = m_window.get()->childAt(inWindow);
        EXPECT_TRUE(hit == open || open->isAncestorOf(hit)) << point.y() << " " << (hit ? hit->metaObject()->className() : "none");
    }
    // Tapping at the top edge must open a file dialog.
    Finger(open).tap(QPoint(open->width() / 2, 2));
    QFileDialog *dialog = nullptr;
    // Any QFileDialog under the window counts.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (dialog = m_window.get()->findChild<QFileDialog *>()) != nullptr; }));
    dialog->reject();
}
