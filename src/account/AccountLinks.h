#pragma once

#include <cstdint>
#include <string>

namespace oudiro {

// The maker's addresses, settings of the build (they belong to the maker, not to the code):
// configure with -DOUDIRO_PRIVACY_URL=... and the like.
struct AccountLinks {
    static std::string PrivacyPolicy();
    static std::string TermsOfUse();
    static std::string StorePage();
    static std::string Instagram();
    static std::string Twitter();
    static std::string Facebook();
    static std::string SupportMail();
    // The support team's agent account on the ticket service.
    static std::int64_t SupportAgentAuthorId();
};

}  // namespace oudiro
