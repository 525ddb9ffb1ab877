#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/APIRequestProvider.h"
#include "cloud/records/AccountRecords.h"

namespace oudiro {

// The signed-in account as the progression services read it, asked again at each request; null
// while nobody is signed in. The account service (or a test) supplies it.
using CurrentAccountSource = std::function<std::shared_ptr<const Account>()>;

inline std::string CurrentToken(const CurrentAccountSource& source) {
    auto account = source ? source() : nullptr;
    return account ? account->authToken : std::string();
}

// Enqueues a request that the pump never resends: for calls whose effect on the backend must not
// be repeated when an answer is lost.
template <class Make>
auto EnqueueWithoutRetry(APIRequestProvider& provider, Make make) {
    const std::int32_t retries = provider.NumberOfRetries;
    provider.NumberOfRetries = 0;
    auto request = make();
    provider.NumberOfRetries = retries;
    return request;
}

}  // namespace oudiro
