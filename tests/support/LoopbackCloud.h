#pragma once

// The game's cloud clients against a stand-in backend on loopback, which speaks plain HTTP.

#include <memory>
#include <string>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/account/TrixCloudService.h"

namespace oudiro::testsupport {

inline std::unique_ptr<APIRequestProvider> MakeBackendProvider(const std::string& baseUrl) {
    auto provider = std::make_unique<APIRequestProvider>(std::make_shared<CurlHttpClient>());
    provider->CurrentAPIServerUrl = baseUrl;
    provider->ForceHttps = false;
    provider->CurrentApp = CloudUrls::App::Trix;
    return provider;
}

// The game's root of services, enabled.
inline std::unique_ptr<TrixCloudService> MakeBackendRoot(const std::string& baseUrl) {
    auto root = std::make_unique<TrixCloudService>(std::make_shared<CurlHttpClient>());
    root->OnEnableService();
    root->CurrentAPIServerUrl = baseUrl;
    root->ForceHttps = false;
    root->CurrentApp = CloudUrls::App::Trix;
    return root;
}

}  // namespace oudiro::testsupport
