#include "widgets/RawImageExtensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "WidgetTest.h"
#include "cloud/FakeHttpClient.h"
#include "views/AttachmentCache.h"
#include "widgets/Spinner.h"

namespace oudiro::testsupport {
namespace {

// The head of a PNG file: enough for the platform to read the picture's size.
std::string PngBytes(int w, int h) {
    std::string b = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    b += std::string(5, '\0');
    return b;
}

class RawImageExtensionsTest : public WidgetTest {
protected:
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    EngineObject& parent = Make("Chat", nullptr, {500, 800});
    EngineObject& pictureObject = Make("Picture", &parent, {64, 64});
    Image& picture = pictureObject.AddComponent<Image>();
    Spinner& spinner = pictureObject.AddComponent<Spinner>();
    int finished = 0;
    RawImageExtensionsTest() {
        Loomwork::AttachmentCache::Unload();
        RawImageExtensions::HttpClient() = http;
    }
    ~RawImageExtensionsTest() override {
        RawImageExtensions::HttpClient().reset();
        Loomwork::AttachmentCache::Unload();
    }
    void Download(const std::string& url) {
        RawImageExtensions::DownloadAndSetImage(picture, url, 300, true, [this] { ++finished; });
    }
    std::size_t CachedFiles() {
        std::size_t n = 0;
        std::error_code ec;
        for (auto it =
                 std::filesystem::directory_iterator(Loomwork::AttachmentCache::Instance().CachePath(), ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }
};

TEST(RawImageFit, HeightCapThenWidthCap) {
    EXPECT_EQ(RawImageExtensions::FittedSize(2000, 1000, 300, 500), (Vector2{430, 215}));
    EXPECT_EQ(RawImageExtensions::FittedSize(200, 100, 300, 500), (Vector2{200, 100}));
    EXPECT_EQ(RawImageExtensions::FittedSize(300, 600, 300, 500), (Vector2{150, 300}));
}

TEST_F(RawImageExtensionsTest, ADownloadShowsFittedAfterTheWaitAndIsCachedOnce) {
    const std::string url = "https://cdn.example.com/a.png";
    http->Script(FakeHttpClient::Reply(200, PngBytes(2000, 1000)));
    Download(url);
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].request.url, url);
    StepSeconds(RawImageExtensions::waitAfterDownload - 0.1);
    EXPECT_EQ(finished, 0);
    EXPECT_NE(pictureObject.GetComponent<Spinner>(), nullptr);  // still turning through the wait
    StepSeconds(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(pictureObject.GetComponent<Spinner>(), nullptr);
    EXPECT_FLOAT_EQ(pictureObject.Transform().localRotationZ, 0);
    ASSERT_NE(picture.sprite, nullptr);
    EXPECT_EQ(picture.sprite->texture->width, 2000);
    StepSeconds(0.6);
    EXPECT_EQ(pictureObject.Transform().sizeDelta, (Vector2{430, 215}));
    EXPECT_FLOAT_EQ(picture.color.a, 1);
    EXPECT_FLOAT_EQ(pictureObject.Transform().pivot.y, 0);
    EXPECT_EQ(CachedFiles(), 1u);
    const auto index = Loomwork::AttachmentCache::Instance().cacheIndex();

    // The second time it comes from the local copy: no request, nothing stored again.
    Download(url);
    StepSeconds(RawImageExtensions::waitAfterDownload + 0.5);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(CachedFiles(), 1u);
    EXPECT_EQ(Loomwork::AttachmentCache::Instance().cacheIndex(), index);
}

TEST_F(RawImageExtensionsTest, AFailedDownloadStopsTheSpinnerAndShowsNothing) {
    struct Case {
        const char* name;
        std::optional<HttpResponse> answer;
        const char* url;
    };
    const Case cases[] = {
        {"no answer", std::nullopt, "https://cdn.example.com/b.png"},
        {"not found", FakeHttpClient::Reply(404), "https://cdn.example.com/c.png"},
        {"not a picture", FakeHttpClient::Reply(200, "<html>"), "https://cdn.example.com/d.png"},
        {"too large",
         FakeHttpClient::Reply(200, PngBytes(10, 10) + std::string(RawImageExtensions::maxPictureBytes, 'x')),
         "https://cdn.example.com/e.png"},
        {"not a web address", std::nullopt, "ftp://cdn.example.com/f.png"},
    };
    for (const Case& c : cases) {
        EngineObject& o = Make(c.name, &parent, {64, 64});
        Image& image = o.AddComponent<Image>();
        o.AddComponent<Spinner>();
        bool done = false;
        if (std::string(c.url).starts_with("https")) http->Script(c.answer);
        RawImageExtensions::DownloadAndSetImage(image, c.url, 300, true, [&] { done = true; });
        StepSeconds(RawImageExtensions::waitAfterDownload + 1);
        EXPECT_FALSE(done) << c.name;
        EXPECT_EQ(o.GetComponent<Spinner>(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(image.color.a, 0) << c.name;
        EXPECT_EQ(image.sprite, nullptr) << c.name;
    }
    EXPECT_EQ(CachedFiles(), 0u);
}

TEST_F(RawImageExtensionsTest, SetImageSoonAfterTheStartSizesAtOnceLaterItTweens) {
    const Texture tex{"t", 2000, 1000, 0};
    RawImageExtensions::SetImage(picture, tex, 300, static_cast<float>(engine.GameTime()));
    EXPECT_EQ(pictureObject.Transform().sizeDelta, (Vector2{430, 215}));
    Step();  // a destroyed component goes at the end of the frame
    EXPECT_EQ(pictureObject.GetComponent<Spinner>(), nullptr);
    pictureObject.Transform().sizeDelta = {10, 10};
    StepSeconds(1);
    RawImageExtensions::SetImage(picture, tex, 300, 0);
    EXPECT_EQ(pictureObject.Transform().sizeDelta, (Vector2{10, 10}));
    StepSeconds(0.35);
    EXPECT_EQ(pictureObject.Transform().sizeDelta, (Vector2{430, 215}));
}

TEST_F(RawImageExtensionsTest, AnImageDestroyedWhileWaitingAbortsItsDownload) {
    Download("https://cdn.example.com/slow.png");  // nothing scripted: the exchange waits
    ASSERT_EQ(http->sent.size(), 1u);
    Step(3);
    pictureObject.Destroy();
    Step(2);
    EXPECT_TRUE(http->sent[0].aborted);
    EXPECT_EQ(http->PendingCount(), 0u);
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace oudiro::testsupport
