#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "support/ScreenTest.h"
#include "widgets/OpenURL.h"

namespace oudiro::testsupport {
namespace {

class OpenURLTest : public ScreenTest {
protected:
    std::vector<std::string> errors;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
};

TEST_F(OpenURLTest, OpensWebAndMailAddressesAndRefusesTheRest) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://oudiro.example/help", true},
        {"http://oudiro.example", true},
        {"mailto:support@oudiro.example", true},
        {"/relative/page", false},
        {"oudiro.example", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://oudiro.example/a b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::size_t before = platform.OpenedUrls().size();
        errors.clear();
        OpenURL::Open(c.url);
        EXPECT_EQ(platform.OpenedUrls().size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(platform.OpenedUrls().back(), c.url);
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "Invalid url: " + c.url);
        }
    }
    // A refused text is logged on one line.
    errors.clear();
    OpenURL::Open("bad\nForged line");
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid url: bad?Forged line"});
}

TEST_F(OpenURLTest, TakesThePlatformsAddressElseTheDefaultAndHidesWithoutOne) {
    EngineObject& link = engine.GetScene().CreateObject("Link");
    link.SetActive(false);
    OpenURL& url = link.AddComponent<OpenURL>();
    url.defaultUrl = "  https://oudiro.example/default \n";
    url.androidUrl = "https://play.example/oudiro";
    EXPECT_EQ(url.GetUrl(), "https://oudiro.example/default");
    url.iOSUrl = "https://apps.example/oudiro";
    EXPECT_EQ(url.GetUrl(), "https://apps.example/oudiro");
    url.Open();
    EXPECT_EQ(platform.OpenedUrls().back(), "https://apps.example/oudiro");

    EngineObject& empty = engine.GetScene().CreateObject("Empty");
    empty.SetActive(false);
    empty.AddComponent<OpenURL>().hideIfNoUrl = true;
    empty.SetActive(true);  // wakes
    EXPECT_FALSE(empty.ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport
