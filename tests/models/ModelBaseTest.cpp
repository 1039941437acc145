// The getter kinds every model is built from, over one small model of each kind.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_HomeAdData.h"
#include "models/LQ_HomePageData.h"
#include "models/LQ_LotteryStatusData.h"
#include "models/LQ_OrderItemProductData.h"

using ModelTest::json;

namespace {

// One parameter row: a JSON text to parse and the text the getter must answer for it.
struct TextCase {
    const char *answer;
    const char *expected;
};

class TextKind : public testing::TestWithParam<TextCase> {};

// receiver_name stands for any text getter: it answers "" rather than a null QString, even for
// null or a missing key.
TEST_P(TextKind, AnswersTheValueAsText) {
    const LQ_AddressItemData address(json(GetParam().answer));
    EXPECT_EQ(address.receiver_name(), QString::fromUtf8(GetParam().expected));
    EXPECT_FALSE(address.receiver_name().isNull());
}

// Numbers read as their text (0 as "0", 12.5 as "12.5"), booleans as "0" or "1", and null or an
// absent key as "".
INSTANTIATE_TEST_SUITE_P(Values, TextKind,
                         testing::Values(TextCase{R"({"receiver_name": "王小琪"})", "王小琪"},
                                         TextCase{R"({"receiver_name": "0"})", "0"},
                                         TextCase{R"({"receiver_name": 0})", "0"},
                                         TextCase{R"({"receiver_name": 3})", "3"},
                                         TextCase{R"({"receiver_name": 12.5})", "12.5"},
                                         TextCase{R"({"receiver_name": false})", "0"},
                                         TextCase{R"({"receiver_name": true})", "1"},
                                         TextCase{R"({"receiver_name": null})", ""},
                                         TextCase{R"({})", ""}));

// Any data that is not a JSON object gives an empty dictionary, and each getter kind then answers
// its empty value.
TEST(ModelBase, NonObjectAnswersGiveEmptyModels) {
    for (const QJsonValue &value : {QJsonValue(), QJsonValue(QJsonValue::Null), json("[1, 2]"),
                                    QJsonValue("text"), QJsonValue(7)}) {
        const LQ_HomePageData page(value);
        EXPECT_TRUE(page.m_Dictionary().isEmpty());
        EXPECT_EQ(page.server_current_time(), "");
        EXPECT_TRUE(page.rows().isEmpty());
        EXPECT_TRUE(page.ads().m_Dictionary().isEmpty());
        EXPECT_TRUE(page.ads().top().isEmpty());
        const LQ_LotteryStatusData stage(value);
        EXPECT_FALSE(stage.address().has_value());
    }
}

TEST(ModelBase, RawKeepsAbsentAndNullApart) {
    const LQ_ResBaseData envelope(json(R"({"data": null})"));
    EXPECT_TRUE(envelope.data().isUndefined());  // the envelope's data reads null as none

    // Raw getters keep an explicit null apart from an absent key, which reads as undefined.
    const LQ_HomeDealItemData nulls(json(R"({"function_ids": null})"));
    EXPECT_TRUE(nulls.function_ids().isNull());
    EXPECT_TRUE(LQ_HomeDealItemData(json("{}")).function_ids().isUndefined());
    EXPECT_EQ(LQ_HomeDealItemData(json(R"({"function_ids": ["1", "3"]})")).function_ids(),
              json(R"(["1", "3"])"));
}

// A list getter answers one model per array element, in order, with non-objects as empty models.
// An empty array, an object or an absent key all give an empty list.
TEST(ModelBase, ListKindWrapsEachElementInOrder) {
    const LQ_HomeAdData ads(json(R"({"top": [{"content": "a"}, 5, {"content": "c"}],
                                     "banner": [], "bottom": {"content": "x"}})"));
    const QList<LQ_HomeAdItemData> top = ads.top();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0].content(), "a");
    EXPECT_TRUE(top[1].m_Dictionary().isEmpty());  // a non-object element is an empty model
    EXPECT_EQ(top[2].content(), "c");
    EXPECT_TRUE(ads.banner().isEmpty());
    EXPECT_TRUE(ads.bottom().isEmpty());
    EXPECT_TRUE(ads.focus_image().isEmpty());
}

// An object getter answers an empty model when the value is an array. An optional getter answers a
// value only when the value is an object.
TEST(ModelBase, ObjectKindIsNeverMissingAndOrNoneKindIsOnlyForObjects) {
    const LQ_OrderItemProductData line(json(R"({"ext": [1]})"));
    EXPECT_TRUE(line.ext().m_Dictionary().isEmpty());

    for (const char *text :
         {R"({})", R"({"address": null})", R"({"address": []})", R"({"address": "上海"})"})
        EXPECT_FALSE(LQ_LotteryStatusData(json(text)).address().has_value()) << text;
    const auto address =
        LQ_LotteryStatusData(json(R"({"address": {"address_id": "6001"}})")).address();
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->address_id(), "6001");
}

// The getter sees a dictionary set after construction, so it reads the current dictionary on each
// call.
TEST(ModelBase, GettersReadWhatAScreenWroteIntoTheDictionary) {
    LQ_AddressItemData address(json(R"({"mobile": "13800138000"})"));
    QJsonObject dictionary = address.m_Dictionary();
    dictionary.insert("mobile", "13911112222");
    address.setM_Dictionary(dictionary);
    EXPECT_EQ(address.mobile(), "13911112222");
}

// Models built from equal data compare equal, so repeated getter results can be compared directly.
TEST(ModelBase, RepeatedCallsAnswerEqualModels) {
    const LQ_HomePageData page(json(R"({"rows": [{"hash_id": "hd1"}], "ads": {"top": []}})"));
    EXPECT_EQ(page.rows(), page.rows());
    EXPECT_EQ(page.ads(), page.ads());
}

TEST(ModelBase, EnvelopeGetters) {
    const LQ_ResBaseData envelope(
        json(R"({"result": 1, "error": "506", "message": "请重新登录", "data": {"a": 1}})"));
    EXPECT_EQ(envelope.result(), "1");
    EXPECT_EQ(envelope.error(), "506");
    EXPECT_EQ(envelope.message(), "请重新登录");
    EXPECT_TRUE(envelope.data().isObject());
    EXPECT_TRUE(LQ_ResBaseData(json("{}")).data().isUndefined());
}

// Digit-only keys come first in numeric order, so "007" (7) sits between "2" and "10", and the
// 21-digit key sorts last among them. Other keys follow in text order.
TEST(ModelBase, OrderedKeysPutNumericKeysFirstInNumericOrder) {
    const QJsonObject object =
        json(R"({"b": 0, "10": 0, "2": 0, "a": 0, "007": 0, "100000000000000000000": 0})")
            .toObject();
    EXPECT_EQ(LQ_BaseData::orderedKeys(object),
              QStringList({"2", "007", "10", "100000000000000000000", "a", "b"}));
}

}  // namespace
