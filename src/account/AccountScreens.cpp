/*
 * Helpers the account screens share to reach the account service, report an error and compare
 * names; nothing is cached, so each call looks the cloud service up again.
 */
#include "account/AccountScreens.h"

#include <unicode/unistr.h>

#include "client/PopupView.h"
#include "client/Services.h"
#include "cloud/account/AccountService.h"

namespace oudiro::AccountScreens {

AccountService* Service() {
    auto cloud = Services::Get<ICloudService>(false);
    // The cast also gives null when the cloud's account object is of another type, so callers test
    // the result.
    return cloud ? dynamic_cast<AccountService*>(cloud->Account()) : nullptr;
}

PopupView& ShowError(const std::string& messageKey) {
    return Loomwork::View::ShowPopup<PopupView>().SetTranslatedErrorMessage(messageKey);
}

bool SameUserName(const std::string& a, const std::string& b) {
    icu::UnicodeString ua = icu::UnicodeString::fromUTF8(a);
    icu::UnicodeString ub = icu::UnicodeString::fromUTF8(b);
    ua.foldCase();
    ub.foldCase();
    return ua == ub;
}

}  // namespace oudiro::AccountScreens
