/*
 * Each accessor returns a setting compiled into the program, as a string or a 64-bit number;
 * nothing is read at run time, so changing an address or the agent's id takes a rebuild.
 */
#include "account/AccountLinks.h"

namespace oudiro {

std::string AccountLinks::PrivacyPolicy() {
    return OUDIRO_PRIVACY_URL;
}
std::string AccountLinks::TermsOfUse() {
    return OUDIRO_TERMS_URL;
}
std::string AccountLinks::StorePage() {
    return OUDIRO_STORE_URL;
}
std::string AccountLinks::Instagram() {
    return OUDIRO_INSTAGRAM_URL;
}
std::string AccountLinks::Twitter() {
    return OUDIRO_TWITTER_URL;
}
std::string AccountLinks::Facebook() {
    return OUDIRO_FACEBOOK_URL;
}
std::string AccountLinks::SupportMail() {
    return OUDIRO_SUPPORT_MAIL;
}
std::int64_t AccountLinks::SupportAgentAuthorId() {
    return OUDIRO_SUPPORT_AGENT_ID;
}

}  // namespace oudiro
