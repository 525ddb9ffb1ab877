/*
 * Pins how an HTTP answer becomes a response object: which status counts as success for which
 * method, what text stands in for an empty body, and how an error message is drawn from the body.
 * The typed reads build on the same text, converting it once and giving null when it does not fit.
 * Errors of a failed task go through the same error model, and the log is checked for what a
 * failed read may reveal.
 */
#include "cloud/APIResponse.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestRecords.h"

namespace oudiro {
namespace {

using test::LogCapture;
using test::Venue;

// One row of the rule table. The field text is the expected response text, reason the expected
// failure reason, and fullError the text of the error object; reason and fullError differ as soon
// as the body holds several messages.
struct RuleCase {
    const char* name;
    HttpMethod method;
    // An absent answer means that no reply came at all; the response then reports status 503 and
    // "NoInternet".
    std::optional<HttpResponse> answer;
    bool success;
    int status;
    std::string text;
    std::string reason;
    bool errorList;
    std::string fullError;
};

HttpResponse R(int status, std::string body = {}) {
    return {status, {}, std::move(body)};
}

TEST(APIResponseTest, SuccessRuleAndFailureModel) {
    // An empty body is replaced by the status name, or by the number when there is no name. That
    // decides the reason: "304" and "401" are themselves valid JSON without strings and are kept,
    // while "NoContent" and "NotFound" are not JSON and become "ServerError". With messages in the
    // body, empty strings are skipped: "Taken", "" and "Invalid" give the reason "- Taken\n-
    // Invalid", but the full error is just the first, "Taken".
    const std::vector<RuleCase> cases = {
        {"no answer", HttpMethod::Get, std::nullopt, false, 503, "NoInternet", "NoInternet", false,
         "NoInternet"},
        {"GET 200", HttpMethod::Get, R(200, "{}"), true, 200, "{}", "{}", false, "{}"},
        {"GET 201 fails", HttpMethod::Get, R(201, "{}"), false, 201, "{}", "{}", false, "{}"},
        {"GET 304 fails", HttpMethod::Get, R(304), false, 304, "304", "304", false, "304"},
        {"HEAD 304 succeeds", HttpMethod::Head, R(304), true, 304, "304", "304", false, "304"},
        {"HEAD 204 succeeds", HttpMethod::Head, R(204), true, 204, "NoContent", "ServerError", false,
         "ServerError"},
        {"POST 201", HttpMethod::Post, R(201, "{\"id\":1}"), true, 201, "{\"id\":1}", "{\"id\":1}", false,
         "{\"id\":1}"},
        {"POST 204 empty fails", HttpMethod::Post, R(204), false, 204, "NoContent", "ServerError", false,
         "ServerError"},
        {"DELETE 204 empty succeeds", HttpMethod::Delete, R(204), true, 204, "NoContent", "ServerError",
         false, "ServerError"},
        {"DELETE 201 fails", HttpMethod::Delete, R(201, "[]"), false, 201, "[]", "[]", false, "[]"},
        {"PUT 202 fails", HttpMethod::Put, R(202, "{}"), false, 202, "{}", "{}", false, "{}"},
        {"PATCH 200", HttpMethod::Patch, R(200, "{}"), true, 200, "{}", "{}", false, "{}"},
        {"one message", HttpMethod::Post, R(400, R"({"detail":"Device cannot be found"})"), false, 400,
         R"({"detail":"Device cannot be found"})", "Device cannot be found", true, "Device cannot be found"},
        {"two messages in document order", HttpMethod::Post,
         R(400, R"({"username":["Taken"],"email":{"x":"","y":"Invalid"}})"), false, 400,
         R"({"username":["Taken"],"email":{"x":"","y":"Invalid"}})", "- Taken\n- Invalid", true, "Taken"},
        {"JSON without strings", HttpMethod::Get, R(500, "[1, 2]"), false, 500, "[1, 2]", "[1, 2]", false,
         "[1, 2]"},
        {"HTML page", HttpMethod::Get, R(502, "<html>Bad gateway</html>"), false, 502,
         "<html>Bad gateway</html>", "ServerError", false, "ServerError"},
        {"empty body unnamed status", HttpMethod::Get, R(401), false, 401, "401", "401", false, "401"},
        {"empty body named status", HttpMethod::Get, R(404), false, 404, "NotFound", "ServerError", false,
         "ServerError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        APIResponse response(c.method, c.answer);
        EXPECT_EQ(response.isSuccess, c.success);
        EXPECT_EQ(response.StatusCode, c.status);
        EXPECT_EQ(response.ResponseText, c.text);
        EXPECT_EQ(response.GetFailureReason(), c.reason);
        // The error object is asked for on successful answers too, so it must exist whatever the
        // status is.
        auto error = response.GetError();
        EXPECT_EQ(error->isErrorList(), c.errorList);
        EXPECT_EQ(error->fullError(), c.fullError);
    }
}

TEST(APIResponseTest, NotJsonIsLoggedAsServerError) {
    LogCapture log;
    APIResponse response(HttpMethod::Get, R(500, "plain text"));
    EXPECT_EQ(response.GetFailureReason(), "ServerError");
    // The caller gets only the general reason, so the log is where the original body can still be
    // found.
    EXPECT_TRUE(log.Contains("Error while parsing response: plain text"));
}

TEST(APIResponseTest, TypedReadParsesOnceAndConvertedValuesAreKept) {
    TypedAPIResponse<Venue> response(HttpMethod::Get, R(200, R"({"id":5,"name":"Cairo","cost":null})"));
    int conversions = 0;
    // The counter shows whether the second read runs the converter again; it must return the very
    // same object instead.
    response.SetConverter([&](const APIResponse& r) {
        ++conversions;
        return std::make_shared<Venue>(CloudJson::parse(r.ResponseText).get<Venue>());
    });
    auto first = response.Read();
    auto second = response.Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(first->name, "Cairo");
    EXPECT_EQ(first->cost, 0);  // null leaves the initial value

    auto given = std::make_shared<Venue>(Venue{9, "given", 1});
    // A value handed over is returned as it is, and the response text, which holds venue 5, is not
    // read.
    EXPECT_EQ(response.ConvertResponseTo(given)->Read(), given);
    // An absent value: the new response reads its own text.
    auto parsed = response.ConvertResponseTo<Venue>(nullptr)->Read();
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->id, 5);
}

TEST(APIResponseTest, ReadFailuresAreLoggedWithSecretsMasked) {
    LogCapture log;
    // The body is valid JSON but an array where an object is needed, so it fails in the conversion
    // and not in the parser. The secrets sit inside it because the failure text may quote the
    // body.
    TypedAPIResponse<Venue> response(HttpMethod::Get,
                                     R(200, R"(["x", {"password":"hunter2","token":"abc"}])"));
    EXPECT_FALSE(response.TryRead());
    EXPECT_EQ(response.Read(), nullptr);
    EXPECT_EQ(response.ReadSafe(), nullptr);
    // The opposite mismatch, an object where a list is needed, read through the untyped response.
    // The log names the wanted type as "Venue[]".
    EXPECT_EQ(APIResponse(HttpMethod::Get, R(200, R"({"old_password":"p1"})")).Read<test::VenueList>(),
              nullptr);
    EXPECT_TRUE(log.Contains("Failed to deserialize object of type Venue Reason: "));
    EXPECT_TRUE(log.Contains("Failed to deserialize object of type Venue[] from text"));
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_FALSE(log.Contains("\"abc\""));
    EXPECT_FALSE(log.Contains("p1"));
}

TEST(APIResponseTest, ATaskFailedWithABackendTextGivesItsErrorObject) {
    auto task = Task<bool>::Create();
    task->FinishWithFail(R"({"a":"first","b":"second"})");
    // The task's plain error text is parsed like a response body, so the messages come out as a
    // list in document order.
    auto error = TaskExtensions::GetErrorObject(*task);
    ASSERT_TRUE(error->isErrorList());
    EXPECT_EQ(*error->errorList(), (std::vector<std::string>{"first", "second"}));
}

TEST(APIResponseTest, ExtractReadsOneTopLevelProperty) {
    APIResponse response(HttpMethod::Get, R(200, R"({"venue":{"id":3},"count":2})"));
    EXPECT_EQ(response.Extract<Venue>("venue").id, 3);
    EXPECT_EQ(response.Extract<int>("count"), 2);
    EXPECT_THROW(response.Extract<int>("missing"), std::invalid_argument);
    // A body that is not an object has no properties, and throws the same exception as a missing
    // property.
    EXPECT_THROW(APIResponse(HttpMethod::Get, R(200, "[1]")).Extract<int>("count"), std::invalid_argument);
}

}  // namespace
}  // namespace oudiro
