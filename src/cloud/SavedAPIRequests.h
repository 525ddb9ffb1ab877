#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cloud/APIRequestProvider.h"

namespace oudiro {

// The backend POSTs saved as files instead of sent ("SavedAPIRequests", written by a provider
// with redirectPostRequestsToFile) and their replay by the game server: each file is posted to
// its path with the server's token, deleted on success and moved to "FailedAPIRequests" on failure.
class SavedAPIRequests {
public:
    struct Target {
        std::string path;   // "api/trix/end-game/"
        std::string query;  // without its "?"; empty when there is none
    };

    // The request a saved file's name stands for. Only a relative "api/..." path of letters,
    // digits, "-", "_" and "/", and a query of those and "=&%+.~", is accepted (no "..", no scheme, no host);
    // a name without "|" or of another shape gives nothing.
    static std::optional<Target> DecodeFileName(std::string_view fileName);
    // The part of a saved file's name before its "|": the path with "/" written ".", then, when
    // there is a query, "---" and the query with "%", "/", "?" and "|" percent-encoded, so that
    // decoding gives the query back exactly ("version=1.0.2" keeps its dots).
    static std::string EncodeFileNamePart(std::string_view path, std::string_view query);

    // Posts every saved request through the provider; the number of requests started.
    static int Replay(APIRequestProvider& provider, const std::string& token);
};

}  // namespace oudiro
