#pragma once

#include <string>

#include "cloud/records/ChatRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "translation/LocalizedLayout.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerBadge.h"

namespace oudiro {

// A member's chat line: sender's card, role, level, the text and its age. The player's own lines
// sit on one side, everyone else's mirrored to the other.
class ChatMessageCell : public Component {
public:
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> nameLabel;
    WeakRef<Text> messageLabel;
    WeakRef<Text> roleLabel;
    WeakRef<Text> levelLabel;
    WeakRef<Text> messageAge;
    WeakRef<LocalizedLayout> chatBoxLayout;
    WeakRef<LocalizedLayout> avatarLayout;

    ChatMessage message;
    static constexpr bool isChatMessage = true;
    const DateTime& timestamp() const { return message.timestamp; }
    bool isMirrored() const;

    void Set(const ChatMessage& chatMessage, const ISuperThinProfile& sender, const std::string& roleName);
    void UpdateTimeAgo();
};

// A Clubhall event line (joined, left, kicked, new role): text and age only.
class ChatEventCell : public Component {
public:
    WeakRef<Text> text;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<StaticAvatar> playerAvatar;
    WeakRef<Text> messageAge;

    ClubhallMessage message;
    static constexpr bool isChatMessage = false;
    const DateTime& timestamp() const { return message.timestamp; }

    void Set(const ClubhallMessage& eventMessage);
};

}  // namespace oudiro
