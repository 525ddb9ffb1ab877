// The remote-settings file against outside bytes: a fetch of any file content ends, and every
// setting then reads as a value of its type (the file's own or the default), whatever the file held.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/FileRemoteConfigService.h"
#include "appservices/PlatformServicesInitializer.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    static HeadlessSession session;
    static ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    static const auto path = session.dataFolder / FileRemoteConfigService::DefaultFileName;
    static const auto services = [] {
        auto s = std::make_shared<FileRemoteConfigService>(path);
        PlatformServicesInitializer::SetServices(s);
        PlatformServicesInitializer::Initialize();
        return s;
    }();

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto fetch = FeltboxRemoteSettings::FetchBareConfigsAsync();
    if (!fetch->isFinished) std::abort();

    (void)FeltboxRemoteSettings::useTcpNetworkStack();
    (void)FeltboxRemoteSettings::AutoShowAnnouncements();
    (void)FeltboxRemoteSettings::enableMaintenanceMode();
    (void)FeltboxRemoteSettings::reloadTimeoutInMinutes();
    if (std::isnan(FeltboxRemoteSettings::CardShineWidth()) ||
        std::isnan(FeltboxRemoteSettings::CardShineSpeed()))
        std::abort();
    return 0;
}
