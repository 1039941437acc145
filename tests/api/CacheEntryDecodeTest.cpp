// The response cache's entry file read back: plain user information survives, and a damaged
// entry is a miss, never a crash.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include "api/LQURLCache.h"
#include "support/TestSupport.h"

namespace {

// An entry whose header and checksum fit the payload.
QByteArray framed(const QByteArray &payload) {
    QByteArray bytes = LQURLCache::encodeEntry(LQCachedURLResponse{}).left(8);
    {
        QDataStream out(&bytes, QIODevice::Append);
        out << quint64(payload.size());
    }
    bytes.append(QCryptographicHash::hash(payload, QCryptographicHash::Md5));
    return bytes + payload;
}

TEST(CacheEntryDecode, PlainUserInformationComesBack) {
    LQCachedURLResponse response;
    response.response.url = QUrl("http://127.0.0.1/msapi/deal/home_deals_v2.json");
    response.response.statusCode = 200;
    response.data = "{}";
    response.userInfo = {{"text", "a"}, {"number", 5}, {"flag", true}, {"bytes", QByteArray("b")}, {"real", 1.5}};
    const auto decoded = LQURLCache::decodeEntry(LQURLCache::encodeEntry(response));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->userInfo, response.userInfo);
    EXPECT_EQ(decoded->data, "{}");
}

TEST(CacheEntryDecode, AListClaimingBillionsOfValuesIsAMiss) {
    // Regression: the user information once read any type the bytes named, and a list that claims
    // four billion values asked for 128 GB.
    const QByteArray payload = TestSupport::readSourceFile("fuzz/urlcache_entry/corpus/crash-user-info-huge-list");
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_FALSE(LQURLCache::decodeEntry(framed(payload)));

    LQCachedURLResponse response;
    response.userInfo = {{"list", QVariantList{1, 2}}};
    EXPECT_FALSE(LQURLCache::decodeEntry(LQURLCache::encodeEntry(response)));
}

}  // namespace
