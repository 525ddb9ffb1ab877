/*
 * Follows an in-house advert from the campaign request to the banner on screen and the link it
 * opens, with a fake backend and a fake image loader in place of the network. A logged-in account
 * lets the provider ask for campaigns; the first one is checked against the server's clock, its
 * picture is downloaded, and only then does the banner appear. The fixture shifts the static
 * network clock and puts it back afterwards. A separate test runs the real HTTP image loader
 * against the same kind of backend.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlatformScreenTest.h"
#include "appservices/NetworkTime.h"
#include "clientplatform/InHouseAdBanner.h"
#include "clientplatform/InHouseAdsProvider.h"
#include "cloud/CloudService.h"
#include "engine/HeadlessSession.h"
#include "runtime/IsoDate.h"
#include "support/FakeBackend.h"
#include "support/LogRecorder.h"

namespace oudiro {
namespace {

using testsupport::PlatformScreenTest;

// The device clock of these tests; the server's runs a day ahead of it.
constexpr std::int64_t DeviceNow = 1'800'000'000;
// One day in seconds, 86,400; the campaign cases also use it as a plain length of time.
constexpr std::int64_t ServerAhead = 24 * 3600;

std::string Iso(std::int64_t unixSeconds) {
    return IsoDate::Format(std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds)));
}

std::string Campaign(std::int64_t from, std::int64_t to,
                     const std::string& click = "https://oudiro.example/sale") {
    // The values are pasted into the JSON without escaping, so `click` must not contain quotes or
    // backslashes.
    return R"({"name":"Sale","click_url":")" + click +
           R"(","creative_url":"https://cdn.example/sale.png","starts_at":")" + Iso(from) +
           R"(","ends_at":")" + Iso(to) + R"("})";
}

std::string Page(const std::vector<std::string>& campaigns) {
    std::string results;
    // The comma goes in front of a campaign only when something already stands before it, so an
    // empty list gives a valid "results":[].
    for (const auto& c : campaigns) results += (results.empty() ? "" : ",") + c;
    return R"({"count":)" + std::to_string(campaigns.size()) + R"(,"next":null,"previous":null,"results":[)" +
           results + "]}";
}

class InHouseAdTest : public PlatformScreenTest {
protected:
    std::shared_ptr<testsupport::FakeBackend> backend = std::make_shared<testsupport::FakeBackend>();
    CloudService cloud{backend};
    std::shared_ptr<FakeBannerImageLoader> loader = std::make_shared<FakeBannerImageLoader>();
    InHouseAdsProvider* provider = nullptr;

    InHouseAdTest() {
        cloud.OnEnableService();
        cloud.requestProvider().ForceHttps = false;
        cloud.requestProvider().CurrentAPIServerUrl = "http://backend.test/";
        // The device clock returns a constant, so time stands still however many frames a test
        // steps. That is what allows the cases that sit exactly on the edge of a window.
        NetworkTime::SetDeviceClock([] { return DateTime::FromUnixSeconds(DeviceNow); });
        NetworkTime::SetServerTime(DateTime::FromUnixSeconds(DeviceNow + ServerAhead));
    }
    // The clock settings are static and outlive the fixture. The fixed device clock is cleared
    // before LocalTime() is read, so the server time is not set from 1,800,000,000 again.
    ~InHouseAdTest() override {
        NetworkTime::SetDeviceClock({});
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
    }
    void StartProvider() {
        // The object is created inactive so that the cloud service and the loader are in place
        // before SetActive(true) lets the component start.
        EngineObject& o = engine.GetScene().CreateObject("Ads", canvas, false);
        provider = &o.AddComponent<InHouseAdsProvider>();
        provider->cloud = &cloud;
        provider->imageLoader = loader;
        o.SetActive(true);
    }
    void LogIn() { cloud.Account()->AuthenticateLocally("f00dcafe"); }
};

TEST_F(InHouseAdTest, TheFirstCampaignShowsOnlyInsideItsWindowOnTheServersClock) {
    const std::int64_t now = DeviceNow + ServerAhead;
    struct Case {
        const char* name;
        std::vector<std::string> campaigns;
        bool downloads;
    };
    // Both ends of the window are exclusive: a campaign that starts or ends at `now` is not shown.
    // The device-clock case ended almost a day ago by the server's time. In the fifth case the
    // second campaign is running, but the first has not begun, so nothing is downloaded.
    const std::vector<Case> cases = {
        {"started a minute ago, ends tomorrow", {Campaign(now - 60, now + ServerAhead)}, true},
        {"starts exactly now", {Campaign(now, now + ServerAhead)}, false},
        {"ends exactly now", {Campaign(now - 60, now)}, false},
        {"running on the device's clock only", {Campaign(DeviceNow - 60, DeviceNow + 60)}, false},
        {"only the first is looked at", {Campaign(now + 60, now + 120), Campaign(now - 60, now + 60)}, false},
        {"no campaign", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->Route(HttpMethod::Get, "api/ad/campaign", 200, Page(c.campaigns));
        loader->urls.clear();
        // The backend keeps its requests from one case to the next, so each case compares against
        // the count it started with.
        const std::size_t sent = backend->SentRequests().size();
        StartProvider();
        Step(3);
        EXPECT_EQ(backend->SentRequests().size(), sent);  // nobody logged in yet
        // Logging in is what sets off the request; the provider has been active for three frames
        // by now without sending anything.
        LogIn();
        ASSERT_TRUE(StepUntil([&] { return backend->SentRequests().size() == sent + 1; }, 1));
        Step(5);  // the answer, and the download it may start
        EXPECT_EQ(loader->urls.size(), c.downloads ? 1u : 0u);
        // A campaign outside its window is not kept either, so this field shows whether one was
        // accepted and not merely received.
        EXPECT_EQ(provider->currentCampaign.has_value(), c.downloads);
        // The login has to end here, or the next case would start with an account and its check
        // that nothing is sent beforehand would fail.
        cloud.Account()->LogOut(false);
        provider->Object().Destroy();
        Step();
    }
}

TEST_F(InHouseAdTest, ThePictureShowsTheBannerWhoseTapOpensTheLink) {
    const std::int64_t now = DeviceNow + ServerAhead;
    backend->Route(HttpMethod::Get, "api/ad/campaign", 200, Page({Campaign(now - 60, now + 60)}));
    // Here the login comes before the provider starts, the reverse of the test above; the request
    // must go out in this order too.
    LogIn();
    StartProvider();
    ASSERT_TRUE(StepUntil([&] { return !loader->urls.empty(); }, 2));
    EXPECT_EQ(loader->urls[0], "https://cdn.example/sale.png");
    // The download has begun but no picture has arrived, so there is nothing to show yet.
    EXPECT_FALSE(provider->IsInterstitialAvailable());
    loader->Answer(Texture{"sale", 900, 1300, 0});
    ASSERT_TRUE(StepUntil([&] { return OpenPopup<InHouseAdBanner>() != nullptr; }, 1));
    EXPECT_TRUE(provider->IsInterstitialAvailable());
    // The banner counts as an interstitial only; the general advert query stays false even while
    // it is ready.
    EXPECT_FALSE(provider->IsAdAvailable());
    auto* banner = OpenPopup<InHouseAdBanner>();
    ASSERT_NE(banner->bannerTex.Get(), nullptr);
    ASSERT_NE(banner->bannerTex.Get()->sprite, nullptr);
    EXPECT_EQ(banner->bannerTex.Get()->sprite->texture->width, 900);
    TapIn<InHouseAdBanner>("Picture");
    ASSERT_TRUE(StepUntil([&] { return OpenPopup<InHouseAdBanner>() == nullptr; }, 2));
    EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"https://oudiro.example/sale"});
}

TEST_F(InHouseAdTest, ClosingOpensNothingAndOnlyWebLinksOpen) {
    // The first round closes the banner with its button, the second taps the picture. That tap
    // closes the popup as usual, but the javascript: link is not handed to the platform.
    for (const char* close : {"Close", "Picture"}) {
        auto& banner = InHouseAdBanner::ShowBanner();
        banner.SetBanner(Texture{"b", 10, 10, 0}, "javascript:alert(1)");
        Step(2);
        TapIn<InHouseAdBanner>(close);
        ASSERT_TRUE(StepUntil([&] { return OpenPopup<InHouseAdBanner>() == nullptr; }, 2)) << close;
    }
    EXPECT_TRUE(platform.OpenedUrls().empty());
}

TEST_F(InHouseAdTest, AFailedRequestOrPictureShowsNothing) {
    testsupport::LogRecorder log;
    // The first half fails at the request: status 500 is logged and no picture is asked for. The
    // second half gets a good campaign but fails at the picture.
    backend->Route(HttpMethod::Get, "api/ad/campaign", 500, "{}");
    LogIn();
    StartProvider();
    ASSERT_TRUE(StepUntil([&] { return log.Has("Campaign not ready"); }, 2));
    EXPECT_TRUE(loader->urls.empty());
    provider->Object().Destroy();
    Step();

    const std::int64_t now = DeviceNow + ServerAhead;
    backend->Route(HttpMethod::Get, "api/ad/campaign", 200, Page({Campaign(now - 60, now + 60)}));
    StartProvider();
    ASSERT_TRUE(StepUntil([&] { return !loader->urls.empty(); }, 2));
    // An empty answer stands for a failed download; the provider then stays without an advert, and
    // ShowAd() returns false.
    loader->Answer(std::nullopt);
    Step(5);
    EXPECT_EQ(OpenPopup<InHouseAdBanner>(), nullptr);
    EXPECT_FALSE(provider->IsInterstitialAvailable());
    EXPECT_FALSE(provider->ShowAd());
    EXPECT_TRUE(log.Has("Ad Not Available!!"));
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

TEST(HttpBannerImageLoaderTest, OnlyAWebPictureWithinTheLimitsIsDecoded) {
    HeadlessSession session{0.1};
    auto backend = std::make_shared<testsupport::FakeBackend>();
    auto png = [](std::uint32_t w, std::uint32_t h) {
        std::string b = "\x89PNG\r\n\x1A\n";
        // The length of 8 must be given, because the literal starts with zero bytes and would
        // otherwise be read as an empty string.
        b += std::string("\0\0\0\x0DIHDR", 8);
        for (std::uint32_t v : {w, h})
            for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
        b += std::string(9, '\0');
        return b;
    };
    // The huge picture is refused for its stated 20000 x 20000 size although the reply is only 33
    // bytes long. The big one states 10 x 10 but carries 9 MiB of padding. The file: address ends
    // in the same path as the good picture, so only its scheme sets it apart.
    backend->Route(HttpMethod::Get, "/fine.png", 200, png(600, 300));
    backend->Route(HttpMethod::Get, "/huge.png", 200, png(20000, 20000));
    backend->Route(HttpMethod::Get, "/big.png", 200, png(10, 10) + std::string(9u << 20, '\0'));
    backend->Route(HttpMethod::Get, "/gone.png", 404, "");
    backend->Route(HttpMethod::Get, "/page.png", 200, "<html>not a picture</html>");
    HttpBannerImageLoader loader(backend);
    struct Case {
        std::string url;
        bool decoded;
    };
    for (const Case& c :
         {Case{"https://cdn.example/fine.png", true}, Case{"https://cdn.example/huge.png", false},
          Case{"https://cdn.example/big.png", false}, Case{"https://cdn.example/gone.png", false},
          Case{"https://cdn.example/page.png", false}, Case{"file:///cdn.example/fine.png", false}}) {
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // a picture. Assigning an empty `t` still fills the outer one, so a refused picture ends
        // the wait below instead of looking like no answer.
        std::optional<std::optional<Texture>> result;
        loader.LoadImage(c.url, [&](std::optional<Texture> t) { result = t; });
        for (int i = 0; i < 10 && !result; ++i) session.engine.StepFrames(1);
        ASSERT_TRUE(result) << c.url;
        EXPECT_EQ(result->has_value(), c.decoded) << c.url;
        if (c.decoded) {
            EXPECT_EQ((*result)->width, 600);
        }
    }
}

}  // namespace
}  // namespace oudiro
