/*
 * Looks up the services the Clubhall screens need and steps from one to the next, testing each
 * link, so a missing one ends in null, 0 or false. Nothing is cached: every call asks the service
 * registry again. Two helpers set label texts, one for player-written text and one for translated
 * terms.
 */
#include "clubhall/ClubhallServices.h"

#include "chat/ChatClient.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/ExtrasService.h"
#include "engine/ui/Graphic.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/TranslateUtility.h"

namespace oudiro::ClubhallServices {

ICloudService* Cloud() {
    // The plain pointer carries no ownership, so use it at once and do not store it.
    return Services::Get<ICloudService>(false).get();
}

IClubhallService* Clubhalls() {
    ICloudService* cloud = Cloud();
    return cloud ? cloud->Clubhalls() : nullptr;
}

std::int32_t CurrentUserID() {
    ICloudService* cloud = Cloud();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    // 0 stands for no current account.
    return current ? current->userID : 0;
}

bool IsGuest() {
    ICloudService* cloud = Cloud();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    return current && current->isGuest;
}

bool IsChatServiceEnabled() {
    return ClubhallChannel() != nullptr;
}

IClubhallChannel* ClubhallChannel() {
    // The chat parts belong to the concrete ClubhallService; another implementation of the
    // interface gives null here.
    auto* service = dynamic_cast<ClubhallService*>(Clubhalls());
    if (!service || !service->isChatServiceEnabled()) return nullptr;
    return service->ClubhallChatChannel();
}

EventCounter* UnreadCounter() {
    auto* service = dynamic_cast<ClubhallService*>(Clubhalls());
    auto* chat = service ? dynamic_cast<ChatClientService*>(service->chatService()) : nullptr;
    return chat ? &chat->chatMessageCounter() : nullptr;
}

std::shared_ptr<ClientMatchmakerScope> Matchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope() : nullptr;
}

std::int32_t MemberLimit() {
    ICloudService* cloud = Cloud();
    IExtrasService* extras = cloud ? cloud->ExtrasService() : nullptr;
    // 0 means that the limit is not known yet, so do not read it as a limit of no members.
    if (!extras || !extras->Constants().hasValue()) return 0;
    return extras->Constants().value()->clubhallPlayerLimit;
}

void SetPlayerText(Text& label, const std::string& text) {
    // Tags are neutralised before the label gets the text, so typed markup is not taken for
    // formatting.
    TranslateUtility::SetPreTranslatedText(label, NeutraliseTags(text),
                                           TranslateUtility::RTLDetection::AutoDetectRTL);
}

void SetTerm(Text& label, const std::string& key) {
    TranslateUtility::SetTranslationTerm(label, key);
}

}  // namespace oudiro::ClubhallServices
