/*
 * Exercises the share sheet of the product detail screen. Each test opens a detail screen from the
 * home tab through DetailTest, then share() taps the bar's share button and one row of the sheet.
 * The test then checks what left the screen: a compose screen pushed onto the tab, a URL handed to
 * the FakePartners opener, or an alert, together with the analytics event recorded. share() checks
 * the sheet's titles, which fixes the rows: 0 WeChat, 1 Sina, 2 Tencent, 3 SMS, 4 mail, 5 cancel.
 * Expected texts are built from the sandbox's fixture records, with the sandbox origin put in by
 * expand().
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QUrlQuery>

#include "DetailTestSupport.h"
#include "support/BadAnswers.h"
#include "api/LQNetworkingImageView.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/WeChat.h"
#include "platform/Analytics.h"
#include "ui/ActionSheet.h"

namespace {

// The partners member records what a share action hands to the system: its opener keeps each URL
// in opened, and the accepts and refusedSchemes settings control its answer.
class DetailShareTest : public DetailTest {
protected:
    // True when some recorded analytics entry has name as its second space-separated word; an
    // entry of one word gives an empty value(1) and so never matches a non-empty name.
    static bool recorded(const QString &name) {
        for (const QString &entry : Analytics::current().recorded())
            if (entry.split(' ').value(1) == name) return true;
        return false;
    }
    // The shopper's finger on the bar's share button, then on a row of the sheet.
    static void share(LanQiProductDetailViewController *screen, int row) {
        // A failed ASSERT here leaves only share(); the calling test goes on to its next line.
        ASSERT_TRUE(screen->shareButton());
        tap(screen->shareButton());
        // Lets the tap's handler run, so the sheet is up before topSheet() is read.
        TestSupport::processEvents();
        ActionSheet *sheet = ActionSheet::topSheet();
        ASSERT_NE(sheet, nullptr);
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) titles << sheet->buttonTitleAtIndex(i);
        // This exact order is what ties each test's row number to a share channel.
        EXPECT_EQ(titles, QStringList({"微信", "新浪微博", "腾讯微博", "短信", "邮件", "取消"}));
        tap(sheet->buttonAtIndex(row));
        TestSupport::processEvents();
        // Whatever row was tapped, the sheet must be gone once the tap's events are processed.
        EXPECT_EQ(ActionSheet::topSheet(), nullptr);
    }
    // Fixture texts carry the {{origin}} placeholder; replacing it with the sandbox origin gives
    // the URLs the screen really shares. text is a by-value parameter, so only this copy changes.
    QString expand(QString text) const {
        return text.replace(QStringLiteral("{{origin}}"), m_server.origin());
    }
    // The compose screen on top, once pushed.
    PlaceholderViewController *compose() const {
        // If waitUntil gives up, screen holds the last failed cast, null, which is why callers
        // ASSERT on the result.
        PlaceholderViewController *screen = nullptr;
        TestSupport::waitUntil([&] {
            screen = dynamic_cast<PlaceholderViewController *>(top());
            return screen != nullptr;
        });
        return screen;
    }
    static QString queryItem(const QUrl &url, const QString &name) {
        // FullyDecoded, so percent-encoded Chinese text compares equal to the plain literal.
        return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
    }

    FakePartners partners;
};

}  // namespace

// The cancel row records "<prefix>_detail_share_quxiao", where the prefix follows the source:
// deal→deal, Luxury→luxury, media→pop, mall→mall. The detail screen stays on top.
TEST_F(DetailShareTest, CancellingReportsThePagesPrefix) {
    struct Case {
        QString id, source, event;
    };
    const Case cases[] = {{"hd1001", "deal", "deal_detail_share_quxiao"},
                          {"hd1905", "Luxury", "luxury_detail_share_quxiao"},
                          {"hp5011", "media", "pop_detail_share_quxiao"},
                          {"3001", "mall", "mall_detail_share_quxiao"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        share(screen, 5);
        EXPECT_TRUE(recorded(c.event));
        EXPECT_EQ(top(), screen);
        // Back to the root, so the next case opens its detail from the same start.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailShareTest, WeiboComposeScreensGetTheTextAndPictureOfTheRecord) {
    struct Case {
        QString id, source, price, pictureKey, fixture;
    };
    // A brand-sale item shares its deal price and picture, a mall product its own.
    const Case cases[] = {
        {"hp5011", "media", "89.00", "image", "pop/detail.hp5011.json"},
        {"3001", "mall", "99.00", "img", "mall/detail.3001.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // The expected text is assembled from the same record the sandbox serves: the case's
        // price, product_name, and product_url with its origin filled in.
        const QJsonObject record = fixtureData(c.fixture);
        const QString text =
            QStringLiteral("仅售%1元，刚在@蓝琪优选 看到这款超值的化妆品:%2,推荐你也来看看:%3")
                .arg(c.price, record.value("product_name").toString(),
                     expand(record.value("product_url").toString()));
        // The picture field differs by kind: the brand-sale record keeps it under "image", the
        // mall record under "img".
        const QString picture = expand(record.value(c.pictureKey).toString());

        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        // A picture not in memory is fetched before the compose screen opens.
        LQNetworking::ImageMemoryCache::clear();
        share(screen, 1);
        PlaceholderViewController *sina = compose();
        ASSERT_TRUE(sina);
        EXPECT_EQ(sina->className(), "SinaShareViewController");
        EXPECT_EQ(sina->values().value("mdes").toString(), text);
        EXPECT_EQ(sina->values().value("m_pageSource").toString(), c.source);
        EXPECT_EQ(sina->values().value("shareImgUrl").toString(), picture);
        // For Sina the fetched picture itself sits in jpegUrl; a null image would mean the compose
        // screen opened before the download.
        EXPECT_FALSE(sina->values().value("jpegUrl").value<QImage>().isNull());
        EXPECT_TRUE(tabs()->isTabBarHidden());
        EXPECT_TRUE(recorded(LanQiProductDetailViewController::eventPrefix(c.source) +
                             "_detail_share_sina"));

        // Pops the Sina screen, leaving the detail on top for the Tencent share.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
        share(screen, 2);
        PlaceholderViewController *tencent = compose();
        ASSERT_TRUE(tencent);
        EXPECT_EQ(tencent->className(), "TencentShareViewController");
        EXPECT_EQ(tencent->values().value("mdes").toString(), text);
        // The Tencent screen downloads the picture itself when it posts.
        EXPECT_EQ(tencent->values().value("jpegUrl").toString(), picture);
        EXPECT_TRUE(recorded(LanQiProductDetailViewController::eventPrefix(c.source) +
                             "_detail_share_qq"));
        // Two pops: the Tencent compose screen, then the detail itself, so the next case starts at
        // the root.
        tab(0)->popViewController(false);
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailShareTest, SmsHandsTheTextOverOrSaysTheDeviceCannot) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    share(screen, 3);
    // The SMS row opens exactly one sms: URL whose body query item holds the share text.
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrl sms = partners.opener->opened.first();
    EXPECT_EQ(sms.scheme(), "sms");
    EXPECT_EQ(queryItem(sms, "body"),
              QStringLiteral("仅售89.00元，刚在@蓝琪优选 看到这款超值的化妆品:水漾玻尿酸补水面膜 "
                             "10片装,推荐你也来看看:") +
                  m_server.origin() + "/m/deal/hd1001.html");
    EXPECT_TRUE(recorded("deal_detail_share_duanxin"));
    // A handed-over link raises no alert.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // An opener answering no makes the screen show the cannot-send alert.
    partners.opener->accepts = false;
    share(screen, 3);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "此设备不支持发送短信!");
    // The alert is dismissed so that the next waitForAlert cannot be satisfied by this one.
    answerAlert(0);

    // No program named for "sms:" links: the link is not even handed over.
    partners.opener->accepts = true;
    partners.opener->opened.clear();
    partners.opener->refusedSchemes = QStringList{"sms"};
    share(screen, 3);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "此设备不支持发送短信!");
    EXPECT_TRUE(partners.opener->opened.isEmpty());
}

// A product without a discount (or with one beyond ten) shares a subject without one: no lone "折".
TEST_F(DetailShareTest, TheMailSubjectOfAProductWithoutADiscountNamesNone) {
    // Each blank value from BadAnswers, plus "55", replaces data.discount in turn. Each case takes
    // its own id from ids, so values may hold at most five entries before ids.at(i) runs out.
    auto values = BadAnswers::blankValues();
    values.append(QPair<QString, QJsonValue>{"beyond ten", "55"});
    const QStringList ids = {"3001", "3002", "3003", "3004", "3005"};
    for (int i = 0; i < values.size(); ++i) {
        const auto &[what, value] = values.at(i);
        SCOPED_TRACE(what.toStdString());
        // Each product its own, so no answer comes from the cache.
        QJsonObject answer = BadAnswers::fixture("mall/detail." + ids.at(i) + ".json");
        const QString price = answer.value("data").toObject().value("sale_price").toString();
        // Only the discount changes; sale_price was read first so the expected subject uses the
        // record's own price.
        answer = BadAnswers::replaced(answer, {"data", "discount"}, value).toObject();
        // The altered answer is queued for the next mall/detail.json request, which the open below
        // makes.
        m_server.script("mall/detail.json", ScriptedReply{200, BadAnswers::compact(answer)});
        // Not waiting for a loaded page, because a refused answer never produces one.
        LanQiProductDetailViewController *screen = open(ids.at(i), "mall", "product", false);
        ASSERT_TRUE(screen);
        // Waits for either outcome: an alert for a refused answer, or the page's table for an
        // accepted one.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return !AlertView::visibleAlerts().isEmpty() || screen->detailPage()->m_tableView()->isVisible();
        }));
        // A discount beyond ten may be refused with the whole answer.
        if (AlertView::visibleAlerts().isEmpty()) {
            ASSERT_TRUE(waitLoadedPage(screen));
            partners.opener->opened.clear();
            share(screen, 4);
            ASSERT_EQ(partners.opener->opened.size(), 1);
            // Subject with the price only, for example "蓝琪超值商品 仅售99.00元", and no discount part.
            EXPECT_EQ(queryItem(partners.opener->opened.first(), "subject"), "蓝琪超值商品 仅售" + price + "元");
        } else {
            EXPECT_EQ(what, "beyond ten");
        }
        // Any alert is closed and the stack popped to the root, so the next case starts from the
        // same place.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailShareTest, MailGoesToTheComposerOrFallsBackToTheMailLink) {
    LanQiProductDetailViewController *screen = open("3001", "mall");
    ASSERT_TRUE(screen);
    const QString url = m_server.origin() + "/m/product/3001.html";
    share(screen, 4);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrl mail = partners.opener->opened.first();
    // The composer path hands over a mailto link that starts with its subject.
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).startsWith("mailto:?subject="));
    // With a discount, the subject carries it before the price: 7.7折, then 99.00元.
    EXPECT_EQ(queryItem(mail, "subject"), "蓝琪超值商品7.7折 仅售99.00元");
    EXPECT_EQ(queryItem(mail, "body"),
              "刚在@蓝琪优选 看到这款超值的化妆品:花间集玫瑰纯露 150ml,推荐你也来看看:" + url);
    EXPECT_TRUE(recorded("mall_detail_share_youjian"));

    // Without a mail program for the composer, the mail link with its short text.
    partners.opener->opened.clear();
    // With the opener answering no, the composer link is refused and the fallback link is opened
    // too. That makes two entries, because opened records refused links as well.
    partners.opener->accepts = false;
    share(screen, 4);
    ASSERT_EQ(partners.opener->opened.size(), 2);
    const QUrl link = partners.opener->opened.last();
    EXPECT_TRUE(link.toString(QUrl::FullyEncoded).startsWith("mailto:?subject="));
    EXPECT_EQ(queryItem(link, "subject"), "蓝琪分享");
    EXPECT_EQ(queryItem(link, "body"),
              "刚在蓝琪优选看到一款非常超值的化妆品，你们也来看看吧。花间集玫瑰纯露 150ml " + url);
    // Neither took it: the shopper is told, as for messages.
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "此设备不支持发送邮件!");
}

TEST_F(DetailShareTest, WeChatSendsThePageOrOffersTheInstall) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    // No WeChat client: the question, and its yes opens the client's store page.
    share(screen, 0);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "您尚未安装微信客户端， 现在去安装吗？");
    // The tag identifies the missing-client alert, whose button 1 leads to the client's page.
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(),
              LanQiProductDetailViewController::kWeChatMissingAlertTag);
    answerAlert(1);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    EXPECT_EQ(partners.opener->opened.first().toString(), "https://weixin.qq.com/");
    EXPECT_TRUE(recorded("deal_detail_share_wx"));

    partners.opener->opened.clear();
    // The overrides make WeChat count as installed with an app id; registerApp then registers with
    // that id before the share.
    Settings::current().setOverride(PartnerKeys::WeChatInstalled, "1");
    Settings::current().setOverride(PartnerKeys::WeChatAppId, "wx0123456789abcdef");
    WeChatApi::registerApp();
    // Set to 0 before sharing, so the 2 checked afterwards is what the share itself wrote.
    m_app->setM_hadurl(0);
    // The header's picture has arrived.
    const QString picture = expand(fixtureData("deal/detail.hd1001.json").value("image").toString());
    // The thumbnail is taken only from memory, so the test waits until the header picture is in
    // the cache.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return LQNetworking::ImageMemoryCache::imageForRequest(LQNetworking::imageRequest(picture))
            .has_value();
    }));
    share(screen, 0);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    // The URL handed to the opener is decoded back into the message the share built.
    const auto sent = WeChatApi::decodeRequestUrl(partners.opener->opened.first());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->message.title, "仅售89.00,这个超赞的→_→ ");
    EXPECT_EQ(sent->message.description, "水漾玻尿酸补水面膜 10片装");
    // The next URL the program receives is not taken for a payment's return.
    EXPECT_EQ(m_app->m_hadurl(), 2);
    // The picture in memory goes along as the thumbnail.
    EXPECT_FALSE(sent->message.thumbData.isEmpty());

    // A picture that is not at hand yet is not waited for: the page goes without it.
    partners.opener->opened.clear();
    // An empty cache: the share must go out at once with an empty thumbnail.
    LQNetworking::ImageMemoryCache::clear();
    share(screen, 0);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const auto bare = WeChatApi::decodeRequestUrl(partners.opener->opened.first());
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->message.thumbData.isEmpty());
}

TEST_F(DetailShareTest, TheSharePictureFileIsWrittenReadAndRemoved) {
    // The share picture's fixed path under the documents folder.
    const QString path = LanQiProductDetailViewController::GetImageFromLocal();
    EXPECT_TRUE(path.endsWith("/Documents/myFile.jpeg")) << path.toStdString();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(228, 56, 125));
    ASSERT_TRUE(LanQiProductDetailViewController::SaveImageToLocal(picture));
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    // An empty image is refused, and false comes back.
    EXPECT_FALSE(LanQiProductDetailViewController::SaveImageToLocal(QImage()));
    LanQiProductDetailViewController::deleteImage(path);
    EXPECT_FALSE(QFile::exists(path));
    LanQiProductDetailViewController::deleteImage(path);  // nothing there: nothing happens
}
