/*
 * Checks the small text, id and screen helpers in Utilities, and the ItemPage envelope that wraps
 * lists from the backend. The text and page tests are plain calls whose results can be compared at
 * once. The screen test needs a headless engine, because fading and destroying take effect as
 * frames are stepped.
 */
#include "cloud/Utilities.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestRecords.h"
#include "cloud/APIResponse.h"
#include "cloud/ItemPage.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/VenueRecords.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {
namespace {

TEST(UtilitiesTest, UrlToID) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"https://backend.test/api/trix/venue/123/", 123},
        {"api/trix/venue/5/.json", 5},
        {"/user/12/friends/", 12},
        {"no digits", -1},
        {"", -1},
        {"2147483647", 2147483647},
    };
    for (const auto& [url, id] : cases) EXPECT_EQ(Utilities::UrlToID(url), id) << url;
    // One above the largest 32-bit int: an id that does not fit throws and is not wrapped or
    // reported as -1.
    EXPECT_THROW(Utilities::UrlToID("/venue/2147483648/"), std::out_of_range);
    test::LogCapture log;
    // The cast selects the overload that takes a pointer; a null there is logged and gives the
    // same -1 as an address without digits.
    EXPECT_EQ(Utilities::UrlToID(static_cast<const std::string*>(nullptr)), -1);
    EXPECT_TRUE(log.Contains("supplied url is null"));
    EXPECT_TRUE(Utilities::CompareUrls("a/", "b/"));
}

TEST(UtilitiesTest, GuestNamesAndPasswords) {
    // Hexadecimal names of 8, 12 and 16 characters count as guests in either case. Ten characters
    // are refused, and so are 16 that include g and h.
    EXPECT_TRUE(Utilities::isGuest("0a1b2c3d"));
    EXPECT_TRUE(Utilities::isGuest("0A1B2C3D4E5F"));
    EXPECT_FALSE(Utilities::isGuest("0a1b2c3d4e"));
    EXPECT_FALSE(Utilities::isGuest("0a1b2c3d4e5f6g7h"));
    EXPECT_TRUE(Utilities::isGuest("0a1b2c3d4e5f6a7b"));
    EXPECT_EQ(Utilities::MakeFriendlyUserName("0a1b2c3d", 7), "Guest-7");
    EXPECT_EQ(Utilities::MakeFriendlyUserName("Layla", 7), "Layla");
    // A guest secret is random: 64 lower-case hexadecimal digits, never the same twice.
    const std::string secret = Utilities::NewGuestSecret();
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(secret, Utilities::NewGuestSecret());
}

TEST(UtilitiesTest, Texts) {
    using std::chrono::minutes;
    using std::chrono::seconds;
    // Hours and minutes without zero padding: 125 minutes are 2 h 5 min and give 2:5. Seconds are
    // dropped, not rounded, so 59:59 stays 0:59.
    EXPECT_EQ(Utilities::GetTimespanString(minutes(90)), "1:30");
    EXPECT_EQ(Utilities::GetTimespanString(minutes(5)), "0:5");
    EXPECT_EQ(Utilities::GetTimespanString(minutes(125)), "2:5");
    EXPECT_EQ(Utilities::GetTimespanString(minutes(59) + seconds(59)), "0:59");
    // A unit is left only above 1024, not at it: 1024 stays in bytes, while 1025 / 1024 is about
    // 1.001 and prints as 1.00 KB.
    EXPECT_EQ(Utilities::PrettifyBytesString(1024), "1024 bytes");
    EXPECT_EQ(Utilities::PrettifyBytesString(1025), "1.00 KB");
    EXPECT_EQ(Utilities::PrettifyBytesString(1024 * 1024), "1024.00 KB");
    EXPECT_EQ(Utilities::PrettifyBytesString(1024 * 1024 + 1), "1.00 MB");
}

TEST(UtilitiesTest, AccountIdsAndVenueValidation) {
    Account a, b;
    a.userID = 7;
    b.userID = 12;
    // The ids follow the order of the list passed in and are not sorted.
    EXPECT_EQ(Utilities::AccountsToIDs({&b, &a}), (std::vector<std::int32_t>{12, 7}));
    StartVenueResponse response;
    // An account passes unless its id is in this list, so 7 passes and 12 does not.
    response.failedUserIDs = {3, 12};
    EXPECT_TRUE(Utilities::DidPassValidation(response, a));
    EXPECT_FALSE(Utilities::DidPassValidation(response, b));
}

TEST(ItemPageTest, EnvelopeAndConvert) {
    using Page = ItemPage<test::Venue>;
    auto empty =
        APIResponse(HttpMethod::Get, HttpResponse{200, {}, R"({"count":40,"next":null})"}).Read<Page>();
    ASSERT_TRUE(empty);
    // A body without results reads as an empty page. Count is the number of items held here, while
    // totalCount is the server's figure for all pages.
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->totalCount, 40);
    EXPECT_THROW(empty->Item(0), std::out_of_range);

    auto page =
        APIResponse(HttpMethod::Get,
                    HttpResponse{200, {}, R"({"count":3,"next":"https://b/api/?page=2","previous":null,
                                              "results":[{"id":1,"name":"a"},{"id":2,"name":"b"}]})"})
            .Read<Page>();
    ASSERT_TRUE(page);
    // Convert maps the items, 1 and 2 to 10 and 20, and carries the total and the page links over,
    // so paging still works on the converted page.
    auto ids = page->Convert<int>([](const test::Venue& v) { return v.id * 10; });
    EXPECT_EQ(ids.items, (std::vector<int>{10, 20}));
    EXPECT_EQ(ids.totalCount, 3);
    EXPECT_EQ(ids.nextPageUrl, "https://b/api/?page=2");
    EXPECT_FALSE(ids.previousPageUrl);
}

// The envelope checks like a record: a wrong shape or an out-of-range count reads as no page,
// never as an empty success or a wrapped number.
TEST(ItemPageTest, AWrongEnvelopeFailsTheRead) {
    // The counts of 3000000000 and its negative lie outside a 32-bit int. The last row has a
    // proper list whose single item is not a record, and that fails the whole page.
    const char* refused[] = {
        R"([{"id":1,"name":"a"}])",
        R"({"count":3000000000,"results":[]})",
        R"({"count":-3000000000,"results":[]})",
        R"({"count":"4","results":[]})",
        R"({"count":1.5,"results":[]})",
        R"({"count":1,"previous":[],"results":[]})",
        R"({"count":1,"results":{"id":1}})",
        R"({"count":1,"results":[7]})",
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        test::LogCapture quiet;
        EXPECT_FALSE(APIResponse(HttpMethod::Get, HttpResponse{200, {}, body}).Read<ItemPage<test::Venue>>());
        EXPECT_FALSE(APIResponse(HttpMethod::Get, HttpResponse{200, {}, body}).Read<ItemPage<Account>>());
        TypedAPIResponse<ItemPage<Account>> typed(HttpMethod::Get, HttpResponse{200, {}, body});
        EXPECT_FALSE(typed.TryRead());
    }
    // The counterpart to the refused bodies: the largest int is still accepted, and a null results
    // reads as an empty list.
    auto page = APIResponse(HttpMethod::Get,
                            HttpResponse{200, {}, R"({"count":2147483647,"next":null,"results":null})"})
                    .Read<ItemPage<Account>>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->totalCount, 2147483647);
    EXPECT_EQ(page->Count(), 0);
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

TEST(UtilitiesScreenTest, FadeOutAndDeactivateAndDestroyAllChildren) {
    HeadlessSession session(0.1);
    Scene& scene = session.engine.GetScene();
    EngineObject& panel = scene.CreateObject("panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    Utilities::FadeOutAndDeactivate(group, 0.5f);
    // At 0.1 s a frame the fade of 0.5 s needs about five frames; eight leave a margin for the
    // deactivation that follows.
    session.engine.StepFrames(8);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(panel.ActiveSelf());
    // Alpha is reset so that a fade wrongly started on the inactive panel would show up as a drop
    // below 1.
    group.alpha = 1;
    Utilities::FadeOutAndDeactivate(group, 0.5f);  // an inactive object: nothing
    session.engine.StepFrames(8);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);

    EngineObject& list = scene.CreateObject("list");
    scene.CreateObject("a", &list);
    EngineObject& b = scene.CreateObject("b", &list);
    scene.CreateObject("b-child", &b);
    Utilities::DestroyAllChildren(list.Transform());
    // Destroyed objects leave at the end of a frame, so the children are counted after one step.
    // The list itself must survive.
    session.engine.StepFrames(1);
    EXPECT_EQ(list.ChildCount(), 0u);
    EXPECT_TRUE(list.IsAlive());
}

}  // namespace
}  // namespace oudiro
