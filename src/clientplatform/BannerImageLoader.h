#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientplatform/GalleryService.h"
#include "engine/Event.h"
#include "engine/Resources.h"

namespace oudiro {

class IHttpClient;

// Downloads a picture by address and decodes it; the answer (nothing on any failure) comes on a
// later frame.
class IBannerImageLoader {
public:
    using Completion = std::function<void(std::optional<Texture> texture)>;
    virtual ~IBannerImageLoader() = default;
    virtual void LoadImage(const std::string& url, Completion onLoaded) = 0;
};

// Over an HTTP client polled once per frame: only http(s) addresses, a 200 answer, a body within
// the limits whose header is a picture within the limits; the bytes are written to a file of the
// data folder ("InHouseAds/") and decoded by the platform.
class HttpBannerImageLoader : public IBannerImageLoader {
public:
    explicit HttpBannerImageLoader(std::shared_ptr<IHttpClient> httpClient);
    ~HttpBannerImageLoader() override;
    HttpBannerImageLoader(const HttpBannerImageLoader&) = delete;
    HttpBannerImageLoader& operator=(const HttpBannerImageLoader&) = delete;

    ImageLimits limits;

    void LoadImage(const std::string& url, Completion onLoaded) override;

private:
    std::shared_ptr<IHttpClient> http;
    EventSubscription pollHook;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int pending = 0;
    int fileCounter = 0;
};

// A loader for tests: each load waits until answered; the answer arrives on a later frame.
class FakeBannerImageLoader : public IBannerImageLoader {
public:
    void LoadImage(const std::string& url, Completion onLoaded) override {
        urls.push_back(url);
        waiting.push_back(std::move(onLoaded));
    }
    // Answers the oldest waiting load; false when none waits.
    bool Answer(std::optional<Texture> texture);
    std::vector<std::string> urls;

private:
    std::vector<Completion> waiting;
};

}  // namespace oudiro
