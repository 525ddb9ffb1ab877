#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud/ILoomworkService.h"
#include "engine/Event.h"
#include "engine/Resources.h"

namespace oudiro {

// The picked image as a texture and its file path.
using ImagePickedDelegate = std::function<void(const Texture& texture, const std::string& path)>;

class IGalleryAdapter {
public:
    virtual ~IGalleryAdapter() = default;
    virtual void PickImage(ImagePickedDelegate onImagePicked) = 0;
};

// The gallery facade the support-ticket screen asks the registry for.
class GalleryService : public ILoomworkService, public IGalleryAdapter {
public:
    using ImagePickedDelegate = oudiro::ImagePickedDelegate;

    explicit GalleryService(std::shared_ptr<IGalleryAdapter> adapter) : galleryAdapter(std::move(adapter)) {}
    void PickImage(ImagePickedDelegate onImagePicked) override {
        if (galleryAdapter) galleryAdapter->PickImage(std::move(onImagePicked));
    }
    IGalleryAdapter* adapter() const { return galleryAdapter.get(); }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}

private:
    std::shared_ptr<IGalleryAdapter> galleryAdapter;
};

// What an image file's header says, read without decoding the picture.
struct ImageFileInfo {
    enum class Format { Png, Jpeg, Gif, Bmp };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
    std::uint64_t fileBytes = 0;
};

// The size limits a picture from outside must keep before it is decoded.
struct ImageLimits {
    std::uint64_t maxFileBytes = 8u << 20;
    int maxDimension = 4096;
};

// Reads the header of a PNG, JPEG, GIF or BMP file; nothing for anything else or a damaged header.
std::optional<ImageFileInfo> ReadImageFileInfo(const std::string& path);
// Why an image is refused ("" when it is acceptable): no such file, too large, too wide or high,
// not a picture.
std::string CheckImageFile(const std::string& path, const ImageLimits& limits);

// The desktop's gallery: the player drops an image file on the window while a pick is waiting.
// The file's header is checked against the limits before it is decoded; a refused file calls
// nobody (the screen keeps its picture) and ends the pick.
class PlatformGalleryAdapter : public IGalleryAdapter {
public:
    PlatformGalleryAdapter() = default;
    ~PlatformGalleryAdapter() override;
    PlatformGalleryAdapter(const PlatformGalleryAdapter&) = delete;
    PlatformGalleryAdapter& operator=(const PlatformGalleryAdapter&) = delete;

    ImageLimits limits;

    void PickImage(ImagePickedDelegate onImagePicked) override;
    bool isPicking() const { return static_cast<bool>(onImagePicked); }
    // One dropped file for the pick in progress; what the frame hook calls.
    void OnFileDropped(const std::string& path);

private:
    void Watch();
    void StopWatching();

    ImagePickedDelegate onImagePicked;
    EventSubscription frameHook;
};

// A gallery for tests: the pick waits until the test answers, and the answer arrives on a later
// frame.
class FakeGalleryAdapter : public IGalleryAdapter {
public:
    void PickImage(ImagePickedDelegate callback) override {
        ++picks;
        pending = std::move(callback);
    }
    // False when no pick is waiting.
    bool Answer(const Texture& texture, const std::string& path);
    bool isPicking() const { return static_cast<bool>(pending); }
    int picks = 0;

private:
    ImagePickedDelegate pending;
};

}  // namespace oudiro
