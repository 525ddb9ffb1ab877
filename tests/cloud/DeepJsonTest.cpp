#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "TestRecords.h"
#include "cloud/APIResponse.h"
#include "cloud/CloudJson.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/RecordLayer.h"
#include "runtime/BoundedJson.h"

namespace oudiro {
namespace {

std::string Nested(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// An answer of 100,000 nested arrays is refused while it is parsed: every reader of the cloud
// client fails cleanly instead of running out of stack.
TEST(DeepJson, AHundredThousandNestedArraysFailEveryReaderCleanly) {
    const std::string deep = Nested(100000);
    const std::string deepWithSecret = "{\"password\":\"hunter2\",\"a\":" + Nested(100000) + "}";
    test::LogCapture log;

    EXPECT_THROW(CloudJsonUtility::Parse(deep), JsonTooDeepError);
    EXPECT_TRUE(CloudJsonUtility::TryParse(deep).is_discarded());
    EXPECT_EQ(CloudJsonUtility::MaskSecrets(deepWithSecret), CloudJsonUtility::TooDeepText);

    APIResponse plain(HttpMethod::Get, HttpResponse{200, {}, deep});
    EXPECT_EQ(plain.Read<test::Venue>(), nullptr);
    EXPECT_THROW(plain.Extract<int>("count"), std::invalid_argument);
    TypedAPIResponse<Account> typed(HttpMethod::Get, HttpResponse{200, {}, deepWithSecret});
    EXPECT_FALSE(typed.TryRead());
    EXPECT_EQ(typed.ReadSafe(), nullptr);
    EXPECT_THROW(RecordJson::Parse<Account>(deep), RecordReadError);
    EXPECT_TRUE(log.Contains("nested deeper than"));
    EXPECT_FALSE(log.Contains("hunter2"));

    // A failed answer nested that deep still gives a failure text.
    APIResponse failed(HttpMethod::Get, HttpResponse{400, {}, Nested(100000, "\"why\"")});
    EXPECT_FALSE(failed.isSuccess);
    EXPECT_FALSE(failed.GetFailureReason().empty());
}

TEST(DeepJson, TheLimitItselfIsRead) {
    const int limit = CloudJsonUtility::MaxDepth;
    auto atLimit = CloudJsonUtility::Parse(Nested(limit, "1"));
    EXPECT_TRUE(atLimit.is_array());
    EXPECT_THROW(CloudJsonUtility::Parse(Nested(limit + 1, "1")), JsonTooDeepError);
    // Objects count like arrays, and text that is not JSON keeps its own failure.
    std::string objects;
    for (int i = 0; i <= limit; ++i) objects += "{\"a\":";
    objects += "1" + std::string(limit + 1, '}');
    EXPECT_THROW(CloudJsonUtility::Parse(objects), JsonTooDeepError);
    EXPECT_THROW(CloudJsonUtility::Parse("[1,"), CloudJson::parse_error);
    EXPECT_TRUE(CloudJsonUtility::TryParse("[1,").is_discarded());
    EXPECT_EQ(CloudJsonUtility::MaskSecrets("not json"), "not json");
    auto plain = BoundedJson::TryParse<nlohmann::json>(R"({"token":"t","x":[[1]]})", 3);
    ASSERT_TRUE(plain.is_object());
    EXPECT_EQ(plain["x"][0][0], 1);
    EXPECT_TRUE(BoundedJson::TryParse<nlohmann::json>(R"({"x":[[[1]]]})", 3).is_discarded());
}

// A value built in memory may be deeper than any parse allows: masking walks it without recursion.
TEST(DeepJson, MaskingAValueOfAnyDepthNeedsNoStack) {
    CloudJson root = CloudJson::object();
    CloudJson* at = &root;
    for (int i = 0; i < 100000; ++i) {
        (*at)["next"] = CloudJson::object();
        at = &(*at)["next"];
    }
    (*at)["password"] = "hunter2";
    (*at)["name"] = "kept";
    CloudJsonUtility::MaskSecrets(root);
    EXPECT_EQ((*at)["password"], "********");
    EXPECT_EQ((*at)["name"], "kept");
}

}  // namespace
}  // namespace oudiro
