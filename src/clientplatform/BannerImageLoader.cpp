/*
 * Fetches a banner picture over HTTP, stores it as a file and has the platform decode it,
 * answering with nothing when a step fails. LoadImage sends the request and makes sure a single
 * per-frame hook polls the client while answers are due. The response callback then checks the
 * answer, writes the file, checks the image and hands over the texture.
 */
#include "clientplatform/BannerImageLoader.h"

#include <filesystem>
#include <fstream>

#include "clientplatform/PushNotificationsService.h"
#include "cloud/IHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

// Without an engine there is no frame to wait for, so the action runs before this returns.
void NextFrame(std::function<void()> action) {
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(std::move(action));
    } else {
        action();
    }
}

}  // namespace

HttpBannerImageLoader::HttpBannerImageLoader(std::shared_ptr<IHttpClient> httpClient)
    : http(std::move(httpClient)) {}

HttpBannerImageLoader::~HttpBannerImageLoader() {
    *alive = false;
    // The hook captures this, so it must go before the members it reads.
    pollHook.Remove();
}

void HttpBannerImageLoader::LoadImage(const std::string& url, Completion onLoaded) {
    if (!http || !IsWebLink(url) || !Engine::TryCurrent()) {
        NextFrame([onLoaded] { onLoaded(std::nullopt); });
        return;
    }
    ++pending;
    // One hook serves all loads; it stays after the last answer but polls only while pending is
    // above zero.
    if (!pollHook.IsActive())
        pollHook = Routine::OnGlobalUpdate().Add([this] {
            if (pending > 0) http->Poll();
        });
    std::weak_ptr<bool> weak = alive;
    HttpRequestSpec spec;
    spec.url = url;
    http->Send(std::move(spec),
               [this, weak, onLoaded](HttpRequestId, const std::optional<HttpResponse>& response) {
                   // The client is shared and can outlive the loader. Once the loader is gone its
                   // members must not be touched, and onLoaded is not called.
                   if (weak.expired()) return;
                   // Counted down before the checks, so failed answers end the polling too.
                   --pending;
                   if (!response || response->statusCode != 200 || response->body.empty() ||
                       response->body.size() > limits.maxFileBytes) {
                       onLoaded(std::nullopt);
                       return;
                   }
                   Engine* engine = Engine::TryCurrent();
                   if (!engine) {
                       onLoaded(std::nullopt);
                       return;
                   }
                   namespace fs = std::filesystem;
                   std::error_code ec;
                   const fs::path folder = fs::path(engine->PersistentDataPath()) / "InHouseAds";
                   // The error is not read here: a missing folder makes the open below fail, and
                   // the load answers with nothing.
                   fs::create_directories(folder, ec);
                   const fs::path file = folder / ("banner-" + std::to_string(++fileCounter) + ".img");
                   {
                       // The block closes the stream, so the buffered bytes are in the file before
                       // it is checked and decoded.
                       std::ofstream out(file, std::ios::binary | std::ios::trunc);
                       out.write(response->body.data(), static_cast<std::streamsize>(response->body.size()));
                       if (!out) {
                           onLoaded(std::nullopt);
                           return;
                       }
                   }
                   // Checked before decoding: a picture from outside may claim any size.
                   if (!CheckImageFile(file.string(), limits).empty()) {
                       fs::remove(file, ec);
                       onLoaded(std::nullopt);
                       return;
                   }
                   onLoaded(engine->Platform().LoadTexture(file.string()));
               });
}

bool FakeBannerImageLoader::Answer(std::optional<Texture> texture) {
    if (waiting.empty()) return false;
    auto callback = std::move(waiting.front());
    // Taken out of the queue before it runs, so a callback may start another load.
    waiting.erase(waiting.begin());
    NextFrame([callback, texture] { callback(texture); });
    return true;
}

}  // namespace oudiro
