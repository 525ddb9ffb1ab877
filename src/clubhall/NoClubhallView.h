/*
 * Declares the page together with its slot and invite panel types. The page owns the loading state
 * and passes data down: SetPanels fills the slots, and the pending binding feeds the invite panel.
 * Slots keep the clubhall they were given, so a later press acts on the current one. Scene parts
 * are held as weak references and tested before use, so a missing one is skipped.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "cloud/social/ClubhallService.h"
#include "clubhall/ClubhallCells.h"
#include "engine/ui/Button.h"
#include "views/View.h"
#include "widgets/CanvasToggle.h"
#include "widgets/FeltboxButton.h"

namespace oudiro {

// The Clubhall tab of a player without a Clubhall: the season's best Clubhalls, public ones that
// can still be joined, the player's own pending invitations and requests, and the ways to create,
// discover and rank Clubhalls. Each list is loaded once per page; the tab builds a new page when
// the player's Clubhall changes.
class NoClubhallView : public Loomwork::View {
public:
    // One Clubhall slot; a tap opens its card.
    class ClubhallPanel : public Component {
    public:
        WeakRef<PlayerBadge> badge;
        WeakRef<Text> nameLabel;
        WeakRef<Text> scoreLabel;
        WeakRef<Button> cellButton;
        // Shared with the press handlers, which read it at the time of the press; null means an
        // empty slot.
        std::shared_ptr<Clubhall> currentClubhall;

        void SetActive(bool active);
        virtual void Set(const std::shared_ptr<Clubhall>& clubhall);

    protected:
        // The handler captures this, so the panel holds the subscription itself and both end
        // together.
        ScopedSubscription cellClick;
    };
    // Adds a join button to the slot. OnJoinClubhallPressed asks for confirmation, and OnJoin
    // sends the request.
    class JoinClubhallPanel : public ClubhallPanel {
    public:
        WeakRef<Button> joinButton;
        void Set(const std::shared_ptr<Clubhall>& clubhall) override;
        void OnJoinClubhallPressed();
        void OnJoin();

    private:
        ScopedSubscription joinClick;
    };
    class PendingInvitePanel : public Component {
    public:
        // On while at least one of the player's own rows is not yet processed.
        WeakRef<CanvasToggle> rootToggler;
        WeakRef<CanvasToggle> pendingInviteLoadingToggle;
        WeakRef<ClubhallInviteRequestCell> clubhallInviteRequestCellPrefab;
        WeakRef<EngineObject> grid;
        // Cells still to report before the loading toggle goes off; set from the player's own
        // rows, not the whole list.
        int32_t invitesCount = 0;

        void SetInviteCells(const std::shared_ptr<ClubhallMembers>& members);
        void ClubhallFetchedCallback();
        void ActionCallback();
        std::vector<ClubhallInviteRequestCell*> Cells() const;
    };

    WeakRef<CanvasToggle> topClubhallsLoadingToggle;
    std::vector<WeakRef<ClubhallPanel>> topClubhallsPanels;
    // On means the list is empty, not that the grid is showing; SetPanels sets it.
    WeakRef<CanvasToggle> topClubhallsGridToggle;
    WeakRef<Button> clubhallsLeaderboardButton;
    WeakRef<CanvasToggle> joinClubhallsLoadingToggle;
    std::vector<WeakRef<JoinClubhallPanel>> joinClubhallsPanels;
    WeakRef<CanvasToggle> joinClubhallsGridToggle;
    WeakRef<Button> discoverMoreClubhallsButton;
    WeakRef<PendingInvitePanel> pendingInvitePanel;
    WeakRef<FeltboxButton> createClubhallButton;
    // Set after the available list was read successfully; it stops later showings from requesting
    // the lists again.
    bool didLoadClubhalls = false;
    static constexpr float JoinCoverDelay = 0.25f;

    void OnAvailableClubhallsUpdated(TypedAPIResponse<std::vector<Clubhall>>& response);
    void OnTopClubhallsUpdated(const std::shared_ptr<std::vector<ClubhallScore>>& scores);
    void OnCreateClubhall();
    void ShowMoreClubhalls();
    template <class P>
    static void SetPanels(const std::vector<WeakRef<P>>& panels,
                          const std::vector<std::shared_ptr<Clubhall>>& clubhalls, CanvasToggle* gridToggle) {
        // Slots are fixed, so the shorter side decides: with five panels and three clubhalls, n is
        // 3, panels 0 to 2 are filled and 3 and 4 are hidden. Clubhalls beyond the last panel are
        // not shown.
        const std::size_t n = std::min(panels.size(), clubhalls.size());
        for (std::size_t i = 0; i < panels.size(); ++i) {
            P* panel = panels[i].Get();
            if (!panel) continue;
            panel->SetActive(i < n);
            if (i < n) panel->Set(clubhalls[i]);
        }
        if (gridToggle) gridToggle->SetIsOn(clubhalls.empty());
    }

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> clicks;
    CloudCachedObject<ClubhallMembers>::Callback pendingBinding;
};

}  // namespace oudiro
