/*
 * Gets a picture from the attachment cache or over HTTP and shows it in an Image, fitted to the
 * image's parent. DownloadAndSetImage starts the Download routine on the image; the routine
 * obtains a decoded texture, waits, fades the image out and passes the texture to SetImage, which
 * resizes, swaps the sprite and fades in. The image can be destroyed at any suspension, so the
 * routine resolves its weak reference again after each wait that precedes a use.
 */
#include "widgets/RawImageExtensions.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "cloud/IHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "views/AttachmentCache.h"
#include "widgets/Spinner.h"

namespace oudiro {

namespace {

using Loomwork::AttachmentCache;

double Now() {
    return Engine::Current().GameTime();
}

// The picture's texture, named after where it came from so the image's sprite can find it.
const Sprite* MakeSprite(const Texture& texture) {
    ResourceLibrary& res = Engine::Current().Resources();
    // The sprite must point at the library's texture, not at the argument, which belongs to the
    // caller and may be gone soon after.
    const Texture& t = res.AddTexture(texture);
    Sprite s;
    s.name = t.name;
    s.resourceName = s.name;
    s.texture = &t;
    s.rect = Rect{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)};
    return &res.AddSprite(std::move(s));
}

void StopSpinner(Image& image) {
    if (Spinner* s = image.Object().GetComponent<Spinner>()) {
        image.Object().GetScene().Destroy(*s);
        // The spinner turns the image's own transform, so the picture would otherwise stay tilted
        // at the angle where it stopped.
        image.Transform().localRotationZ = 0;
    }
}

void ShowNothing(Image& image, const std::string& url, const std::string& why) {
    EngineLog::Warning("The picture " + url + " could not be shown: " + why);
    StopSpinner(image);
    // A fade still running under this image's ID would overwrite the alpha set below.
    Tweens::Kill(&image);
    image.color.a = 0;
}

std::optional<Texture> LoadPicture(const std::string& path) {
    return Engine::Current().Platform().LoadTexture(path);
}

bool IsWebAddress(const std::string& url) {
    return (url.starts_with("http://") || url.starts_with("https://")) && IPlatform::IsOpenableUrl(url);
}

EngineRoutine Download(WeakRef<Image> target, std::string fileUrl, float maxAttachmentHeight,
                       bool shouldCache, std::function<void()> onFinished) {
    // The parameters are taken by value because the routine outlives the call that started it; a
    // reference to the caller's URL could dangle after the first wait.
    std::optional<std::string> cached = AttachmentCache::Instance().TryGetCachedLocalFile(fileUrl);
    const float start = static_cast<float>(Now());
    // A centred pivot lets the spinner turn about the middle of the image. It moves to the bottom
    // edge before the picture is shown.
    if (Image* i = target.Get()) i->Transform().pivot = {0.5f, 0.5f};

    std::optional<Texture> texture;
    if (cached) {
        texture = LoadPicture(*cached);
        if (!texture) {
            if (Image* i = target.Get()) ShowNothing(*i, fileUrl, "the cached copy cannot be read");
            co_return;
        }
    } else {
        std::shared_ptr<IHttpClient> client = RawImageExtensions::HttpClient();
        if (!client || !IsWebAddress(fileUrl)) {
            if (Image* i = target.Get())
                ShowNothing(*i, fileUrl, client ? "not a web address" : "no HTTP client");
            co_return;
        }
        // Shared with the callback, which may outlive this routine's frame and must still have
        // somewhere to write.
        auto done = std::make_shared<bool>(false);
        auto answer = std::make_shared<std::optional<HttpResponse>>();
        const HttpRequestId id =
            client->Send(HttpRequestSpec{HttpMethod::Get, fileUrl, {}, {}, false},
                         [done, answer](HttpRequestId, const std::optional<HttpResponse>& r) {
                             *answer = r;
                             *done = true;
                         });
        // An image that goes away while it waits takes its exchange with it.
        struct AbortUnanswered {
            std::shared_ptr<IHttpClient> client;
            HttpRequestId id;
            std::shared_ptr<bool> done;
            ~AbortUnanswered() {
                // Runs on each way out of the block, including destruction of the suspended
                // routine. Once the callback has set done there is nothing left to abort.
                if (!*done) client->Abort(id);
            }
        } guard{client, id, done};
        // The client's own total time-out ends every exchange, so this wait is bounded.
        // A named condition: g++ 12 mishandles a lambda temporary inside a co_await expression.
        WaitUntil answered{[client, done] {
            // The exchange is driven from here: polling lets the callback run, and it stops as
            // soon as done is set.
            if (!*done) client->Poll();
            return *done;
        }};
        co_await answered;
        Image* i = target.Get();
        if (!i) co_return;
        const std::optional<HttpResponse>& r = *answer;
        // An empty answer means the exchange brought no response. Only 200 to 299 counts as
        // success, so a 304 ends as "status 304".
        if (!r || r->statusCode < 200 || r->statusCode >= 300) {
            ShowNothing(*i, fileUrl, r ? "status " + std::to_string(r->statusCode) : "no answer");
            co_return;
        }
        // Checked before anything is written or decoded. With the default limit a body of exactly
        // 8,388,608 bytes still passes.
        if (r->body.size() > RawImageExtensions::maxPictureBytes) {
            ShowNothing(*i, fileUrl,
                        "larger than " + std::to_string(RawImageExtensions::maxPictureBytes) + " bytes");
            co_return;
        }
        // Decoded before it is kept, so the cache never holds what is not a picture.
        const std::filesystem::path scratch = std::filesystem::path(Engine::Current().PersistentDataPath()) /
                                              ("picture-" + AttachmentCache::NewGuid());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadPicture opens it. The fresh GUID in the name keeps parallel
        // downloads apart.
        std::ofstream(scratch, std::ios::binary)
            .write(r->body.data(), static_cast<std::streamsize>(r->body.size()));
        texture = LoadPicture(scratch.string());
        std::error_code ec;
        // Removed whether or not decoding worked. The error_code overload keeps a failed removal
        // from throwing, and the result is ignored.
        std::filesystem::remove(scratch, ec);
        if (texture && shouldCache) {
            // The bytes are cached as received, not as decoded pixels, so a later hit goes through
            // LoadPicture again.
            AttachmentCache::Instance().CacheLocalFile(
                fileUrl, std::vector<std::uint8_t>(r->body.begin(), r->body.end()));
            AttachmentCache::Save();
        }
        if (!texture) {
            ShowNothing(*i, fileUrl, "not a picture");
            co_return;
        }
    }
    texture->name = "download:" + fileUrl;
    co_await WaitForSeconds{RawImageExtensions::waitAfterDownload};
    // The wait below equals this fade, so the sprite is swapped only once the image has had time
    // to turn transparent.
    if (Image* i = target.Get()) Tweens::Fade(*i, 0, 0.2f).SetId(i);
    co_await WaitForSeconds{0.2};
    Image* i = target.Get();
    if (!i) co_return;
    i->Transform().pivot = {0.5f, 0};
    RawImageExtensions::SetImage(*i, *texture, maxAttachmentHeight, start);
    // Called while the resize and the fade-in started by SetImage are still under way.
    if (onFinished) onFinished();
}

}  // namespace

std::shared_ptr<IHttpClient>& RawImageExtensions::HttpClient() {
    static std::shared_ptr<IHttpClient> client;
    return client;
}

void RawImageExtensions::DownloadAndSetImage(Image& targetRenderer, const std::string& fileUrl,
                                             float maxAttachmentHeight, bool shouldCache,
                                             std::function<void()> onFinished) {
    targetRenderer.StartRoutine(Download(MakeWeak(&targetRenderer), fileUrl, maxAttachmentHeight, shouldCache,
                                         std::move(onFinished)));
}

Vector2 RawImageExtensions::FittedSize(float tw, float th, float maxAttachmentHeight, float parentWidth) {
    // Height is limited first, then width, both keeping the ratio, and a small picture is never
    // enlarged. A 400 x 600 picture with maximum height 300 becomes 200 x 300; in a parent 250
    // wide the room is 180, so it ends at 180 x 270. A zero height takes ratio 1 to avoid the
    // division.
    const float ratio = th != 0 ? tw / th : 1;
    Vector2 size{tw, th};
    if (th > maxAttachmentHeight) size = {ratio * maxAttachmentHeight, maxAttachmentHeight};
    const float room = parentWidth - 70;
    if (size.x > room && ratio != 0) size = {room, room / ratio};
    return {std::fabs(size.x), std::fabs(size.y)};
}

void RawImageExtensions::SetImage(Image& target, const Texture& tex, float maxAttachmentHeight,
                                  float startDownloadTime) {
    RectTransform& rt = target.Transform();
    rt.pivot.y = 0;
    StopSpinner(target);
    const RectTransform* parent = rt.Parent();
    // Without a parent the added 70 cancels the margin FittedSize takes off, so the image's own
    // width is the limit.
    const float parentWidth = parent ? parent->Size().x : rt.Size().x + 70;
    const Vector2 size = FittedSize(static_cast<float>(tex.width), static_cast<float>(tex.height),
                                    maxAttachmentHeight, parentWidth);
    // A picture ready within 0.1 s gets its size at once; a later one grows or shrinks into place
    // from the present size.
    if (Now() - startDownloadTime < 0.1)
        rt.sizeDelta = size;
    else
        Tweens::To([&rt] { return rt.sizeDelta; }, [&rt](Vector2 v) { rt.sizeDelta = v; }, size, 0.3f)
            .SetTarget(target.Object().Watch());
    // The delay equals the resize time, so the picture starts to appear when its size has settled.
    Tweens::Fade(target, 1, 0.2f).SetDelay(0.3f).SetId(&target);
    target.sprite = MakeSprite(tex);
}

}  // namespace oudiro
