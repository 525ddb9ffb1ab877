#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

class IHttpClient;

// Shows a remote picture in an image: a spinner until it arrives, a local copy kept in the
// attachment cache, and a size that fits the screen.
//
//   RawImageExtensions::DownloadAndSetImage(picture, url, 300);
struct RawImageExtensions {
    // The cloud core's HTTP client; the start-up sets it. Without one every download fails.
    static std::shared_ptr<IHttpClient>& HttpClient();
    // Seconds the picture waits after it arrived before it shows (the spinner keeps turning).
    static inline float waitAfterDownload = 5;
    // A larger answer is refused rather than held in memory and decoded.
    static inline std::size_t maxPictureBytes = 8u * 1024 * 1024;

    // Starts the download on the image's own component; a failed download stops the spinner and
    // shows nothing (onFinished is not called).
    static void DownloadAndSetImage(Image& targetRenderer, const std::string& fileUrl,
                                    float maxAttachmentHeight, bool shouldCache = true,
                                    std::function<void()> onFinished = {});
    static void SetImage(Image& targetRenderer, const Texture& tex, float maxAttachmentHeight,
                         float startDownloadTime = 0);
    // The shown size of a tw x th picture: no higher than maxHeight, no wider than the parent
    // width less 70.
    static Vector2 FittedSize(float tw, float th, float maxAttachmentHeight, float parentWidth);
};

}  // namespace oudiro
