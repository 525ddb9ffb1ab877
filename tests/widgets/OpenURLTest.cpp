/*
 * Checks which addresses the link widget hands to the platform and how it picks its own address.
 * The platform double records each opened address, so an accepted one shows as one more record and
 * a refused one as a single error message with no record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTest.h"
#include "engine/EngineLog.h"
#include "widgets/OpenURL.h"

namespace oudiro::testsupport {
namespace {

class OpenURLTest : public WidgetTest {};

TEST_F(OpenURLTest, OnlyWebAndMailAddressesOpenAndTheRestAreLoggedAsInvalid) {
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"mailto:support@example.org", true},
        {"privacy.html", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nforged line", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The listener writes into this round's error list by reference, so it is removed before
        // that list goes out of scope.
        auto sub = EngineLog::OnMessage().Add([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(text);
        });
        const std::size_t before = platform.OpenedUrls().size();
        EXPECT_EQ(OpenURL::Open(c.url), c.opens) << c.url;
        sub.Remove();
        EXPECT_EQ(platform.OpenedUrls().size(), before + (c.opens ? 1 : 0)) << c.url;
        if (c.opens) {
            EXPECT_TRUE(errors.empty()) << c.url;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.url;
            EXPECT_EQ(errors[0].rfind("Invalid url: ", 0), 0u);
            // The address with a line break is refused, and the break must not reach the log
            // either, where it would start a line of its own.
            EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "no forged log line";
        }
    }
}

TEST_F(OpenURLTest, TheLinkTakesItsPlatformsAddressElseTheDefaultAndHidesWithoutOne) {
    EngineObject& link = Make("Link");
    auto& open = link.AddComponent<OpenURL>();
    // The surrounding spaces are trimmed before use.
    open.defaultUrl = "  https://example.org/terms  ";
    EXPECT_EQ(open.GetUrl(), "https://example.org/terms");
    // Once set, this address wins over the default on the platform the test runs with.
    open.iOSUrl = "https://example.org/desktop";
    EXPECT_EQ(open.GetUrl(), "https://example.org/desktop");
    open.Open();
    ASSERT_FALSE(platform.OpenedUrls().empty());
    EXPECT_EQ(platform.OpenedUrls().back(), "https://example.org/desktop");

    // Created inactive so that the flag is set before the component is first enabled.
    EngineObject& hidden = engine.GetScene().CreateObject("Empty", &canvas, false);
    hidden.AddComponent<OpenURL>().hideIfNoUrl = true;
    hidden.SetActive(true);
    EXPECT_FALSE(hidden.ActiveSelf()) << "no address: the link hides itself";
}

}  // namespace
}  // namespace oudiro::testsupport
