/*
 * Checks ShareComposer in two ways. composeLink must turn a scheme and an ordered list of name and
 * value pairs into a mailto or sms link whose query decodes back to exactly those pairs. send must
 * hand that link to the opener installed through PartnerServicesScope, and only when the opener
 * takes the link's scheme and also agrees to open it.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "partners/PartnerFakes.h"
#include "partners/PartnerServices.h"
#include "views/share/ShareComposer.h"

namespace {

// Texts that would end a field, start another or end the query if they went in as they are:
// each comes back whole as its own field.
TEST(ComposerLinkTest, EveryValueComesBackWholeAsItsOwnField) {
    const QList<QString> values{QStringLiteral("仅售89元 水漾玻尿酸补水面膜"),
                                QStringLiteral("a&cc=spy@example.com"),
                                QStringLiteral("x=y"),
                                QStringLiteral("见 #详情# 100%"),
                                QStringLiteral("第一行\n第二行\r\nBcc: spy@example.com"),
                                QStringLiteral("1+1 ?是 😀")};
    // Both schemes run every value, so a value that breaks the query under only one scheme still
    // fails, under its own trace.
    for (const char *scheme : {"mailto", "sms"}) {
        for (const QString &value : values) {
            SCOPED_TRACE(std::string(scheme) + ": " + value.toStdString());
            const QUrl link = ShareComposer::composeLink(QString::fromLatin1(scheme),
                                                         {{"subject", QStringLiteral("蓝琪分享")}, {"body", value}});
            ASSERT_TRUE(link.isValid());
            EXPECT_EQ(link.scheme(), QString::fromLatin1(scheme));
            const QUrlQuery query(link);
            const auto items = query.queryItems(QUrl::FullyDecoded);
            // Exactly two items must come back. An unescaped & or = in the body would add an item
            // or split a pair; the second value, for example, would otherwise turn into a third
            // item named cc.
            ASSERT_EQ(items.size(), 2);
            EXPECT_EQ(items.at(0), (QPair<QString, QString>{"subject", QStringLiteral("蓝琪分享")}));
            EXPECT_EQ(items.at(1), (QPair<QString, QString>{"body", value}));
            // The raw line breaks in the fifth value must go out percent-encoded, so no
            // header-like line can begin inside the link.
            EXPECT_FALSE(link.toString(QUrl::FullyEncoded).contains(QLatin1Char('\n')));
        }
    }
}

TEST(ComposerLinkTest, ALinkIsHandedOverOnlyWhereAProgramTakesItsScheme) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    PartnerServicesScope scope(PartnerServices{opener, std::make_shared<FakePartnerTransport>()});
    EXPECT_TRUE(ShareComposer::send("sms", {{"body", QStringLiteral("好物推荐")}}));
    ASSERT_EQ(opener->opened.size(), 1);
    // The expected text is built with QUrl::toPercentEncoding, so the body's UTF-8 bytes must be
    // percent-encoded and appear after an empty path.
    EXPECT_EQ(opener->opened.first().toString(QUrl::FullyEncoded),
              "sms:?body=" + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("好物推荐"))));

    // Once the opener refuses mailto, canSend reports false and send opens nothing, so the opened
    // count stays at the 1 left by the sms call.
    opener->refusedSchemes << "mailto";
    EXPECT_FALSE(ShareComposer::canSend("mailto"));
    EXPECT_FALSE(ShareComposer::send("mailto", {{"body", "x"}}));
    EXPECT_EQ(opener->opened.size(), 1);

    // A scheme the opener takes still fails when the opener itself declines to open the link.
    opener->accepts = false;
    EXPECT_FALSE(ShareComposer::send("sms", {{"body", "x"}}));
}

}  // namespace
