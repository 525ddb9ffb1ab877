#include "SocialTestSupport.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/social/ClubhallService.h"
#include "social/NewProfilePopup.h"

namespace oudiro::socialtest {
namespace {

// The viewer's Clubhall as the profile popup reads it: membership, the pending members and the
// viewer's role; the rest is never asked.
class ViewerClubhall final : public IClubhallService {
public:
    // Decides the viewer's membership: null means no Clubhall, and isInClubhall, currentClubhall
    // and currentClubhallMember follow from it.
    std::shared_ptr<Clubhall> own;
    // Handed out only while own is set, so giving it a role has no effect for a viewer without a
    // Clubhall.
    ClubhallMember me;
    // The loaders of these three caches report failure at once with no data. A cache therefore
    // holds just what a test puts in with SetCachedObject.
    CloudCachedObject<ClubhallMembers> pending{false, [](auto done) { done(false, nullptr); }};
    CloudCachedObject<ClubhallMessages> messages{false, [](auto done) { done(false, nullptr); }};
    CloudCachedObject<ClubhallRoles> roles{false, [](auto done) { done(false, nullptr); }};
    // One event serves the three change notices below, so raising it reaches the listeners of each
    // of them.
    Event<std::shared_ptr<Clubhall>> changed;
    std::vector<std::int32_t> invited;

    void UseChatService(const std::string&, int32_t) override {}
    bool isChatServiceEnabled() const override { return false; }
    bool isInClubhall() const override { return own != nullptr; }
    std::shared_ptr<Clubhall> currentClubhall() const override { return own; }
    // The interface wants a changeable member from a const method, hence the cast. The pointer
    // leads into this object and is valid only as long as the service lives.
    ClubhallMember* currentClubhallMember() const override {
        return own ? const_cast<ClubhallMember*>(&me) : nullptr;
    }
    CloudCachedObject<ClubhallMessages>& Messages() override { return messages; }
    CloudCachedObject<ClubhallMembers>& PendingMembers() override { return pending; }
    CloudCachedObject<ClubhallRoles>& Roles() override { return roles; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallStatusChanged() override { return changed; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallDetailsModified() override { return changed; }
    Event<std::shared_ptr<Clubhall>>& OnClubhallMembersModified() override { return changed; }
    // The request makers from here on return null, so there is no request object to send or wait
    // for. A test that leads the client into one of them has to give it a real result first.
    std::shared_ptr<TypedAPIRequest<Clubhall>> CreateClubhall(const std::string&, const std::string&, bool,
                                                              bool, const ClubhallEmblem&) override {
        return nullptr;
    }
    std::shared_ptr<TypedAPIRequest<Clubhall>> PatchClubhall(const std::optional<std::string>&,
                                                             std::optional<bool>, std::optional<bool>,
                                                             const ClubhallEmblem*) override {
        return nullptr;
    }
    std::shared_ptr<TypedAPIRequest<Clubhall>> GetClubhall(int32_t, bool, bool) override { return nullptr; }
    std::shared_ptr<TypedAPIRequest<std::vector<Clubhall>>> GetAvailableClubhalls() override {
        return nullptr;
    }
    std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> GetTopClubhalls() override { return nullptr; }
    std::shared_ptr<TypedAPIRequest<ItemPage<Clubhall>>> SearchClubhalls(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> LoadClubhallMembers(
        const std::shared_ptr<Clubhall>&) override {
        return nullptr;
    }
    std::shared_ptr<TypedAPIRequest<ItemPage<ClubhallMember>>> FetchClubhallMembers(int32_t) override {
        return nullptr;
    }
    std::shared_ptr<APIRequest> SendClubhallJoinRequest(int32_t, bool) override { return nullptr; }
    std::shared_ptr<APIRequest> SendClubhallInvite(int32_t) override { return nullptr; }
    std::shared_ptr<APIRequest> ProcessInviteReaction(const ClubhallMember&,
                                                      ClubhallInviteReaction) override {
        return nullptr;
    }
    std::shared_ptr<APIRequest> KickMember(const ClubhallMember&) override { return nullptr; }
    std::shared_ptr<APIRequest> SetMemberRole(const ClubhallMember&, const ClubhallRole&) override {
        return nullptr;
    }
    std::shared_ptr<APIRequest> DeleteCurrentClubhall() override { return nullptr; }
    std::shared_ptr<APIRequest> LeaveCurrentClubhall() override { return nullptr; }
    // Does nothing, so own, me and the pending list stay as the test set them even when the client
    // clears its account data.
    void ResetAccountSpecificData() override {}
    void SortClubhallMembers(std::vector<ClubhallMember>&) override {}
    std::shared_ptr<BaseAPIRequest> GetClubhallWithMembers(
        int32_t, std::function<void(std::shared_ptr<Clubhall>)>) override {
        return nullptr;
    }
    std::shared_ptr<SuperThinProfile> FindMessageSenderOrReceiver(int32_t) override { return nullptr; }
};

// Replaces the Clubhall service and takes the rest from SocialCloud. The service is a member, so
// the returned pointer lives as long as the cloud.
class ClubhallCloud : public SocialCloud {
public:
    using SocialCloud::SocialCloud;
    ViewerClubhall clubhalls;
    IClubhallService* Clubhalls() override { return &clubhalls; }
};

class ProfileClubhallPanelTest : public ClientFixture {
protected:
    // The same object as the fixture's cloud, kept under its own type so that tests can reach the
    // fields of the service.
    std::shared_ptr<ClubhallCloud> club;

    ProfileClubhallPanelTest() {
        club = std::make_shared<ClubhallCloud>(backend);
        club->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        club->CurrentAPIServerUrl = "http://backend.test/";
        club->ForceHttps = false;
        // Set before Start and before the scene is shown, so the client comes up with this cloud
        // and not with another one.
        cloud = club;
        RegisterSocialTypes();
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
        account().MakeAccount();
        auto constants = std::make_shared<Constants>();
        // The panel takes its limit from here: with 3, two members read as 2/3 and three members
        // make a Clubhall full.
        constants->clubhallPlayerLimit = 3;
        club->ExtrasService()->Constants().SetCachedObject(constants, false);
        // The role gets its number only through its URL, ending in role/2/, which matches the
        // roleID 2 given to the viewer below. Without the invite-user permission the viewer would
        // have no right to invite.
        ClubhallRole inviter;
        inviter.url = "https://staging.api.oudiro.net/api/clubhall/role/2/";
        inviter.permissions = {"invite-user"};
        ClubhallRole::AllRoles =
            std::make_shared<std::vector<ClubhallRole>>(std::vector<ClubhallRole>{inviter});
        club->clubhalls.me.roleID = 2;
    }
    // The role list is static and would otherwise be carried into the next test.
    ~ProfileClubhallPanelTest() override { ClubhallRole::AllRoles = nullptr; }

    static std::shared_ptr<Clubhall> ClubhallOf(int members, bool isPrivate, bool autoApprove) {
        auto c = std::make_shared<Clubhall>();
        c->name = "Diamonds";
        c->isPrivate = isPrivate;
        c->autoApproveMemberRequests = autoApprove;
        // Default members are enough, because the panel is checked for their number and not for
        // who they are.
        c->members = std::vector<ClubhallMember>(members);
        return c;
    }
};

TEST_F(ProfileClubhallPanelTest, TheInviteFollowsTheViewersClubhallAndTheStatusTheLimit) {
    // One member of three leaves room for another, so a full Clubhall is not what blocks the
    // invitation below.
    club->clubhalls.own = ClubhallOf(1, false, true);
    ClubhallMember pendingOne;
    pendingOne.userID = 9;
    club->clubhalls.pending.SetCachedObject(std::make_shared<ClubhallMembers>(ClubhallMembers{pendingOne}),
                                            false);
    auto& popup = View::ShowPopup<NewProfilePopup>();
    Step(2);
    auto& panel = popup.clubhallPanel;
    // The button and the panel are reused for all the checks, so each Set must overwrite what the
    // one before left behind.
    FeltboxButton& invite = *panel.inviteClubhallButton.Get();

    // No Clubhall, but a pending membership in the viewer's: offered, yet not usable.
    panel.Set(nullptr, 9, false);
    EXPECT_TRUE(invite.Object().ActiveSelf());
    // Player 9 is in the pending list, so the button shows that an invitation is under way but
    // cannot send a second one.
    EXPECT_TRUE(invite.InteractionDisabled());
    // A guest is never invited.
    panel.Set(nullptr, 10, true);
    // Player 10 is not pending, so the hidden button comes from the guest flag.
    EXPECT_FALSE(invite.Object().ActiveSelf());

    struct Case {
        int members;
        bool isPrivate, autoApprove;
        const char* status;
    };
    // The limit comes first: 3 of 3 is full although the Clubhall is public. Below the limit,
    // private wins over automatic approval, and approval only tells the two public texts apart.
    for (const Case& c : std::vector<Case>{{3, false, true, "full"},
                                           {2, false, true, "public"},
                                           {2, false, false, "Public (approval required)"},
                                           {1, true, true, "invite-only"}}) {
        SCOPED_TRACE(c.status);
        panel.Set(ClubhallOf(c.members, c.isPrivate, c.autoApprove), 11, false);
        EXPECT_FALSE(invite.Object().ActiveSelf()) << "a player in a Clubhall gets no invitation";
        EXPECT_EQ(panel.statusLabel->GetText(), c.status);
        EXPECT_EQ(panel.membersLabel->GetText(), std::to_string(c.members) + "/3");
    }
}

}  // namespace
}  // namespace oudiro::socialtest
