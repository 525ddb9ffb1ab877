/*
 * Builds role tables, members and Clubhalls, turns them into the JSON the scripted backend answers
 * with, and puts both under a fixture. The constructor registers default routes, starts the shell,
 * shows the main menu and makes the account, and after that switches on the Clubhall and chat
 * services. A test then calls Join to set the current Clubhall, OpenTab or OpenPopup to reach a
 * view, and SentTo to look at what the backend was asked. The role table sits in the static
 * ClubhallRole::AllRoles, so the destructor clears it along with the fake chat and the loading
 * overlay.
 */
#pragma once

// The client shell with the Clubhall service over the scripted backend, the kit's fake chat, a
// logged-in player (user 41, "layla"), a role table and helpers that build Clubhalls, members and
// backend answers, and open the Clubhall tab or a popup.

#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "client/PlatformShellFacades.h"
#include "cloud/CloudJson.h"
#include "cloud/social/ClubhallService.h"
#include "clubhall/ClubhallPopups.h"
#include "clubhall/ClubhallView.h"
#include "support/FakeClubhallChat.h"
#include "support/LogRecorder.h"
#include "widgets/LoadingView.h"

namespace oudiro::clubhalltest {

using namespace clienttest;

// A member built with this userID is the logged-in player, because the fixture gives the account
// the same number.
inline constexpr std::int32_t Me = 41;

// The id reaches the role only as the last part of its url: id 2 gives a url ending in
// clubhallrole/2/.
inline ClubhallRole Role(int id, ClubhallRoleType type, std::vector<std::string> permissions, std::string en,
                         std::string ar) {
    ClubhallRole r;
    r.url = "http://backend.test/api/trix/clubhallrole/" + std::to_string(id) + "/";
    r.nameEN = std::move(en);
    r.nameAR = std::move(ar);
    r.type = static_cast<int32_t>(type);
    r.permissions = std::move(permissions);
    return r;
}

// Leader: every permission; co-leader: roles, kicks, invitations, answers; member: none.
inline std::vector<ClubhallRole> RoleTable() {
    // The ids 1, 2 and 3 are the values to pass as roleID to Member. The table is built anew on
    // each call, so changing one copy leaves the others alone.
    return {Role(1, ClubhallRoleType::leader,
                 {"set-role", "kick-user", "invite-user", "accept-reject-request-join", "set-description",
                  "set-clubhall-public-private", "auto-approve-members", "set-emblem"},
                 "Leader", "القائد"),
            Role(2, ClubhallRoleType::coLeader,
                 {"set-role", "kick-user", "invite-user", "accept-reject-request-join"}, "Co-leader",
                 "نائب القائد"),
            Role(3, ClubhallRoleType::standard, {}, "Member", "عضو")};
}

// Leaves clubhallId unset; MakeClubhall fills it in. Each call makes its own RankInfo, but copies
// of the returned member share it.
inline ClubhallMember Member(int memberID, int userID, const std::string& name, int roleID,
                             ClubhallMemberStatus status = ClubhallMemberStatus::Accepted, int score = 0) {
    ClubhallMember m;
    m.member_id = memberID;
    m.userID = userID;
    m.userName = name;
    m.roleID = roleID;
    m.status = status;
    m.storedRankInfo = std::make_shared<RankInfo>();
    m.storedRankInfo->score = score;
    return m;
}

// An empty member list gives a stored count of 0 and leaves the members field at its default, not
// set to an empty list.
inline std::shared_ptr<Clubhall> MakeClubhall(int id, const std::string& name,
                                              std::vector<ClubhallMember> members = {},
                                              bool isPrivate = false, bool autoApprove = false) {
    auto c = std::make_shared<Clubhall>();
    c->id = id;
    c->name = name;
    c->description = "A table of friends";
    c->isPrivate = isPrivate;
    c->autoApproveMemberRequests = autoApprove;
    c->emblem = std::make_shared<ClubhallEmblem>();
    c->storedRankInfo = std::make_shared<RankInfo>();
    // Derived from the id so that Clubhalls differ in score: id 7 gets 700, id 3 gets 300.
    c->storedRankInfo->score = 100 * id;
    // The size has to be read before the list is moved into the Clubhall below.
    c->storedMemberCount = static_cast<int32_t>(members.size());
    for (auto& m : members) m.clubhallId = id;
    if (!members.empty()) c->members = std::move(members);
    return c;
}

// The bare value without an envelope, so a vector becomes a plain JSON array. Page is for the
// routes that answer in pages.
template <class T>
std::string Json(const T& value) {
    return CloudJson(value).dump();
}

template <class T>
std::string Page(const std::vector<T>& items) {
    // Starting from an array keeps "results" a list even without items. Null for both "next" and
    // "previous" marks the answer as the whole list.
    CloudJson results = CloudJson::array();
    for (const T& i : items) results.push_back(CloudJson(i));
    return CloudJson{{"count", items.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}
        .dump();
}

class ClubhallFixture : public ClientFixture {
protected:
    std::shared_ptr<FakeClubhallChat> chat;

    ClubhallFixture() {
        RegisterAllScreenTypes();
        ClubhallRole::AllRoles = std::make_shared<std::vector<ClubhallRole>>(RoleTable());
        // The routes are in place before Start, so a request sent while the shell starts already
        // has its answer.
        backend->Route(HttpMethod::Get, "/clubhallrole/", 200, Page(RoleTable()));
        backend->Route(HttpMethod::Get, "/clubhall/pending-memberships/", 200, Page<ClubhallMember>({}));
        backend->Route(HttpMethod::Get, "/clubhall-messages/", 200, Page<ClubhallMessage>({}));
        backend->Route(HttpMethod::Get, "/clubhall/discover/", 200, "[]");
        backend->Route(HttpMethod::Get, "seasonleaderboard/top-score/clubhalls/", 200, "[]");
        account().userID = Me;
        account().userName = "layla";
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
        account().MakeAccount();
        cloud->UseClubhallService();
        // The fake is installed before UseChatService runs, so that the chat service is set up
        // with the fake present.
        chat = FakeClubhallChat::Install();
        cloud->UseChatService("chat.test", 1);
    }
    // The base class is destroyed after this body, so the statics are cleared while its members
    // still exist.
    ~ClubhallFixture() override {
        FakeClubhallChat::Uninstall();
        LoadingOverlay::Install(nullptr);
        ClubhallRole::AllRoles = nullptr;
    }

    // Throws std::bad_cast if the cloud holds another kind of Clubhall service.
    ClubhallService& clubhalls() { return dynamic_cast<ClubhallService&>(*cloud->Clubhalls()); }
    FakeMatchmakerScope& matchmaker() { return network->Matchmaker(); }

    // The player in a Clubhall whose members are given (the player among them or not).
    std::shared_ptr<Clubhall> Join(std::shared_ptr<Clubhall> clubhall) {
        // Sets the Clubhall without checking that the player is among its members, and hands the
        // same object back for use in the test.
        clubhalls().SetCurrentClubhall(clubhall);
        return clubhall;
    }

    // Puts the view straight under the current scene, without the tab bar, and makes a new one on
    // each call. Show comes before the frames so that they run with the view open.
    ClubhallView& OpenTab(int frames = 3) {
        EngineObject* parent = &Views::currentScene()->Object();
        EngineObject* o = engine.Templates().Instantiate("ui/clubhall/ClubhallView.json", parent);
        if (!o) throw std::runtime_error("no Clubhall tab template");
        auto* view = o->GetComponent<ClubhallView>();
        view->Show();
        Step(frames);
        return *view;
    }
    template <class T>
    T* OpenPopup() {
        // Returns the first open popup that is a T or derives from it, or null if none is.
        for (Loomwork::Popup* p : View::popups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // Matches by substring, so "/clubhall/" also finds "/clubhall/discover/". The results are
    // pointers to the requests, in the order they were recorded.
    std::vector<const FakeBackend::Sent*> SentTo(HttpMethod method, const std::string& part) const {
        std::vector<const FakeBackend::Sent*> out;
        for (const auto& s : backend->SentRequests())
            if (s.method == method && s.url.find(part) != std::string::npos) out.push_back(&s);
        return out;
    }
    static bool Shown(const EngineObject* o) { return o && o->ActiveInHierarchy(); }
    // An expired reference gives a placeholder text, so a comparison fails with a readable message
    // instead of a crash.
    static std::string TextOf(const WeakRef<Text>& t) {
        return t.Get() ? t->GetText() : std::string("<none>");
    }
};

}  // namespace oudiro::clubhalltest
