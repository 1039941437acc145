/*
 * Tests for the DES helper. TripleDES turns text into Base64 when encrypting and Base64 back into
 * text when decrypting. These cases pin down its output sizes, its agreement with a reference
 * block, its codebook behaviour, how each failure fills an Error, where the application key comes
 * from, and the URL encoding helpers. Each test gets its own object from DefalutDES and uses the
 * fixed key below.
 */
#include <gtest/gtest.h>

#include "foundation/DESOBJ.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

namespace {
const QString key = "k3y!abcd";
}

// Text is encrypted as UTF-8 in 8-byte blocks, and padding always adds at least one byte.
// "1234567" (7 bytes) pads to 8, whose Base64 is 12 characters. "12345678" grows to 16 bytes,
// which is 24 characters. "口红" is 6 UTF-8 bytes, so it also gives 12.
TEST(DES, OutputSizesFollowTheBlockRule) {
    const auto des = DESOBJ::DefalutDES();
    const struct {
        QString text;
        int base64Length;
    } cases[] = {{"", 12}, {"1234567", 12}, {"12345678", 24}, {"123456789", 24}, {"口红", 12},
                 {"兰琪口红", 24}};
    for (const auto &c : cases) {
        const auto out = des->TripleDES(c.text, DESOBJ::Encrypt, key);
        ASSERT_TRUE(out.has_value()) << c.text.toStdString();
        EXPECT_EQ(out->size(), c.base64Length) << c.text.toStdString();
        // Whatever the length, the decoded cipher text must fill whole 8-byte blocks.
        EXPECT_EQ(QByteArray::fromBase64(out->toLatin1()).size() % 8, 0);
    }
}

TEST(DES, RoundTripsAsciiAndChinese) {
    const auto des = DESOBJ::DefalutDES();
    for (const QString text : {"", "user@example.com", "p@ss w0rd", "兰琪用户", "混合mixed文本1"}) {
        const auto cipher = des->TripleDES(text, DESOBJ::Encrypt, key);
        ASSERT_TRUE(cipher);
        // The decrypted text is compared as an optional, so a failed decryption can never pass as
        // an empty string.
        EXPECT_EQ(des->TripleDES(*cipher, DESOBJ::Decrypt, key), std::optional<QString>(text));
    }
}

TEST(DES, MatchesTheStandardCipher) {
    // Expected block from `openssl enc -des-ecb -nopad` with the same key bytes.
    const auto out = DESOBJ::DefalutDES()->TripleDES("Now is t", DESOBJ::Encrypt, key);
    ASSERT_TRUE(out);
    // "Now is t" fills one block exactly, so padding adds a second block; only the first 8 bytes
    // are compared with the reference.
    EXPECT_EQ(QByteArray::fromBase64(out->toLatin1()).left(8).toHex(), "c7143fea433bc426");
}

TEST(DES, CodebookModeRepeatsEqualBlocks) {
    const auto des = DESOBJ::DefalutDES();
    const auto out = des->TripleDES("abcdefghabcdefgh", DESOBJ::Encrypt, key);
    ASSERT_TRUE(out);
    const QByteArray bytes = QByteArray::fromBase64(out->toLatin1());
    EXPECT_EQ(bytes.mid(0, 8), bytes.mid(8, 8));
    // Encrypting the same text twice gives the same output, so no random start value is mixed in.
    EXPECT_EQ(des->TripleDES("abcdefghabcdefgh", DESOBJ::Encrypt, key), out);
    // Only the first 8 bytes of the key count.
    EXPECT_EQ(des->TripleDES("abcdefghabcdefgh", DESOBJ::Encrypt, key + "tail"), out);
}

TEST(DES, FailuresAreNeverText) {
    const auto des = DESOBJ::DefalutDES();
    const auto good = des->TripleDES("secret", DESOBJ::Encrypt, key);
    ASSERT_TRUE(good);
    const struct {
        QString text;
        unsigned operation;
        QString key;
    } cases[] = {
        {"secret", DESOBJ::Encrypt, "short"},
        {"secret", 2, key},
        {"not base64 !!", DESOBJ::Decrypt, key},
        {"QUJD", DESOBJ::Decrypt, key},                       // 3 bytes: not whole blocks
        {*good, DESOBJ::Decrypt, "otherkey"},                 // padding check fails
    };
    for (const auto &c : cases) {
        Error error;
        EXPECT_FALSE(des->TripleDES(c.text, c.operation, c.key, &error).has_value())
            << c.text.toStdString();
        EXPECT_EQ(error.domain, DESOBJ::ErrorDomain);
        // The Error starts default-built, so a nonzero code shows that each failing call filled it
        // in rather than only returning nothing.
        EXPECT_NE(error.code, 0);
    }
}

TEST(DES, ApplicationKeyIsASettingWithNothingBuiltIn) {
    // The test harness hands every test its generated demo key.
    EXPECT_EQ(DESOBJ::applicationKey(), TestSupport::demoDesKey());
    EXPECT_TRUE(DESOBJ::hasApplicationKey());
    Settings::current().setOverride(Settings::DesKey, "deploy01");
    EXPECT_EQ(DESOBJ::applicationKey(), "deploy01");
    Settings::current().setOverride(Settings::DesKey, "short");
    // "short" has 5 characters, fewer than the 8 key bytes the cipher uses, so a key is set but is
    // not usable.
    EXPECT_FALSE(DESOBJ::hasApplicationKey());
    // Settings that name no key: no key at all, never a default.
    Environment::current().settings = std::make_shared<Settings>(AppPaths::preferences() + "/settings.plist");
    EXPECT_TRUE(DESOBJ::applicationKey().isEmpty());
    EXPECT_FALSE(DESOBJ::hasApplicationKey());
}

TEST(DES, UrlEncoding) {
    EXPECT_EQ(NSStringDESOBJ::urlEncodedString("a b/c"), "a%20b%2Fc");
    // Of the punctuation here only '-', '.' and '_' pass through; '~' is percent-encoded like '/'
    // and the space.
    EXPECT_EQ(NSStringDESOBJ::urlEncodedString("a-b.c_d~e"), "a-b.c_d%7Ee");
    EXPECT_EQ(NSStringDESOBJ::urlEncodedString("口"), "%E5%8F%A3");
    EXPECT_EQ(NSStringDESOBJ::urlDecodedString("a%20b%2Fc"), std::optional<QString>("a b/c"));
    // Escapes that decode to invalid UTF-8 give no text at all rather than replacement characters.
    EXPECT_FALSE(NSStringDESOBJ::urlDecodedString("%FF%FE").has_value());
}
