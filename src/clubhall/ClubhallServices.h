#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cloud/social/ClubhallService.h"

namespace oudiro {

class Text;
class ClientMatchmakerScope;
class EventCounter;

// How the Clubhall screens reach their services; each answers null (or nothing) while the
// service is absent, so a screen shown offline or before log-in does nothing instead of failing.
namespace ClubhallServices {

IClubhallService* Clubhalls();
ICloudService* Cloud();
std::int32_t CurrentUserID();
bool IsGuest();
// The chat service is enabled and has its Clubhall channel.
bool IsChatServiceEnabled();
IClubhallChannel* ClubhallChannel();
EventCounter* UnreadCounter();
std::shared_ptr<ClientMatchmakerScope> Matchmaker();
std::int32_t MemberLimit();

// A player's text (a name, a description, a chat line) with its tags neutralised, shown with the
// direction its letters give.
void SetPlayerText(Text& label, const std::string& text);
// A translated fixed text.
void SetTerm(Text& label, const std::string& key);

}  // namespace ClubhallServices
}  // namespace oudiro
