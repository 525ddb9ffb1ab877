/*
 * Turns the values of the two chat enums into fixed text. The switches have no default, which lets
 * a compiler warn when an enum gains a member; a byte that matches no member ends at "Unknown".
 */
#include "cloud/social/ClubhallChat.h"

namespace oudiro {

const char* MemberChangeTypeName(MemberChangeType type) {
    switch (type) {
        case MemberChangeType::AcceptedMembers:
            return "AcceptedMembers";
        case MemberChangeType::PendingMembers:
            return "PendingMembers";
        case MemberChangeType::AllMembers:
            return "AllMembers";
    }
    return "Unknown";
}

const char* ClubhallInviteReactionName(ClubhallInviteReaction reaction) {
    switch (reaction) {
        case ClubhallInviteReaction::Accept:
            return "Accept";
        case ClubhallInviteReaction::Reject:
            return "Reject";
        case ClubhallInviteReaction::Cancel:
            return "Cancel";
    }
    return "Unknown";
}

}  // namespace oudiro
