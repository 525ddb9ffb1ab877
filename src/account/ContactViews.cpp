/*
 * Drives two contact pages: one wires its buttons to the support popup and social pages, the other
 * is an abstract base that also offers Facebook and a composed support mail. The base opens some
 * pages through routines kept in a list, which a direct opening stops and clears.
 */
#include "account/ContactViews.h"

#include "account/AccountLinks.h"
#include "account/AccountScreens.h"
#include "account/CustomerSupport.h"
#include "cloud/account/AccountService.h"
#include "engine/assets/AssetCache.h"
#include "gameserver/ServerConfigs.h"
#include "runtime/Routine.h"
#include "widgets/OpenURL.h"

namespace oudiro {

std::string PercentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Taking the bytes as unsigned keeps the shift below within 0 to 15. UTF-8 text is encoded
    // byte by byte, so "é" (C3 A9) becomes "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void ContactUsViewV2::OnCreated() {
    View::OnCreated();
    if (Button* b = customerSupportButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnCustomerSupport(); }));
    if (Button* b = instagramButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnInstagram(); }));
    if (Button* b = twitterButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnTwitter(); }));
}

void ContactUsViewV2::OnCustomerSupport() {
    View::ShowPopup<CustomerSupportPopup>();
}
void ContactUsViewV2::OnInstagram() {
    oudiro::OpenURL::Open(AccountLinks::Instagram());
}
void ContactUsViewV2::OnTwitter() {
    oudiro::OpenURL::Open(AccountLinks::Twitter());
}

std::string ContactUsView::MailLink() const {
    // This value and "User" below fill in when no version or account is known. With subject "Help
    // me", version "1.20" and user "Tom & Co", the link ends in
    // "Help%20me%201.20%20Support%20Username:%20Tom%20%26%20Co".
    std::string version = "0.00";
    if (AssetCache* cache = AssetCache::Global())
        if (auto* shared = cache->GetAsset<SharedConfig>(true);
            shared && !shared->versionControl.versions.empty())
            version = shared->versionControl.LatestVersionString();
    AccountService* service = AccountScreens::Service();
    auto account = service ? service->currentAccount() : nullptr;
    const std::string user = account ? account->userName : std::string("User");
    return "mailto:" + AccountLinks::SupportMail() + "?subject=" + PercentEncode(GetMailSubject()) + "%20" +
           PercentEncode(version) + "%20Support%20Username:%20" + PercentEncode(user);
}

namespace {
// The address is taken by value because a coroutine keeps its own copy of such a parameter; a
// reference could outlive the caller's temporary string.
EngineRoutine OpenLater(std::string url) {
    oudiro::OpenURL::Open(url);
    co_return;
}
}  // namespace

void ContactUsView::OpenURL(const std::string& url) {
    // The list is emptied only here. OnInsta and OnTW just add to it, so handles gather until the
    // next direct opening.
    for (RoutineHandle& r : routines) StopRoutine(r);
    routines.clear();
    oudiro::OpenURL::Open(url);
}

void ContactUsView::OnInsta() {
    routines.push_back(StartRoutine(OpenLater(AccountLinks::Instagram())));
}

void ContactUsView::OnTW() {
    routines.push_back(StartRoutine(OpenLater(AccountLinks::Twitter())));
}

void ContactUsView::OnFB() {
    OpenURL(AccountLinks::Facebook());
}

void ContactUsView::OnContactUs() {
    OpenURL(MailLink());
}

}  // namespace oudiro
