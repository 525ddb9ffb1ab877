#pragma once

#include <map>
#include <memory>
#include <vector>

#include "cloud/IHttpClient.h"

namespace oudiro {

// The HTTP client over libcurl's multi interface. Nothing runs on a thread of its own: Poll
// advances every transfer without blocking and then delivers what finished, so completions
// arrive on the polling (main) thread. One instance can serve several request providers.
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // The process's shared client, made on first use.
    static std::shared_ptr<CurlHttpClient> Shared();

    HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                       HttpUploadProgress onUploadProgress = {}) override;
    void Abort(HttpRequestId id) override;
    void Poll() override;
    std::size_t PendingCount() const override { return transfers.size(); }

private:
    struct Transfer;
    void Release(Transfer& transfer);

    void* multi = nullptr;
    HttpRequestId nextId = 0;
    int appliedHostLimit = -1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    std::vector<HttpRequestId> failedToStart;
};

}  // namespace oudiro
