/*
 * Carries out what a player does with a Clubhall: backend requests, cached messages, pending
 * members and roles, and signals over chat. The current Clubhall lives in the signed-in player's
 * profile, not here; SetCurrentClubhall writes it there and raises onStatusChanged, to which the
 * store items and the chat connection react. The methods that change something return their
 * request after attaching a handler that updates local state on success. Reply handlers that touch
 * the service hold a weak pointer to the alive flag and test it first, because a reply can arrive
 * after the service is gone.
 */
#include "cloud/social/ClubhallService.h"

#include <algorithm>
#include <stdexcept>

#include "cloud/CloudUrls.h"
#include "cloud/IAccountService.h"
#include "cloud/economy/StoreService.h"
#include "cloud/records/RecordLayer.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// The member entries that stand for this membership, wherever a list holds them.
template <class F>
void ForEachEntry(std::vector<ClubhallMember>* list, int32_t memberID, int32_t userID, F&& f) {
    // A null list is accepted, as a cached value can be null. Both ids have to match, and f runs
    // for every match, so a duplicate entry is changed too.
    if (!list) return;
    for (ClubhallMember& m : *list)
        if (m.member_id == memberID && m.userID == userID) f(m);
}

}  // namespace

// Wires the service up: the shared Clubhall cache gets functions that reach back here, the three
// cached objects get their fetch actions, and the account and status events are subscribed to.
// Messages and pending members are given a period of four minutes, roles none.
ClubhallService::ClubhallService(ICloudService& root)
    : cloud(root),
      pendingMembers(false, nullptr, std::chrono::minutes(4)),
      messages(false, nullptr, std::chrono::minutes(4)),
      roles(false, nullptr, std::nullopt) {
    ClubhallCache& cache = ClubhallCache::Shared();
    std::weak_ptr<bool> live = alive;
    // The cache is shared and can outlive this service, so these functions test the alive flag
    // before they use this.
    cache.SetFetcher(
        [this, live](int32_t id, std::function<void(std::shared_ptr<Clubhall>)> done) {
            auto l = live.lock();
            // Completing with null, rather than just returning, lets a caller that waits for the
            // result carry on.
            if (!l || !*l) return done(nullptr);
            GetClubhallWithMembers(id, std::move(done));
        },
        [this, live](std::vector<ClubhallMember>& members) {
            if (auto l = live.lock(); l && *l) SortClubhallMembers(members);
        },
        [this, live]() -> int32_t {
            auto l = live.lock();
            auto current = l && *l ? currentClubhall() : nullptr;
            // -1 stands for no current Clubhall, as it does in owner.clubhallID.
            return current ? current->id : -1;
        });
    // These actions capture this without the flag, since the cached objects that hold them are
    // members of the service.
    messages.FetchObjectAction = [this](auto done) { FetchClubhallMessages(std::move(done)); };
    pendingMembers.FetchObjectAction = [this](auto done) { FetchClubhallPendingMembers(std::move(done)); };
    roles.FetchObjectAction = [this](auto done) { FetchClubhallRoles(std::move(done)); };
    // Kept in a member because the destructor passes the same function to Remove.
    rolesFetched = [this](const std::shared_ptr<ClubhallRoles>& table) { UpdateRoles(table); };
    roles.OnObjectFetched.Add(rolesFetched);
    // Without an account service the log-in events are skipped, and the rest of the service is
    // still set up.
    if (IAccountService* a = account()) {
        subscriptions.emplace_back(
            a->OnPlayerlogInChange().Add([this](bool loggedIn) { AccountService_OnLogInChange(loggedIn); }));
        subscriptions.emplace_back(a->OnLogInSuccess().Add([this] { AccountService_OnLogInSuccess(); }));
    }
    // Which Clubhall products the player owns depends on the Clubhall, so the store items are
    // marked anew at each status change.
    subscriptions.emplace_back(onStatusChanged.Add(
        [this](std::shared_ptr<Clubhall> clubhall) { UpdateClubhallProducts(clubhall); }));
}

// The flag goes false first, so a callback that runs while the members are being destroyed turns
// back. This is why handlers test both the lock and the value: the lock fails once the flag is
// freed, and the value is false during destruction. After that the hooks left in other objects are
// removed.
ClubhallService::~ClubhallService() {
    *alive = false;
    roles.OnObjectFetched.Remove(rolesFetched);
    subscriptions.clear();
    ClubhallCache::Shared().SetFetcher(nullptr);
}

// Gives an empty token when there is no account service; the request is built all the same.
std::string ClubhallService::Token() const {
    IAccountService* a = account();
    return a ? a->AuthToken() : std::string();
}

// Null covers no account service, no profile and no Clubhall, without telling which.
std::shared_ptr<Clubhall> ClubhallService::currentClubhall() const {
    IAccountService* a = account();
    auto profile = a ? a->currentProfile() : nullptr;
    return profile ? profile->clubhall() : nullptr;
}

// Finds the player's own entry by user id. The result points into the current Clubhall's member
// vector, so sorting, erasing or replacing that list leaves it on another entry or on none. Use it
// at once and do not keep it.
ClubhallMember* ClubhallService::currentClubhallMember() const {
    auto clubhall = currentClubhall();
    IAccountService* a = account();
    auto me = a ? a->currentAccount() : nullptr;
    if (!clubhall || !clubhall->members || !me) return nullptr;
    for (ClubhallMember& m : *clubhall->members)
        if (m.userID == me->userID) return &m;
    return nullptr;
}

void ClubhallService::SortClubhallMembers(std::vector<ClubhallMember>& members) {
    // std::sort needs a strict weak ordering, so ClubhallMemberComesBefore has to answer false for
    // two equal members.
    std::sort(members.begin(), members.end(), [](const ClubhallMember& a, const ClubhallMember& b) {
        return ClubhallMemberComesBefore(a, b);
    });
}

// ---- the current Clubhall

void ClubhallService::SetCurrentClubhall(std::shared_ptr<Clubhall> newClubhall) {
    // The old Clubhall is read before the profile is overwritten, or there would be nothing to
    // compare with. The counts matter between two Clubhalls: going from 12 to 11 members raises
    // onMembersModified, while joining or leaving, with null on one side, raises onStatusChanged
    // alone. Passing in the object that is already current shows no difference in count.
    auto old = currentClubhall();
    const bool membersChanged = old && newClubhall && old->memberCount() != newClubhall->memberCount();
    IAccountService* a = account();
    // When signed out the profile is left alone, but the events below are still raised.
    if (a && a->isLoggedIn())
        if (auto profile = a->currentProfile()) profile->clubhall(newClubhall);
    if (membersChanged) onMembersModified.Invoke(newClubhall);
    onStatusChanged.Invoke(newClubhall);
    // Has to follow the profile change, because it compares the messages' owner with the current
    // Clubhall.
    ValidateUpdateMessages();
}

void ClubhallService::SetCurrentClubhallFromResponse(TypedAPIResponse<Clubhall>& response) {
    if (!response.isSuccess) return;
    std::shared_ptr<Clubhall> clubhall = response.Read();
    if (!clubhall) return;
    // Tests whether the reply carried a member list at all; an empty list still counts as one.
    if (clubhall->members) {
        SortClubhallMembers(*clubhall->members);
        SetCurrentClubhall(clubhall);
        return;
    }
    // The creator's own entry needs the leader role: the role table is loaded first when missing.
    if (ClubhallRole::AllRoles) return ApplyResponseClubhall(clubhall);
    std::weak_ptr<bool> live = alive;
    // The Clubhall is captured as a shared pointer, since the reply it came from may be gone by
    // the time the roles arrive. If they cannot be loaded, the current Clubhall stays as it was.
    roles.Fetch(CloudCallback<const std::shared_ptr<ClubhallRoles>&>(
                    [this, live, clubhall](const std::shared_ptr<ClubhallRoles>& table) {
                        auto l = live.lock();
                        if (!l || !*l) return;
                        if (!table)
                            return EngineLog::Error(
                                "The Clubhall could not be applied: the role table could not be loaded.");
                        ApplyResponseClubhall(clubhall);
                    }),
                FetchStyle::Cached);
}

// Gives the Clubhall a fresh member list holding one entry, the signed-in player as leader, and
// makes it current. An exception on the way is logged, and the current Clubhall is then not
// replaced.
void ClubhallService::ApplyResponseClubhall(std::shared_ptr<Clubhall> clubhall) {
    IAccountService* a = account();
    auto me = a ? a->currentAccount() : nullptr;
    auto profile = a ? a->currentProfile() : nullptr;
    if (!me || !profile) return;
    try {
        const ClubhallRole& leader = ClubhallRole::GetRoleByType(ClubhallRoleType::leader);
        clubhall->members.emplace();
        clubhall->members->reserve(20);
        // The entry is handed a plain pointer to the Clubhall that owns it.
        clubhall->members->push_back(ClubhallMember::FromUser(*me, *profile, &leader, clubhall.get()));
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The Clubhall could not be applied: ") + e.what());
        return;
    }
    SetCurrentClubhall(clubhall);
}

std::shared_ptr<TypedAPIRequest<Clubhall>> ClubhallService::FetchCurrentClubhall(bool fetchMembers,
                                                                                 bool fetchProducts,
                                                                                 bool assign) {
    auto current = currentClubhall();
    // Callers have to make sure there is a current Clubhall, for example with isInClubhall, or
    // this throws before a request is made.
    if (!current) throw std::logic_error("There is no current Clubhall.");
    auto request = GetClubhall(current->id, fetchMembers, fetchProducts);
    // Without assign the reply changes nothing here, and the caller attaches its own handler.
    if (assign) {
        std::weak_ptr<bool> live = alive;
        request->ContinueWith([this, live](TypedAPIResponse<Clubhall>& r) {
            if (auto l = live.lock(); l && *l) SetCurrentClubhallFromResponse(r);
        });
    }
    return request;
}

// Asks for the player's own profile and attaches no handler, because its two callers treat the
// reply differently.
std::shared_ptr<APIRequest> ClubhallService::OwnProfileRequest() {
    IAccountService* a = account();
    auto me = a ? a->currentAccount() : nullptr;
    auto request =
        provider().Get(CloudUrls::ProfileByUserID(provider().CurrentApp, me ? me->userID : 0), Token());
    request->AddPayloadParameter("selected_only", true);
    request->AddPayloadParameter("base_fields", true);
    return request;
}

// Null covers a failed request, a body without a Clubhall object and one that cannot be read, so
// it does not prove that the player is in none. The OnKicked handler needs that proof and looks at
// the body itself.
std::shared_ptr<Clubhall> ClubhallService::ProfileReplyClubhall(const APIResponse& reply) {
    if (!reply.isSuccess) return nullptr;
    try {
        CloudJson body = CloudJsonUtility::Parse(reply.ResponseText);
        auto it = body.find("clubhall");
        if (it != body.end() && it->is_object())
            return std::make_shared<Clubhall>(RecordJson::Read<Clubhall>(*it));
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The profile's Clubhall could not be read: ") + e.what());
    }
    return nullptr;
}

// Works in two steps. The profile reply names the Clubhall, which goes into the profile at once so
// that its id is in place; a second request then loads it with members and products, and
// onStatusChanged waits for that one. A profile reply without a Clubhall ends the work and leaves
// the current one untouched.
std::shared_ptr<APIRequest> ClubhallService::UpdateCurrentUserClubhall() {
    auto request = OwnProfileRequest();
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l) return;
        std::shared_ptr<Clubhall> clubhall = ProfileReplyClubhall(r);
        if (!clubhall) return;
        IAccountService* acc = account();
        auto profile = acc ? acc->currentProfile() : nullptr;
        if (!profile) return;
        profile->clubhall(clubhall);
        ValidateUpdateMessages();
        GetClubhallWithMembers(clubhall->id, [this, live](std::shared_ptr<Clubhall> full) {
            auto l2 = live.lock();
            if (!l2 || !*l2) return;
            IAccountService* acc2 = account();
            if (auto p = acc2 ? acc2->currentProfile() : nullptr) p->clubhall(full);
            onStatusChanged.Invoke(full);
        });
    });
    return request;
}

// ---- creation, editing, reading

std::shared_ptr<TypedAPIRequest<Clubhall>> ClubhallService::CreateClubhall(const std::string& clubhallName,
                                                                           const std::string& description,
                                                                           bool makePublic, bool auto_approve,
                                                                           const ClubhallEmblem& emblem) {
    auto request = provider().Post<Clubhall>(CloudUrls::Clubhalls(provider().CurrentApp), Token());
    request->AddPayloadParameter("name", clubhallName);
    request->AddPayloadParameter("description", description);
    // The backend asks the opposite question: makePublic true is sent as is_private false.
    request->AddPayloadParameter("is_private", !makePublic);
    request->AddPayloadParameter("auto_approve_member_requests", auto_approve);
    // The emblem is passed as a string that contains JSON, indented by two.
    request->AddPayloadParameter("emblem_json", RecordJson::Write(emblem).dump(2));
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live](TypedAPIResponse<Clubhall>& r) {
        if (auto l = live.lock(); l && *l) SetCurrentClubhallFromResponse(r);
    });
    return request;
}

std::shared_ptr<TypedAPIRequest<Clubhall>> ClubhallService::PatchClubhall(
    const std::optional<std::string>& description, std::optional<bool> isPrivate,
    std::optional<bool> autoApproveMemberRequests, const ClubhallEmblem* emblem) {
    auto current = currentClubhall();
    auto request = provider().Patch<Clubhall>(
        CloudUrls::ClubhallByID(provider().CurrentApp, current ? current->id : 0), Token());
    // An option without a value is left out of the payload, whereas false or an empty text is sent
    // like any other value.
    if (description) request->AddPayloadParameter("description", *description);
    if (isPrivate) request->AddPayloadParameter("is_private", *isPrivate);
    if (autoApproveMemberRequests)
        request->AddPayloadParameter("auto_approve_member_requests", *autoApproveMemberRequests);
    // Copied because the caller's emblem need not live until the reply. On success the same copy
    // becomes the current Clubhall's emblem.
    std::shared_ptr<ClubhallEmblem> given = emblem ? std::make_shared<ClubhallEmblem>(*emblem) : nullptr;
    if (given) request->AddPayloadParameter("emblem_json", RecordJson::Write(*given));
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live, given](TypedAPIResponse<Clubhall>& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        auto clubhall = currentClubhall();
        if (given && clubhall) clubhall->emblem = given;
        onDetailsModified.Invoke(clubhall);
        // Lets the other members' clients know; on receipt, the handler in InitializeChat fetches
        // the Clubhall again.
        if (IsClubhallChatOnline()) ClubhallChatChannel()->SendClubhallDetailsChanged();
    });
    return request;
}

std::shared_ptr<TypedAPIRequest<Clubhall>> ClubhallService::GetClubhall(int32_t clubhallID, bool fetchMembers,
                                                                        bool fetchProducts) {
    // Builds the address from the id and hands over to the overload below, so both ids and URLs
    // lead to the same request.
    return GetClubhall(CloudUrls::ClubhallByID(provider().CurrentApp, clubhallID), fetchMembers,
                       fetchProducts);
}

std::shared_ptr<TypedAPIRequest<Clubhall>> ClubhallService::GetClubhall(const std::string& clubhallUrl,
                                                                        bool fetchMembers,
                                                                        bool fetchProducts) {
    auto request = provider().Get<Clubhall>(clubhallUrl, Token());
    // A flag that is off adds no parameter, rather than sending "false".
    if (fetchMembers) request->AddPostfix("fetchMembers", "true");
    if (fetchProducts) request->AddPostfix("fetchProducts", "true");
    return request;
}

// onFinish gets null when the request fails. The handler holds no pointer to the service and so
// tests no flag; an onFinish that uses the service has to do that itself.
std::shared_ptr<BaseAPIRequest> ClubhallService::GetClubhallWithMembers(
    int32_t clubhallID, std::function<void(std::shared_ptr<Clubhall>)> onFinish) {
    auto request = GetClubhall(clubhallID, true, true);
    request->ContinueWith([onFinish](TypedAPIResponse<Clubhall>& r) {
        if (onFinish) onFinish(r.isSuccess ? r.Read() : nullptr);
    });
    return request;
}

std::shared_ptr<TypedAPIRequest<std::vector<Clubhall>>> ClubhallService::GetAvailableClubhalls() {
    return provider().Get<std::vector<Clubhall>>(CloudUrls::ClubhallsDiscover(provider().CurrentApp),
                                                 Token());
}

std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> ClubhallService::GetTopClubhalls() {
    // Shares its address with CreateClubhall and SearchClubhalls; the verb and the name parameter
    // make the difference.
    return provider().Get<ItemPage<Clubhall>>(CloudUrls::Clubhalls(provider().CurrentApp), Token());
}

std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> ClubhallService::SearchClubhalls(
    const std::string& name) {
    auto request = provider().Get<ItemPage<Clubhall>>(CloudUrls::Clubhalls(provider().CurrentApp), Token());
    request->AddPostfix("name", name);
    return request;
}

// ---- members

std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> ClubhallService::FetchClubhallMembers(
    int32_t clubhallID) {
    EngineLog::Log("ClubhallService::FetchClubhallMembers");
    auto request = provider().Get<ItemPage<ClubhallMember>>(
        CloudUrls::ClubhallMembers(provider().CurrentApp, clubhallID), Token());
    // Asks for up to 40 entries; no further page is requested here.
    request->AddPostfix("page_size", "40");
    return request;
}

// Works on the Clubhall object it is given, current or not; the handler's copy of the shared
// pointer keeps that object alive until the reply.
std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> ClubhallService::LoadClubhallMembers(
    const std::shared_ptr<Clubhall>& clubhall) {
    auto request = FetchClubhallMembers(clubhall ? clubhall->id : 0);
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live, clubhall](TypedAPIResponse<ItemPage<ClubhallMember>>& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess || !clubhall) return;
        auto page = r.Read();
        if (!page) return;
        // Replaces the whole vector, so a pointer obtained from currentClubhallMember does not
        // survive this line.
        clubhall->members = page->items;
        SortClubhallMembers(*clubhall->members);
        onMembersModified.Invoke(clubhall);
    });
    return request;
}

// The fetch action behind pendingMembers. Each path ends in onFinish, so the cached object learns
// the outcome; false with null means signed out, a failed request or an unreadable page.
void ClubhallService::FetchClubhallPendingMembers(CloudCachedObject<ClubhallMembers>::Completion onFinish) {
    IAccountService* a = account();
    if (!a || !a->isLoggedIn()) return onFinish(false, nullptr);
    auto request = provider().Get<ItemPage<ClubhallMember>>(
        CloudUrls::ClubhallPendingMemberships(provider().CurrentApp), Token());
    request->ContinueWith([onFinish](TypedAPIResponse<ItemPage<ClubhallMember>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        if (!page) return onFinish(false, nullptr);
        onFinish(true, std::make_shared<ClubhallMembers>(page->items));
    });
}

std::shared_ptr<APIRequest> ClubhallService::SendClubhallJoinRequest(int32_t clubhallID, bool autoApprove) {
    auto request = provider().Post(CloudUrls::RequestJoinClubhall(provider().CurrentApp), Token());
    request->AddPayloadParameter("clubhall_id", clubhallID);
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live, autoApprove](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        // The request has just changed the list at the backend, so it is fetched at once.
        pendingMembers.Fetch(FetchStyle::FetchNow);
        // With automatic approval the player may already be a member, so the backend's profile is
        // asked instead of assuming it.
        if (autoApprove) UpdateCurrentUserClubhall();
    });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::SendClubhallInvite(int32_t targetUserID) {
    auto request = provider().Post(CloudUrls::InviteClubhallUser(provider().CurrentApp), Token());
    request->AddPayloadParameter("invited_user", targetUserID);
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live, targetUserID](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        // Two signals, since they concern different people: the members, whose pending list
        // changed, and the invited player.
        if (IsClubhallChatOnline()) {
            ClubhallChatChannel()->SendMembersChanged(MemberChangeType::PendingMembers);
            ClubhallChatChannel()->RelayPlayerInvite(targetUserID);
        }
        // Reloaded whether or not the chat is online.
        if (auto current = currentClubhall()) LoadClubhallMembers(current);
    });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::ProcessInviteReaction(const ClubhallMember& member,
                                                                   ClubhallInviteReaction reaction) {
    // Taken before the request goes out, as the state can change before the reply. The same
    // reactions serve a member who answers a join request and an outsider who answers an
    // invitation, and the handler branches on which of the two it was.
    const bool wasClubhallMember = isInClubhall();
    const CloudUrls::App app = provider().CurrentApp;
    std::shared_ptr<APIRequest> request;
    switch (reaction) {
        case ClubhallInviteReaction::Accept:
            request = provider().Put(
                CloudUrls::AcceptClubhallMember(app, member.clubhallId, member.member_id), Token());
            break;
        case ClubhallInviteReaction::Reject:
            request = provider().Put(
                CloudUrls::RejectClubhallMember(app, member.clubhallId, member.member_id), Token());
            break;
        case ClubhallInviteReaction::Cancel:
            request = provider().Delete(
                CloudUrls::CancelClubhallMemberInvite(app, member.clubhallId, member.member_id), Token());
            break;
        default:
            EngineLog::Error(std::string("Action type ") + ClubhallInviteReactionName(reaction) +
                             " is unknown");
            // No request exists for a value outside the enum, so callers check for null before
            // they chain on the result.
            return nullptr;
    }
    std::weak_ptr<bool> live = alive;
    // Copied because member may refer to an entry of a list that is replaced before the reply
    // comes.
    const int32_t memberID = member.member_id, userID = member.userID, clubhallID = member.clubhallId;
    request->ContinueWith(
        [this, live, memberID, userID, clubhallID, reaction, wasClubhallMember](const APIResponse& r) {
            auto l = live.lock();
            if (!l || !*l || !r.isSuccess) return;
            // The entry stays in its list with a new status instead of being erased, so other
            // entries keep their places until the next reload.
            auto processed = [](ClubhallMember& m) { m.status = ClubhallMemberStatus::Processed; };
            ForEachEntry(pendingMembers.value().get(), memberID, userID, processed);
            if (auto current = currentClubhall(); current && current->members)
                ForEachEntry(&*current->members, memberID, userID, processed);
            // A member's answer goes to the Clubhall channel and the member list is reloaded,
            // which ends the work. An outsider's answer goes to the general channel below.
            if (wasClubhallMember) {
                if (IsClubhallChatOnline())
                    ClubhallChatChannel()->SendJoinRequestReaction(userID, reaction);
                else
                    EngineLog::Log("Could not send SendMembersChanged");
                if (auto current = currentClubhall()) LoadClubhallMembers(current);
                return;
            }
            if (IsGeneralChatOnline())
                GeneralChatChannel()->SendJoinReaction(clubhallID, reaction);
            else
                EngineLog::Log("Could not send ReceiveJoinReaction");
            // For an outsider, accepting means joining, so the Clubhall is loaded with its members
            // and then made current. Reject and Cancel need nothing more.
            if (reaction == ClubhallInviteReaction::Accept) {
                GetClubhallWithMembers(clubhallID, [this, live](std::shared_ptr<Clubhall> clubhall) {
                    if (auto l2 = live.lock(); l2 && *l2) SetCurrentClubhall(std::move(clubhall));
                });
            }
        });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::KickMember(const ClubhallMember& member) {
    auto request = provider().Post(CloudUrls::KickClubhallMember(provider().CurrentApp), Token());
    request->AddPayloadParameter("kicked_user", member.userID);
    std::weak_ptr<bool> live = alive;
    // member may refer to an entry of the very list the handler erases from, so its ids are
    // copied.
    const int32_t memberID = member.member_id, userID = member.userID;
    request->ContinueWith([this, live, memberID, userID](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        auto current = currentClubhall();
        if (!current || !current->members) return;
        auto& list = *current->members;
        // Searched for at reply time, since the list may have been sorted or reloaded since the
        // request was made.
        auto it = std::find_if(list.begin(), list.end(), [&](const ClubhallMember& m) {
            return m.member_id == memberID && m.userID == userID;
        });
        if (it == list.end()) return;
        list.erase(it);
        onMembersModified.Invoke(current);
        if (IsClubhallChatOnline()) ClubhallChatChannel()->SendMemberKicked(userID);
    });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::SetMemberRole(const ClubhallMember& member,
                                                           const ClubhallRole& role) {
    auto current = currentClubhall();
    auto request = provider().Put(
        CloudUrls::SetClubhallMemberRole(provider().CurrentApp, current ? current->id : 0, member.member_id),
        Token());
    // The id is copied, so the handler does not depend on the role object still being there.
    const int32_t roleID = role.id();
    request->AddPayloadParameter("role_id", roleID);
    std::weak_ptr<bool> live = alive;
    const int32_t memberID = member.member_id, userID = member.userID;
    request->ContinueWith([this, live, memberID, userID, roleID](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        auto clubhall = currentClubhall();
        if (clubhall && clubhall->members)
            ForEachEntry(&*clubhall->members, memberID, userID,
                         [&](ClubhallMember& m) { m.roleID = roleID; });
        // Handing over the lead makes the former leader a co-leader.
        if (roleID == 1) {
            // Looks up the player's own entry afresh; it is null when the player is not in the
            // list.
            if (ClubhallMember* me = currentClubhallMember()) {
                // An exception from the role lookup is caught here so that the event and the
                // signal below still go out.
                try {
                    me->role(ClubhallRole::GetRoleByType(ClubhallRoleType::coLeader));
                } catch (const std::exception& e) {
                    EngineLog::Error(e.what());
                }
            }
        }
        onMembersModified.Invoke(clubhall);
        if (IsClubhallChatOnline())
            ClubhallChatChannel()->SendMembersChanged(MemberChangeType::AcceptedMembers);
    });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::DeleteCurrentClubhall() {
    auto current = currentClubhall();
    auto request =
        provider().Delete(CloudUrls::ClubhallByID(provider().CurrentApp, current ? current->id : 0), Token());
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live](const APIResponse& r) {
        // Null clears the profile's Clubhall and raises onStatusChanged, upon which a chat in use
        // reconnects outside the Clubhall.
        if (auto l = live.lock(); l && *l && r.isSuccess) SetCurrentClubhall(nullptr);
    });
    return request;
}

std::shared_ptr<APIRequest> ClubhallService::LeaveCurrentClubhall() {
    auto request = provider().Post(CloudUrls::LeaveCurrentClubhall(provider().CurrentApp), Token());
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l || !r.isSuccess) return;
        // The signal has to go first: setting the Clubhall to null makes the chat reconnect, and
        // the Clubhall channel may then no longer carry it.
        if (IsClubhallChatOnline())
            ClubhallChatChannel()->SendMembersChanged(MemberChangeType::AcceptedMembers);
        SetCurrentClubhall(nullptr);
    });
    return request;
}

// ---- roles and messages

void ClubhallService::FetchClubhallRoles(CloudCachedObject<ClubhallRoles>::Completion onFinish) {
    // Unlike the fetch actions for messages and pending members, this one does not ask whether the
    // player is signed in.
    auto request =
        provider().Get<ItemPage<ClubhallRole>>(CloudUrls::ClubhallRoles(provider().CurrentApp), Token());
    request->ContinueWith([onFinish](TypedAPIResponse<ItemPage<ClubhallRole>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        if (!page) return onFinish(false, nullptr);
        onFinish(true, std::make_shared<ClubhallRoles>(page->items));
    });
}

void ClubhallService::UpdateRoles(const std::shared_ptr<ClubhallRoles>& table) {
    // A null table leaves the roles already known in place.
    if (table) ClubhallRole::AllRoles = table;
}

void ClubhallService::FetchClubhallMessages(CloudCachedObject<ClubhallMessages>::Completion onFinish) {
    IAccountService* a = account();
    if (!a || !a->isLoggedIn()) return onFinish(false, nullptr);
    auto request = provider().Get<ItemPage<ClubhallMessage>>(
        CloudUrls::ClubhallMessages(provider().CurrentApp), Token());
    std::weak_ptr<bool> live = alive;
    request->ContinueWith([this, live, onFinish](TypedAPIResponse<ItemPage<ClubhallMessage>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        auto l = live.lock();
        // The flag is tested before owner is touched, and a service that is gone reports a failed
        // fetch.
        if (!page || !l || !*l) return onFinish(false, nullptr);
        IAccountService* acc = account();
        auto me = acc ? acc->currentAccount() : nullptr;
        auto current = currentClubhall();
        // Records whose messages these are, just before they are handed over;
        // ValidateUpdateMessages compares this pair with the player's state later on.
        owner.userID = me ? me->userID : 0;
        owner.clubhallID = current ? current->id : -1;
        onFinish(true, std::make_shared<ClubhallMessages>(page->items));
    });
}

void ClubhallService::ValidateUpdateMessages() {
    IAccountService* a = account();
    auto me = a && a->isLoggedIn() ? a->currentAccount() : nullptr;
    // Signed out there is no player to compare with, so the owner is reset and SetDirty gets
    // false.
    if (!me) {
        owner = {0, 0};
        messages.SetDirty(false);
        return;
    }
    auto current = currentClubhall();
    const int32_t id = current ? current->id : -1;
    // Messages fetched by user 7 in Clubhall 12 have the owner {7, 12}. If the player is now in
    // Clubhall 15, or in none (-1), or user 8 has signed in, they are marked dirty; the same pair
    // leaves them alone.
    if (owner.userID != me->userID || owner.clubhallID != id) messages.SetDirty(true);
}

// Searches the messages already at hand and sends no request itself. The first match in list order
// wins, and within one message the sender is tried before the receiver. Null means no list or no
// match.
std::shared_ptr<SuperThinProfile> ClubhallService::FindMessageSenderOrReceiver(int32_t userID) {
    auto list = messages.value();
    if (!list) return nullptr;
    for (const ClubhallMessage& m : *list) {
        if (m.fromUser && m.fromUser->user && m.fromUser->user->userID == userID) return m.fromUser;
        if (m.toUser && m.toUser->user && m.toUser->user->userID == userID) return m.toUser;
    }
    return nullptr;
}

// ---- products, log-ins, chat

void ClubhallService::UpdateClubhallProducts(const std::shared_ptr<Clubhall>& newClubhall) {
    IStoreService* store = cloud.StoreService();
    if (!store) return;
    std::weak_ptr<bool> live = alive;
    store->Items().Fetch(CloudCallback<const std::shared_ptr<StoreItems>&>(
                             [live, newClubhall](const std::shared_ptr<StoreItems>& items) {
                                 auto l = live.lock();
                                 if (!l || !*l || !items) return;
                                 for (const auto& item : *items) {
                                     const auto& product = item ? item->productRecord() : nullptr;
                                     // Other products keep their mark, since owning them does not
                                     // depend on the Clubhall.
                                     if (!product || !product->IsClubhallProduct()) continue;
                                     // The conditional yields a temporary copy, which the const
                                     // reference keeps alive for this pass of the loop.
                                     const auto& owned = newClubhall ? newClubhall->products : std::nullopt;
                                     // Assigned in both directions, so items of a former Clubhall
                                     // lose their mark. With the products 31 and 40, item 31
                                     // becomes purchased and item 35 does not; with no Clubhall or
                                     // no product list, neither is.
                                     item->isPurchased =
                                         owned && std::find(owned->begin(), owned->end(),
                                                            product->productID()) != owned->end();
                                 }
                             }),
                         FetchStyle::Cached);
}

void ClubhallService::AccountService_OnLogInChange(bool isLoggedIn) {
    // Handles signing out alone. Connecting is left to the log-in handler, which first finds out
    // whether the player is in a Clubhall.
    if (!isLoggedIn && chatEnabled && chat) chat->SetConnected(false);
}

void ClubhallService::AccountService_OnLogInSuccess() {
    if (isInClubhall()) return FetchClubhallAfterLogIn();
    // The game reads its own profile in the legacy form, which carries no Clubhall: the current
    // profile form tells whether the player is in one, before the chat connects without it.
    IAccountService* a = account();
    auto me = a ? a->currentAccount() : nullptr;
    // Remembered so that the handler can tell whether the same player is still signed in when the
    // reply comes.
    const int32_t userID = me ? me->userID : 0;
    std::weak_ptr<bool> live = alive;
    OwnProfileRequest()->ContinueWith([this, live, userID](const APIResponse& r) {
        auto l = live.lock();
        if (!l || !*l) return;
        IAccountService* acc = account();
        auto now = acc && acc->isLoggedIn() ? acc->currentAccount() : nullptr;
        auto profile = acc ? acc->currentProfile() : nullptr;
        // Signed out or in again meanwhile; or the Clubhall came otherwise and raised its change.
        if (!now || now->userID != userID || !profile || isInClubhall()) return;
        if (std::shared_ptr<Clubhall> clubhall = ProfileReplyClubhall(r)) {
            // Has to come before the next call, because FetchCurrentClubhall throws without a
            // current Clubhall. Writing the profile directly raises no event yet; onStatusChanged
            // follows when the full Clubhall is set, and that brings the chat up.
            profile->clubhall(clubhall);
            return FetchClubhallAfterLogIn();
        }
        // Without a Clubhall to wait for, the chat connects right away.
        if (chatEnabled && chat) chat->SetConnected(true);
    });
}

void ClubhallService::FetchClubhallAfterLogIn() {
    // Needs a current Clubhall, which both callers make sure of. The messages do not wait for the
    // full Clubhall.
    messages.Fetch(FetchStyle::FetchNow);
    FetchCurrentClubhall(true, true, true);
}

void ClubhallService::ResetAccountSpecificData() {
    // Goes first because it can mark the messages dirty: with user 7 still signed in and the owner
    // at {7, 12}, the Clubhall id is now -1 and differs. The lines below then put the owner and
    // both flags back, so they have to stay last.
    SetCurrentClubhall(nullptr);
    owner = {0, 0};
    messages.SetDirty(false);
    pendingMembers.SetDirty(false);
}

void ClubhallService::UseChatService(const std::string& chatServerHostname, int32_t chatServerPort) {
    // A further call does nothing, even with another host or port, which also keeps InitializeChat
    // from subscribing twice.
    if (chat) return;
    if (!MakeChatService || !account()) {
        EngineLog::Error("The Clubhall chat is not available in this program.");
        return;
    }
    // Already true while the factory runs, and taken back if it returns null; chat is then still
    // empty, so a later call can try again.
    chatEnabled = true;
    chat = MakeChatService(*account(), chatServerHostname, chatServerPort);
    if (!chat) {
        chatEnabled = false;
        return;
    }
    InitializeChat();
}

// Connects the chat's events to the service. These handlers capture this plainly, as the
// destructor clears the subscriptions; the replies they wait for test the alive flag again.
void ClubhallService::InitializeChat() {
    IClubhallChannel& channel = chat->GetClubhallChannel();
    IGeneralChatChannel& general = chat->GetGeneralChannel();
    subscriptions.emplace_back(channel.OnClubhallDetailsChanged().Add([this] {
        // The check is needed, since FetchCurrentClubhall throws when there is no current
        // Clubhall.
        if (isInClubhall()) FetchCurrentClubhall(true, true, true);
    }));
    // The kind of change is not looked at: messages and members are both reloaded, whichever list
    // changed.
    subscriptions.emplace_back(channel.OnMembersChanged().Add([this](MemberChangeType) {
        messages.Fetch(FetchStyle::FetchNow);
        if (auto current = currentClubhall()) LoadClubhallMembers(current);
    }));
    // The chat server only tells; whether the player is still a member is the backend's answer.
    subscriptions.emplace_back(channel.OnKicked().Add([this] {
        std::weak_ptr<bool> live = alive;
        UpdateCurrentUserClubhall()->ContinueWith([this, live](const APIResponse& r) {
            auto l = live.lock();
            if (!l || !*l || !r.isSuccess) return;
            // The body is read again here, because the handler inside UpdateCurrentUserClubhall
            // ignores a reply without a Clubhall. A missing or null "clubhall" clears the current
            // one, while a body that is not a JSON object changes nothing.
            auto body = CloudJsonUtility::TryParse(r.ResponseText);
            if (body.is_object() && (!body.contains("clubhall") || body["clubhall"].is_null()))
                SetCurrentClubhall(nullptr);
        });
    }));
    subscriptions.emplace_back(channel.OnProductsChanged().Add([this] {
        // Goes through the shared cache and fetches now, so the store items are marked from the
        // new product list.
        if (auto entry = ClubhallCache::Shared().GetCurrentClubhallCachedObject()) {
            std::weak_ptr<bool> live = alive;
            entry->Fetch(CloudCallback<const std::shared_ptr<Clubhall>&>(
                             [this, live](const std::shared_ptr<Clubhall>& c) {
                                 if (auto l = live.lock(); l && *l) UpdateClubhallProducts(c);
                             }),
                         FetchStyle::FetchNow);
        }
    }));
    subscriptions.emplace_back(general.OnClubhallInviteReceived().Add(
        [this](int32_t) { pendingMembers.Fetch(FetchStyle::FetchNow); }));
    subscriptions.emplace_back(
        general.OnPendingInviteChanged().Add([this] { pendingMembers.Fetch(FetchStyle::FetchNow); }));
    if (IStoreService* store = cloud.StoreService()) {
        subscriptions.emplace_back(
            store->onProductPurchase().Add([this](const ProductPurchaseResponse& response) {
                // A purchase for the Clubhall concerns its other members too, whose clients run
                // the products handler above.
                if (response.success && response.productDef && response.productDef->IsClubhallProduct() &&
                    IsClubhallChatOnline())
                    ClubhallChatChannel()->SendProductsChanged();
            }));
    }
    subscriptions.emplace_back(onStatusChanged.Add([this](std::shared_ptr<Clubhall> newClubhall) {
        IAccountService* a = account();
        if (!a || !a->isLoggedIn()) return chat->SetConnected(false);
        // The event is also raised when the same Clubhall is merely refreshed, so a chat that is
        // already in Clubhall 12 stays connected when 12 is set again. A different Clubhall, or
        // null after leaving, goes on to Reconnect.
        if (newClubhall && chat->IsInClubhallChat(newClubhall->id)) return;
        chat->Reconnect();
    }));
}

}  // namespace oudiro
