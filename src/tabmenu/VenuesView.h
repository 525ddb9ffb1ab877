#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "tabmenu/MaxPlayersIndicator.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/ObjectPool.h"
#include "views/View.h"

namespace oudiro {

class SpecialVenueCell;

using VenueList = std::vector<std::shared_ptr<IVenue>>;

// The choices of the venues page, apart from the screen that shows them.
struct VenuePageRules {
    // Ascending by score limit, then level required, then coin cost.
    static bool ComesBefore(const IVenue& a, const IVenue& b) {
        if (a.ScoreLimit() != b.ScoreLimit()) return a.ScoreLimit() < b.ScoreLimit();
        if (a.levelRequired() != b.levelRequired()) return a.levelRequired() < b.levelRequired();
        return a.costInCoins() < b.costInCoins();
    }
    // Sorts the list itself, so that every later reader of the same array sees this order.
    template <class V>
    static void Sort(std::vector<std::shared_ptr<V>>& venues) {
        std::stable_sort(venues.begin(), venues.end(),
                         [](const auto& a, const auto& b) { return ComesBefore(*a, *b); });
    }
    // The multiplayer page shows the ranked venues, the friendly page the others.
    static bool IsShown(const IVenue& venue, bool showInviteEnabledVenues) {
        return venue.isRanked() != showInviteEnabledVenues;
    }
    static bool IsLocked(const IVenue& venue, int playerLevel) { return playerLevel < venue.levelRequired(); }
    // Among the shown venues: the unlocked one of the highest level, then the costliest, the
    // earlier on a tie; with none unlocked the locked one of the lowest level; null with none shown.
    static std::shared_ptr<IVenue> ActiveVenue(const VenueList& venues, bool showInviteEnabledVenues,
                                               int playerLevel);
    // The score limits the tabs stand for, in list order: one per run of equal limits among the
    // shown venues of a sorted list.
    static std::vector<int> ScoreTabs(const VenueList& venues, bool showInviteEnabledVenues);
    // Which message a tap on a venue meets before anything is sent; none when it may go on.
    enum class TapCheck { Go, NoInternet, InsufficientCoins, InsufficientGems };
    static TapCheck CheckTap(const IVenue& venue, bool connected, int coins, int gems);
    // A matchmaking answer the page shows as a message: every result but success and cancellation.
    static bool ShowsResult(MatchmakingResult result) {
        return result != MatchmakingResult::Success && result != MatchmakingResult::Canceled;
    }
};

// A venue's name on a label: the translation when the name is a term (the game's venues are named
// by their style), else the name as the backend wrote it, in its own direction.
void ShowVenueName(Text& label, const IVenue& venue);

// One cell of the venue grid.
class IVenuePanel {
public:
    virtual ~IVenuePanel() = default;
    virtual const IVenue* venue() const = 0;
    virtual RectTransform& transform() const = 0;
    virtual void SetVenue(std::shared_ptr<IVenue> venue, std::function<void(IVenuePanel&)> onClickVenue) = 0;
};

// A playable venue: name, entry cost, prize, seats and the play button.
class VenuePanel : public Component, public IVenuePanel {
public:
    WeakRef<Text> venueNameLabel;
    WeakRef<MaxPlayersIndicator> maxPlayersIndicator;
    WeakRef<Text> costLabel;
    WeakRef<Text> rewardLabel;
    WeakRef<Button> findMatchButton;

    const IVenue* venue() const override { return current.get(); }
    RectTransform& transform() const override { return Transform(); }
    void SetVenue(std::shared_ptr<IVenue> venue, std::function<void(IVenuePanel&)> onClickVenue) override;
    // Shows or hides the parent of the name label.
    void SetActive(bool active);
    void SetVenueName(const IVenue& venue);

protected:
    std::shared_ptr<IVenue> current;

private:
    ScopedSubscription click;
};

// A ranked venue, with its leaderboard.
class RankedVenuePanel : public VenuePanel {
public:
    WeakRef<Button> leaderboardButton;

    void OpenLeaderboard();

protected:
    void Awake() override;

private:
    ScopedSubscription leaderboardClick;
};

class FriendlyVenuePanel : public VenuePanel {};

// A venue above the player's level: its name, the level it needs and its seats; taps do nothing.
class LockedVenuePanel : public Component, public IVenuePanel {
public:
    WeakRef<Text> venueNameLabel;
    WeakRef<Text> levelValue;
    WeakRef<MaxPlayersIndicator> maxPlayersIndicator;

    const IVenue* venue() const override { return current.get(); }
    RectTransform& transform() const override { return Transform(); }
    void SetVenue(std::shared_ptr<IVenue> venue, std::function<void(IVenuePanel&)> onClickVenue) override;
    void SetActive(bool active);
    void SetVenueName(const IVenue& venue);

private:
    std::shared_ptr<IVenue> current;
};

// One score tab: the limit written out and a toggle of the page's tab group, whose graphic
// tints to the on or off colour.
class VenueScoreCell : public Component {
public:
    static constexpr float TintDuration = 0.2f;

    WeakRef<Text> scoreLabel;
    WeakRef<oudiro::Toggle> toggle;
    WeakRef<Graphic> targetGraphic;
    Color onColor{1, 0.85f, 0.35f, 1};
    Color offColor{1, 1, 1, 1};

    int score() const { return value; }
    void score(int limit);
    void Set(int maxScore, std::function<void(VenueScoreCell&)> onScoreChanged, ToggleGroup* toggleGroup);
    void OnValueChanged(bool on);

protected:
    void Awake() override;

private:
    int value = 0;
    std::function<void(VenueScoreCell&)> onScoreClicked;
    ScopedSubscription changed;
    Tween tint;
};

// Makes a pool's panels from a template under the grid; a reused panel is shown, a pooled one hidden.
template <class T>
class VenuePanelProvider : public Loomwork::IObjectPoolProvider<T*> {
public:
    VenuePanelProvider(const WeakRef<T>& panelTemplate, const WeakRef<EngineObject>& grid)
        : panelTemplate(panelTemplate), grid(grid) {}
    T* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(T* panel) override { panel->Object().SetActive(true); }
    void OnPoolWillPool(T* panel) override { panel->Object().SetActive(false); }

private:
    const WeakRef<T>& panelTemplate;
    const WeakRef<EngineObject>& grid;
};

// The venues page of the play tab: the special venues, a score tab per score limit and the
// panels of the chosen limit. A tap checks the connection, coins and gems, then matchmakes
// (multiplayer page) or opens the friendly lobby (friendly page).
class VenuesView : public Loomwork::View {
public:
    static constexpr std::size_t PoolCapacity = 4;
    static constexpr std::size_t PanelCapacity = 16;

    WeakRef<Button> backButton;
    WeakRef<EngineObject> venueGrid;
    WeakRef<EngineObject> venueScoresGrid;
    WeakRef<EngineObject> specialVenuesGrid;
    WeakRef<ToggleGroup> venueGroup;
    WeakRef<ToggleGroup> scoreCellToggleGroup;
    WeakRef<Text> titleLabel;
    WeakRef<VenueScoreCell> scoreCellTemplate;
    WeakRef<RankedVenuePanel> rankedPanelTemplate;
    WeakRef<FriendlyVenuePanel> friendlyPanelTemplate;
    WeakRef<LockedVenuePanel> lockedPanelTemplate;
    WeakRef<SpecialVenueCell> specialVenueCellTemplate;

    // Fills a freshly made page, once, before it shows: friendly venues when true, else ranked.
    void InitializeVenues(bool showInviteEnabledVenues);
    bool showsInviteEnabledVenues() const { return _showInviteEnabledVenues; }

    void OnVenueScoreClicked(VenueScoreCell& tab);
    void OnVenueCellClicked(IVenuePanel& panel);
    // A special venue's play button: the same checks and road as a panel's.
    void OnSpecialVenueClicked(SpecialVenueCell& cell, const IVenue& venue);
    void OnMatchmakingResultReceived(MatchmakingResult result);
    // Paused, the special venues' countdowns stop; resumed, each cell is set again from the
    // server's clock.
    void OnApplicationPause(bool paused);
    static void BuyMoreCoins();
    static void BuyMoreGems();

    VenueScoreCell* selectedScoreCell() const { return selectedScore.Get(); }
    std::vector<VenueScoreCell*> ScoreCells() const;
    std::vector<SpecialVenueCell*> SpecialCells() const;
    // The panels shown, in grid order.
    const std::vector<IVenuePanel*>& ActivePanels() const { return shownPanels; }
    std::string AnalyticsName() const;

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void ViewWillHide() override;
    void OnEnable() override;
    void OnDisabled() override;

private:
    void CreateVenueCells(const VenueList& venues);
    void CreateSpecialVenueCells(const VenueList& venues);
    void PlayVenue(const IVenue& venue);
    Loomwork::BackAction BackAction();
    // The standard venues, sorted in the cached collection itself.
    static VenueList SortedStandardVenues();

    bool _showInviteEnabledVenues = false;
    WeakRef<VenueScoreCell> selectedScore;
    std::vector<WeakRef<VenueScoreCell>> scoreCells;
    std::vector<WeakRef<SpecialVenueCell>> specialCells;
    std::vector<IVenuePanel*> shownPanels;
    VenuePanelProvider<RankedVenuePanel> rankedProvider{rankedPanelTemplate, venueGrid};
    VenuePanelProvider<FriendlyVenuePanel> friendlyProvider{friendlyPanelTemplate, venueGrid};
    VenuePanelProvider<LockedVenuePanel> lockedProvider{lockedPanelTemplate, venueGrid};
    Loomwork::MultiObjectPool venueCellPool{PoolCapacity};
    ScopedSubscription backClick, matchmakingResults, pause;
    // The scope whose event is subscribed, kept while subscribed.
    std::shared_ptr<void> subscribedScope;
};

// The play tab's buttons that open a page over the play tab (single-player choice, venues).
class PlayPageButton : public Component {
public:
    enum class Page { SinglePlayer = 0, MultiplayerVenues = 1, FriendlyVenues = 2 };

    WeakRef<Button> button;
    WeakRef<Loomwork::View> pageTemplate;
    Page page = Page::MultiplayerVenues;

    // The page made and shown over the play tab; null without a template. While the page it made
    // is still up, a second tap brings no second page.
    Loomwork::View* OpenPage();

protected:
    void Awake() override;

private:
    ScopedSubscription click;
    WeakRef<Loomwork::View> opened;
};

}  // namespace oudiro
