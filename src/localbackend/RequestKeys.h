#pragma once

#include <cstdint>
#include <functional>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

// POSTs named by a request key (the "Idempotency-Key" header) are applied once: the key, with the
// request's fingerprint and its answer, is stored in the same transaction as what the request
// changed, and every repeat within KeptMs is answered from the store, also after a restart. A key
// is the caller's own (it is stored under the caller's credential), a repeat with another method,
// path, query or body is refused with 422, and the stored answer is sealed with the key itself, so
// the database alone does not give back an answer's token. POSTs without a key, and other
// methods, run as they come.
//
//   return RequestKeys::Serve(ctx, [&] { return route.handler(ctx); });
class RequestKeys {
public:
    static constexpr const char* Header = "Idempotency-Key";
    static constexpr int64_t KeptMs = 24 * 60 * 60 * 1000;
    static constexpr size_t MaxKeyBytes = 255;
    // Answers above this size are not kept (no POST of the service answers that much).
    static constexpr size_t MaxKeptAnswerBytes = 256 * 1024;

    // Runs `run` for the request in ctx, or answers it from its stored key.
    static HttpResponse Serve(RouteContext& ctx, const std::function<HttpResponse()>& run);
};

}  // namespace oudiro::localbackend
