/*
 * Ties the player's Clubhall membership to backend requests, cached lists, events and a chat
 * client. Callers work through an abstract interface; the concrete class adds chat channel access,
 * lookup by URL and direct setting of the current Clubhall. Most operations hand back a shared
 * request object, while pending members, roles and messages are read through cache objects owned
 * by the service. Membership is not held in a flag: it follows from whether there is a current
 * Clubhall. The cloud root passed at construction supplies the request provider and the account,
 * so it has to outlive the service.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/ItemPage.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/RecordCaches.h"
#include "cloud/social/ClubhallChat.h"
#include "engine/Event.h"

namespace oudiro {

using ClubhallMembers = std::vector<ClubhallMember>;
using ClubhallRoles = std::vector<ClubhallRole>;
using ClubhallMessages = std::vector<ClubhallMessage>;

// Whose messages the cached Clubhall messages are: user and Clubhall (-1 for none) at the last fetch.
struct MessagesOwner {
    // A fresh record holds 0 and 0, which differs from the -1 stored after a fetch made outside a
    // Clubhall. User 7 without a Clubhall gives {7, -1}, so "not fetched yet" and "fetched with no
    // Clubhall" stay distinct.
    int32_t userID = 0;
    int32_t clubhallID = 0;
};

// Code holding only this type can look a Clubhall up by number but not by URL, and cannot reach
// the chat channels or set the current Clubhall; those belong to ClubhallService.
class IClubhallService {
public:
    virtual ~IClubhallService() = default;
    virtual void UseChatService(const std::string& chatServerHostname, int32_t chatServerPort) = 0;
    virtual bool isChatServiceEnabled() const = 0;
    virtual bool isInClubhall() const = 0;
    // Empty when the player is in no Clubhall. A caller that keeps the pointer keeps that record
    // alive, even after another Clubhall has become the current one.
    virtual std::shared_ptr<Clubhall> currentClubhall() const = 0;
    // A raw pointer without ownership: unlike the result of currentClubhall(), holding it keeps
    // nothing alive, so fetch it again rather than store it.
    virtual ClubhallMember* currentClubhallMember() const = 0;
    // Returns the cache object itself, not a copy of the list, so callers share one state and the
    // reference is good only while the service lives. The same goes for the two caches below.
    virtual CloudCachedObject<ClubhallMessages>& Messages() = 0;
    virtual CloudCachedObject<ClubhallMembers>& PendingMembers() = 0;
    virtual CloudCachedObject<ClubhallRoles>& Roles() = 0;
    virtual Event<std::shared_ptr<Clubhall>>& OnClubhallStatusChanged() = 0;
    virtual Event<std::shared_ptr<Clubhall>>& OnClubhallDetailsModified() = 0;
    virtual Event<std::shared_ptr<Clubhall>>& OnClubhallMembersModified() = 0;
    virtual std::shared_ptr<TypedAPIRequest<Clubhall>> CreateClubhall(const std::string& clubhallName,
                                                                      const std::string& description,
                                                                      bool makePublic, bool auto_approve,
                                                                      const ClubhallEmblem& emblem) = 0;
    // The optionals separate "not given" from a real value: std::nullopt is not an empty
    // description, and isPrivate = false is not an absent isPrivate. The emblem uses a null
    // pointer for the same purpose. Mind the polarity against CreateClubhall: makePublic = true
    // there corresponds to isPrivate = false here.
    virtual std::shared_ptr<TypedAPIRequest<Clubhall>> PatchClubhall(
        const std::optional<std::string>& description, std::optional<bool> isPrivate,
        std::optional<bool> autoApproveMemberRequests, const ClubhallEmblem* emblem) = 0;
    virtual std::shared_ptr<TypedAPIRequest<Clubhall>> GetClubhall(int32_t clubhallID, bool fetchMembers,
                                                                   bool fetchProducts) = 0;
    virtual std::shared_ptr<TypedAPIRequest<std::vector<Clubhall>>> GetAvailableClubhalls() = 0;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> GetTopClubhalls() = 0;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> SearchClubhalls(const std::string& name) = 0;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> LoadClubhallMembers(
        const std::shared_ptr<Clubhall>& clubhall) = 0;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> FetchClubhallMembers(
        int32_t clubhallID) = 0;
    virtual std::shared_ptr<APIRequest> SendClubhallJoinRequest(int32_t clubhallID, bool autoApprove) = 0;
    virtual std::shared_ptr<APIRequest> SendClubhallInvite(int32_t targetUserID) = 0;
    // Null (and an error line) for a reaction outside Accept, Reject, Cancel.
    // The member is matched by its member_id when the answer comes (lists may change meanwhile).
    virtual std::shared_ptr<APIRequest> ProcessInviteReaction(const ClubhallMember& member,
                                                              ClubhallInviteReaction reaction) = 0;
    virtual std::shared_ptr<APIRequest> KickMember(const ClubhallMember& member) = 0;
    virtual std::shared_ptr<APIRequest> SetMemberRole(const ClubhallMember& member,
                                                      const ClubhallRole& role) = 0;
    virtual std::shared_ptr<APIRequest> DeleteCurrentClubhall() = 0;
    virtual std::shared_ptr<APIRequest> LeaveCurrentClubhall() = 0;
    virtual void ResetAccountSpecificData() = 0;
    // Works on the caller's own vector through the reference, so a pointer or index taken before
    // the call may name a different member afterwards.
    virtual void SortClubhallMembers(std::vector<ClubhallMember>& members) = 0;
    // The returned request is the untyped base, so the Clubhall itself reaches the caller through
    // onFinish, not through the request's type.
    virtual std::shared_ptr<BaseAPIRequest> GetClubhallWithMembers(
        int32_t clubhallID, std::function<void(std::shared_ptr<Clubhall>)> onFinish) = 0;
    virtual std::shared_ptr<SuperThinProfile> FindMessageSenderOrReceiver(int32_t userID) = 0;
};

// The client of the backend's Clubhall endpoints: the current Clubhall (kept in the current
// profile, whose record lives in the shared Clubhall cache), creation and editing, discovery,
// members, pending memberships, invitations and their answers, kicks, leaving, the role table, role
// changes and the Clubhall messages, and the tie to the Clubhall chat. It checks no permission
// itself: the backend decides; the role's permissions only decide what screens offer.
//
//   auto clubhalls = std::make_shared<ClubhallService>(root);
//   clubhalls->UseChatService("chat.example.org", 26020);   // with MakeChatService installed
//   clubhalls->CreateClubhall("Cedars", "", true, false, ClubhallEmblem{})->ContinueWith(...);
class ClubhallService : public IClubhallService {
public:
    // Keeps a reference to the root, not a copy. Being explicit, it stops an ICloudService from
    // turning into a service by implicit conversion.
    explicit ClubhallService(ICloudService& cloud);
    ~ClubhallService() override;
    // Deleting the copy operations also leaves the class without implicit moves, so the address of
    // a service and of its caches and events stays fixed for its whole life.
    ClubhallService(const ClubhallService&) = delete;
    ClubhallService& operator=(const ClubhallService&) = delete;

    // Made by the chat library; the program that composes the libraries installs it.
    static inline ChatClientServiceFactory MakeChatService;
    static ClubhallCache& SharedClubhallCache() { return ClubhallCache::Shared(); }

    void UseChatService(const std::string& chatServerHostname, int32_t chatServerPort) override;
    // Reports the flag alone. It does not tell whether a chat client exists, which is why the
    // online checks below test both.
    bool isChatServiceEnabled() const override { return chatEnabled; }
    // Derived from currentClubhall() on every call, so there is no second membership flag that
    // could fall out of step.
    bool isInClubhall() const override { return currentClubhall() != nullptr; }
    std::shared_ptr<Clubhall> currentClubhall() const override;
    ClubhallMember* currentClubhallMember() const override;
    CloudCachedObject<ClubhallMessages>& Messages() override { return messages; }
    CloudCachedObject<ClubhallMembers>& PendingMembers() override { return pendingMembers; }
    CloudCachedObject<ClubhallRoles>& Roles() override { return roles; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallStatusChanged() override { return onStatusChanged; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallDetailsModified() override { return onDetailsModified; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallMembersModified() override { return onMembersModified; }

    IChatClientService* chatService() const { return chat.get(); }
    // Null while there is no chat client; otherwise the address of a channel reached through that
    // client. The pointer is borrowed, so it must not be used once the client is gone.
    IClubhallChannel* ClubhallChatChannel() const { return chat ? &chat->GetClubhallChannel() : nullptr; }
    IGeneralChatChannel* GeneralChatChannel() const { return chat ? &chat->GetGeneralChannel() : nullptr; }
    bool IsClubhallChatOnline() const {
        // The order of the tests matters. With chatEnabled true and chat empty, evaluation stops
        // at the second test and gives false; without that test, the null from
        // ClubhallChatChannel() would be dereferenced.
        return chatEnabled && chat && ClubhallChatChannel()->isChannelActive();
    }
    // Relies on the same short circuit: GeneralChatChannel() is null without a chat client.
    bool IsGeneralChatOnline() const { return chatEnabled && chat && GeneralChatChannel()->IsActive(); }
    const MessagesOwner& messagesOwner() const { return owner; }

    std::shared_ptr<TypedAPIRequest<Clubhall>> CreateClubhall(const std::string& clubhallName,
                                                              const std::string& description, bool makePublic,
                                                              bool auto_approve,
                                                              const ClubhallEmblem& emblem) override;
    std::shared_ptr<TypedAPIRequest<Clubhall>> PatchClubhall(const std::optional<std::string>& description,
                                                             std::optional<bool> isPrivate,
                                                             std::optional<bool> autoApproveMemberRequests,
                                                             const ClubhallEmblem* emblem) override;
    std::shared_ptr<TypedAPIRequest<Clubhall>> GetClubhall(int32_t clubhallID, bool fetchMembers,
                                                           bool fetchProducts) override;
    // This overload is not part of IClubhallService, so it can be called only through the concrete
    // type.
    std::shared_ptr<TypedAPIRequest<Clubhall>> GetClubhall(const std::string& clubhallUrl, bool fetchMembers,
                                                           bool fetchProducts);
    std::shared_ptr<TypedAPIRequest<std::vector<Clubhall>>> GetAvailableClubhalls() override;
    std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> GetTopClubhalls() override;
    std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> SearchClubhalls(const std::string& name) override;
    std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> LoadClubhallMembers(
        const std::shared_ptr<Clubhall>& clubhall) override;
    std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> FetchClubhallMembers(
        int32_t clubhallID) override;
    std::shared_ptr<APIRequest> SendClubhallJoinRequest(int32_t clubhallID, bool autoApprove) override;
    std::shared_ptr<APIRequest> SendClubhallInvite(int32_t targetUserID) override;
    std::shared_ptr<APIRequest> ProcessInviteReaction(const ClubhallMember& member,
                                                      ClubhallInviteReaction reaction) override;
    std::shared_ptr<APIRequest> KickMember(const ClubhallMember& member) override;
    std::shared_ptr<APIRequest> SetMemberRole(const ClubhallMember& member,
                                              const ClubhallRole& role) override;
    std::shared_ptr<APIRequest> DeleteCurrentClubhall() override;
    std::shared_ptr<APIRequest> LeaveCurrentClubhall() override;
    void ResetAccountSpecificData() override;
    void SortClubhallMembers(std::vector<ClubhallMember>& members) override;
    std::shared_ptr<BaseAPIRequest> GetClubhallWithMembers(
        int32_t clubhallID, std::function<void(std::shared_ptr<Clubhall>)> onFinish) override;
    std::shared_ptr<SuperThinProfile> FindMessageSenderOrReceiver(int32_t userID) override;

    // Requires a current Clubhall (throws std::logic_error otherwise).
    std::shared_ptr<TypedAPIRequest<Clubhall>> FetchCurrentClubhall(bool fetchMembers, bool fetchProducts,
                                                                    bool assignCurrentClubhallFromResponse);
    std::shared_ptr<APIRequest> UpdateCurrentUserClubhall();

    void SetCurrentClubhall(std::shared_ptr<Clubhall> newClubhall);
    void ValidateUpdateMessages();

private:
    // Asks the root on every use instead of storing the provider, so nothing here can hold on to
    // an outdated one. account() works the same way.
    APIRequestProvider& provider() { return cloud.requestProvider(); }
    IAccountService* account() const { return cloud.Account(); }
    std::string Token() const;
    void SetCurrentClubhallFromResponse(TypedAPIResponse<Clubhall>& response);
    void ApplyResponseClubhall(std::shared_ptr<Clubhall> clubhall);
    // Returns nothing and takes the cache's own completion type, so the outcome has to travel
    // through onFinish. The role and message fetches have the same shape.
    void FetchClubhallPendingMembers(CloudCachedObject<ClubhallMembers>::Completion onFinish);
    void FetchClubhallRoles(CloudCachedObject<ClubhallRoles>::Completion onFinish);
    void FetchClubhallMessages(CloudCachedObject<ClubhallMessages>::Completion onFinish);
    void UpdateRoles(const std::shared_ptr<ClubhallRoles>& table);
    void UpdateClubhallProducts(const std::shared_ptr<Clubhall>& newClubhall);
    void InitializeChat();
    void AccountService_OnLogInChange(bool isLoggedIn);
    void AccountService_OnLogInSuccess();
    void FetchClubhallAfterLogIn();
    // The signed-in player's profile in the current form (base fields only), which names its Clubhall.
    std::shared_ptr<APIRequest> OwnProfileRequest();
    // Static, so it works from the reply without access to this service's members.
    static std::shared_ptr<Clubhall> ProfileReplyClubhall(const APIResponse& reply);

    // Declared first and therefore initialised first, so the initialisers of the members below may
    // already use it.
    ICloudService& cloud;
    // A separately allocated flag with shared ownership. A pending callback that captured a copy
    // can still read it after the service is destroyed, which a plain bool member would not allow.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    CloudCachedObject<ClubhallMembers> pendingMembers;
    CloudCachedObject<ClubhallMessages> messages;
    CloudCachedObject<ClubhallRoles> roles;
    MessagesOwner owner;
    bool chatEnabled = false;
    // Starts empty, independently of chatEnabled; the channel accessors return null until it is
    // set.
    std::shared_ptr<IChatClientService> chat;
    Event<std::shared_ptr<Clubhall>> onStatusChanged;
    Event<std::shared_ptr<Clubhall>> onDetailsModified;
    Event<std::shared_ptr<Clubhall>> onMembersModified;
    // Has the same parameter type as UpdateRoles(), a shared role table.
    CloudCallback<const std::shared_ptr<ClubhallRoles>&> rolesFetched;
    // Declared last and so destroyed first: the subscriptions go while the events, chat client and
    // caches above still exist. Moved higher up, they would outlast members that a handler may
    // use.
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace oudiro
