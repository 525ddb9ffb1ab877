// Backend answers and saved-request names are outside input: reading them must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cloud/APIResponse.h"
#include "cloud/CloudJson.h"
#include "cloud/ItemPage.h"
#include "cloud/SavedAPIRequests.h"
#include "cloud/UrlOrigin.h"
#include "cloud/Utilities.h"
#include "engine/EngineLog.h"

namespace {
struct Record {
    int id = 0;
    std::string name;
};
// Reading an ItemPage of Record reaches this by argument-dependent lookup, so it has to stay in
// the same namespace as Record.
void from_json(const oudiro::CloudJson& j, Record& r) {
    oudiro::CloudJsonUtility::ReadField(j, "id", r.id);
    oudiro::CloudJsonUtility::ReadField(j, "name", r.name);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oudiro;
    // Static, so the silent handler is added once per process and not once per input.
    static auto quiet = EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Status 400 makes this an error answer, so the text is first read as an error body and then
    // as a page.
    APIResponse response(HttpMethod::Post, HttpResponse{400, {}, text});
    (void)response.GetFailureReason();
    (void)response.GetError()->fullError();
    (void)response.Read<ItemPage<Record>>();
    (void)CloudJsonUtility::MaskSecrets(text);
    (void)UrlOrigin::Parse(text);
    (void)SavedAPIRequests::DecodeFileName(text);
    // std::out_of_range is an accepted outcome; any other exception escapes and counts as a crash.
    try {
        (void)Utilities::UrlToID(text);
    } catch (const std::out_of_range&) {
    }
    return 0;
}
