// The preferences file against outside bytes: loading never throws and never fails other than by
// giving the defaults, and what loads writes out as JSON that reads back the same.
//
// Input: the first byte's low bit picks the form of the rest: 0 the file's bytes as they stand (the
// cipher's own checks), 1 a JSON text enciphered first with the device password (the JSON reader).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "appservices/DESEncryption.h"
#include "appservices/Preferences.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    static HeadlessSession session;
    static ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    static const std::string password = "fuzz-device";
    static const std::string path = (session.dataFolder / Preferences::FileName).string();
    if (size < 1) return 0;
    Preferences::ResetStaticState(password);

    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << (data[0] & 1 ? DESEncryption::Encrypt(rest, password) : rest);
    }
    Preferences loaded = Preferences::LoadFrom(path);

    std::string json = loaded.ToJson();
    auto again = Preferences::FromJson(json);
    if (!again || again->ToJson() != json) std::abort();
    return 0;
}
