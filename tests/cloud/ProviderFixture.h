#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "cloud/APIRequestProvider.h"
#include "cloud/FakeHttpClient.h"
#include "engine/HeadlessSession.h"

namespace oudiro::test {

// A headless engine on a virtual clock, a scripted HTTP client and a provider pumped by the frame.
class ProviderFixture : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};

    ProviderFixture() {
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
    }
    void Frames(int n) { session.engine.StepFrames(n); }
    const HttpRequestSpec& LastSent() const { return http->sent.back().request; }
};

}  // namespace oudiro::test
