/*
 * Runs the venues page, in friendly or multiplayer form, and the play tab buttons that open it.
 * PlayPageButton::OpenPage creates the page and calls InitializeVenues before Show, as the flag
 * set there decides which venues are listed. Standard venues are sorted, split into score tabs and
 * shown one tab at a time, with panels from three pools made in OnCreated. A tap on a panel or
 * special cell leads to PlayVenue, which checks connection and balance, then opens the friendly
 * popup or starts matchmaking. Results arrive through a subscription held while the page is
 * enabled.
 */
#include "tabmenu/VenuesView.h"

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/ResultKeys.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "cloud/economy/VenueService.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "progression/LeaderboardPopup.h"
#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "store/ShopScreens.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/PlayView.h"
#include "tabmenu/SpecialVenueCell.h"
#include "text/RTLSupport.h"
#include "trixeconomy/TrixVenue.h"
#include "views/LoomworkEngine.h"
#include "widgets/LoadingView.h"

namespace oudiro {

namespace {

ICloudService* CloudOrNull() {
    return Services::Get<ICloudService>(false).get();
}

std::shared_ptr<Profile> CurrentProfile() {
    ICloudService* cloud = CloudOrNull();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    return account ? account->currentProfile() : nullptr;
}

std::shared_ptr<ClientMatchmakerScope> Matchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope() : nullptr;
}

// A network connection alone is not enough: the matchmaker scope must also exist and be active, or
// PlayVenue answers with the NoInternet message.
bool Connected() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    if (!network || !network->IsConnected()) return false;
    auto mm = network->MatchmakerScope();
    return mm && mm->IsActive();
}

void ShowMessage(const std::string& key, const std::vector<TranslateArgument>& args = {}) {
    Loomwork::View::HidePopup<PopupView>();
    Loomwork::View::ShowPopup<PopupView>().SetTranslatedErrorMessage(key, args);
}

void ShowShopSection(ShopType shopType, ItemType itemType) {
    MainMenuViewSelector* bar = MainMenuViewSelector::Find();
    if (!bar) {
        Log::Warning("No tab bar to open the shop on");
        return;
    }
    if (auto* shop = dynamic_cast<ShopScreen*>(bar->ShowShopView())) shop->ShowShopType(shopType, itemType);
}

}  // namespace

// Picks the venue whose score tab opens first. Among shown, unlocked venues the highest level
// requirement wins, then the higher coin cost: levels 3, 5 and 5 costing 100, 900 and 500 give the
// one at 900. If all shown venues are locked, the lowest requirement is taken; if none is shown,
// the result is null. On a full tie the earlier venue stays.
std::shared_ptr<IVenue> VenuePageRules::ActiveVenue(const VenueList& venues, bool showInviteEnabledVenues,
                                                    int playerLevel) {
    std::shared_ptr<IVenue> best, lowestLocked;
    for (const auto& v : venues) {
        if (!v || !IsShown(*v, showInviteEnabledVenues)) continue;
        if (IsLocked(*v, playerLevel)) {
            if (!lowestLocked || v->levelRequired() < lowestLocked->levelRequired()) lowestLocked = v;
            continue;
        }
        if (!best || v->levelRequired() > best->levelRequired() ||
            (v->levelRequired() == best->levelRequired() && v->costInCoins() > best->costInCoins()))
            best = v;
    }
    return best ? best : lowestLocked;
}

// Each limit is compared just with the last one added, so equal limits must be adjacent in the
// list: 150, 150, 300 gives two tabs, but 150, 300, 150 would give three.
std::vector<int> VenuePageRules::ScoreTabs(const VenueList& venues, bool showInviteEnabledVenues) {
    std::vector<int> tabs;
    std::optional<int> last;
    for (const auto& v : venues) {
        if (!v) continue;
        if (last && *last == v->ScoreLimit()) continue;
        // A hidden venue does not set last, so a shown venue after it with the same limit still
        // gets its tab.
        if (!IsShown(*v, showInviteEnabledVenues)) continue;
        tabs.push_back(v->ScoreLimit());
        last = v->ScoreLimit();
    }
    return tabs;
}

// The first failure wins, so a player short of both currencies is told about coins. The exact
// price is enough: 500 coins pass a cost of 500, 499 do not.
VenuePageRules::TapCheck VenuePageRules::CheckTap(const IVenue& venue, bool connected, int coins, int gems) {
    if (!connected) return TapCheck::NoInternet;
    if (coins < venue.costInCoins()) return TapCheck::InsufficientCoins;
    if (gems < venue.costInGems()) return TapCheck::InsufficientGems;
    return TapCheck::Go;
}

// ---- panels

void ShowVenueName(Text& label, const IVenue& venue) {
    const std::string name = venue.nameLocalized();
    const std::string translated = TranslateUtility::TranslateWithDefault(name, "");
    // Without a translated text the venue's own name is shown, with its writing direction
    // detected.
    if (translated.empty())
        TranslateUtility::SetPreTranslatedText(label, name, TranslateUtility::RTLDetection::AutoDetectRTL);
    else
        TranslateUtility::SetPreTranslatedText(label, translated, false);
}

// Runs again when a pooled panel is reused, so labels and click handler are set afresh. The shared
// pointer in current keeps the venue alive while the panel shows it.
void VenuePanel::SetVenue(std::shared_ptr<IVenue> venue, std::function<void(IVenuePanel&)> onClickVenue) {
    current = std::move(venue);
    if (!current) return;
    SetVenueName(*current);
    // The caption is a translation already fixed for its side; in a right-to-left language the
    // amount's digits and coin read from the right with it.
    if (Text* t = costLabel.Get()) {
        const std::string caption = TranslateUtility::Translate("CostLabel");
        const std::string amount =
            TextUtility::MakeCoinOrGemAmount(current->costInCoins(), current->costInGems());
        if (RTLSupport::IsRTLInput(caption)) {
            t->isRightToLeftText = true;
            t->SetText(caption + " " + RTLSupport::FixRTL(amount));
        } else {
            TranslateUtility::SetPreTranslatedText(
                *t, TextUtility::MakeCostString(current->costInCoins(), current->costInGems()), false);
        }
    }
    if (Text* t = rewardLabel.Get()) t->SetText(TextUtility::MakeCoinAmount(current->rewardInCoins()));
    if (MaxPlayersIndicator* m = maxPlayersIndicator.Get()) m->SetMaxPlayers(current->MaxPlayers());
    // A reused panel still has the handler of its last venue; if it stayed, one tap would run the
    // callback more than once.
    click.Remove();
    if (Button* b = findMatchButton.Get()) {
        b->onClick.Clear();
        click = b->onClick.Add([this, onClickVenue] {
            if (onClickVenue) onClickVenue(*this);
        });
    }
}

void VenuePanel::SetActive(bool active) {
    if (Text* t = venueNameLabel.Get())
        if (EngineObject* parent = t->Object().Parent()) parent->SetActive(active);
}

void VenuePanel::SetVenueName(const IVenue& venue) {
    if (Text* t = venueNameLabel.Get()) ShowVenueName(*t, venue);
}

void RankedVenuePanel::Awake() {
    if (Button* b = leaderboardButton.Get()) leaderboardClick = b->onClick.Add([this] { OpenLeaderboard(); });
}

void RankedVenuePanel::OpenLeaderboard() {
    if (!current) return;
    Loomwork::View::HidePopup<LeaderboardPopup>();
    Loomwork::View::ShowPopup<LeaderboardPopup>().Init(LeaderboardType::Venue, current.get(), std::nullopt);
}

// The click callback is dropped, so a tap on a locked panel does not reach PlayVenue. The required
// level is shown in place of cost and reward.
void LockedVenuePanel::SetVenue(std::shared_ptr<IVenue> venue, std::function<void(IVenuePanel&)>) {
    current = std::move(venue);
    if (!current) return;
    SetVenueName(*current);
    if (Text* t = levelValue.Get()) t->SetText(std::to_string(current->levelRequired()));
    if (MaxPlayersIndicator* m = maxPlayersIndicator.Get()) m->SetMaxPlayers(current->MaxPlayers());
}

void LockedVenuePanel::SetActive(bool active) {
    if (Text* t = venueNameLabel.Get())
        if (EngineObject* parent = t->Object().Parent()) parent->SetActive(active);
}

void LockedVenuePanel::SetVenueName(const IVenue& venue) {
    if (Text* t = venueNameLabel.Get()) ShowVenueName(*t, venue);
}

// ---- score tabs

void VenueScoreCell::Awake() {
    if (oudiro::Toggle* t = toggle.Get())
        changed = t->onValueChanged.Add([this](bool on) { OnValueChanged(on); });
}

void VenueScoreCell::score(int limit) {
    value = limit;
    if (Text* t = scoreLabel.Get()) t->SetText(std::to_string(limit));
}

void VenueScoreCell::Set(int maxScore, std::function<void(VenueScoreCell&)> onScoreChanged,
                         ToggleGroup* toggleGroup) {
    score(maxScore);
    onScoreClicked = std::move(onScoreChanged);
    if (oudiro::Toggle* t = toggle.Get())
        t->group = toggleGroup ? MakeWeak(toggleGroup) : WeakRef<ToggleGroup>();
}

// Switching on reports to the page, switching off just recolours, so a change of tab asks for new
// panels once.
void VenueScoreCell::OnValueChanged(bool on) {
    if (on && onScoreClicked) onScoreClicked(*this);
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The running fade is stopped first, or two would write the same colour. The new one starts
    // from the colour reached so far, which avoids a jump.
    tint.Kill();
    const Color from = g->color;
    const Color to = on ? onColor : offColor;
    WeakRef<Graphic> target = MakeWeak(g);
    float progress = 0;
    tint = Tweens::To([progress]() mutable { return progress; },
                      [target, from, to, progress](float p) mutable {
                          progress = p;
                          // Blends each channel by p: red going from 0.2 to 1.0 is 0.6 at p = 0.5.
                          // The weak reference turns the step into a no-op once the graphic is
                          // destroyed.
                          if (Graphic* gr = target.Get())
                              gr->color = {from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p,
                                           from.b + (to.b - from.b) * p, from.a + (to.a - from.a) * p};
                      },
                      1.0f, TintDuration);
}

// ---- the page

template <class T>
T* VenuePanelProvider<T>::OnPoolNeedsNewObject() {
    // A missing template or grid throws here, because CreateVenueCells uses the panel it requests
    // straight away.
    T* t = panelTemplate.Get();
    EngineObject* parent = grid.Get();
    if (!t || !parent) throw std::logic_error("The venues page has no panel template or grid");
    return &oudiro::Instantiate(*t, parent, false);
}

// The method's body is in this source file, so the panel types are instantiated here for other
// sources to link against.
template class VenuePanelProvider<RankedVenuePanel>;
template class VenuePanelProvider<FriendlyVenuePanel>;
template class VenuePanelProvider<LockedVenuePanel>;

void VenuesView::OnCreated() {
    View::OnCreated();
    if (Button* b = backButton.Get()) backClick = b->onClick.Add([this] { Hide(); });
    // CreateVenueCells requests panels by these same pointer types, so a new kind of panel needs
    // its own pool here. The pools must exist before InitializeVenues fills the page.
    venueCellPool.CreatePool<RankedVenuePanel*>(rankedProvider, PanelCapacity);
    venueCellPool.CreatePool<FriendlyVenuePanel*>(friendlyProvider, PanelCapacity);
    venueCellPool.CreatePool<LockedVenuePanel*>(lockedProvider, PanelCapacity);
}

VenueList VenuesView::SortedStandardVenues() {
    ICloudService* cloud = CloudOrNull();
    IVenueService* service = cloud ? cloud->Venues() : nullptr;
    // With no venue service or collection the list is empty, and the page gets no score tabs.
    if (!service) return {};
    auto collection = service->VenueCollection().value();
    if (!collection) return {};
    // The order is kept in the collection's own array: the panels of a score read it from there.
    if (auto* trix = dynamic_cast<VenueCollection<TrixVenue>*>(collection.get())) {
        VenuePageRules::Sort(trix->StandardVenues);
        return {trix->StandardVenues.begin(), trix->StandardVenues.end()};
    }
    VenueList copy = collection->GetStandardVenues();
    VenuePageRules::Sort(copy);
    return copy;
}

void VenuesView::InitializeVenues(bool showInviteEnabledVenues) {
    // Stored first, because the cell-building methods called from here read the flag.
    _showInviteEnabledVenues = showInviteEnabledVenues;
    if (Text* t = titleLabel.Get())
        TranslateUtility::SetTranslationTerm(*t,
                                             showInviteEnabledVenues ? "Menu/Friendly" : "Menu/Multiplayer");
    const VenueList venues = SortedStandardVenues();
    const int level = CurrentProfile() ? CurrentProfile()->level() : 0;
    const std::shared_ptr<IVenue> active =
        VenuePageRules::ActiveVenue(venues, showInviteEnabledVenues, level);

    VenueScoreCell* scoreTemplate = scoreCellTemplate.Get();
    EngineObject* scoresGrid = venueScoresGrid.Get();
    for (int limit : VenuePageRules::ScoreTabs(venues, showInviteEnabledVenues)) {
        if (!scoreTemplate || !scoresGrid) break;
        VenueScoreCell& tab = oudiro::Instantiate(*scoreTemplate, scoresGrid, false);
        tab.Object().SetActive(true);
        tab.Set(
            limit, [this](VenueScoreCell& c) { OnVenueScoreClicked(c); }, scoreCellToggleGroup.Get());
        scoreCells.push_back(MakeWeak(&tab));
        // Opens the first tab with the active venue's limit. The tab is selected before its toggle
        // goes on, so when the toggle reports back, OnVenueScoreClicked finds it selected and does
        // not build the panels twice.
        if (!selectedScore.Get() && active && active->ScoreLimit() == limit) {
            OnVenueScoreClicked(tab);
            if (oudiro::Toggle* t = tab.toggle.Get()) t->SetIsOn(true);
        }
    }

    ICloudService* cloud = CloudOrNull();
    IVenueService* service = cloud ? cloud->Venues() : nullptr;
    auto collection = service ? service->VenueCollection().value() : nullptr;
    if (collection) CreateSpecialVenueCells(collection->GetSpecialVenues());
}

void VenuesView::OnVenueScoreClicked(VenueScoreCell& tab) {
    // Tapping the selected tab again changes nothing. For another tab the venues are filtered by
    // exact limit, so tab 300 lists just those with a limit of 300.
    if (selectedScore.Get() == &tab) return;
    VenueList ofScore;
    for (const auto& v : SortedStandardVenues())
        if (v->ScoreLimit() == tab.score()) ofScore.push_back(v);
    CreateVenueCells(ofScore);
    selectedScore = MakeWeak(&tab);
}

void VenuesView::CreateVenueCells(const VenueList& venues) {
    // Panels go back to their pools before new ones are requested, so they can be reused.
    // shownPanels is emptied with them, as its plain pointers would otherwise name panels no
    // longer shown.
    venueCellPool.PoolAllActiveObjects();
    shownPanels.clear();
    const int level = CurrentProfile() ? CurrentProfile()->level() : 0;
    int sibling = 0;
    for (const auto& v : venues) {
        if (!VenuePageRules::IsShown(*v, _showInviteEnabledVenues)) continue;
        IVenuePanel* panel = nullptr;
        // The lock is tested before the ranked flag, so a locked ranked venue gets the locked
        // panel.
        if (VenuePageRules::IsLocked(*v, level))
            panel = venueCellPool.RequestObject<LockedVenuePanel*>();
        else if (v->isRanked())
            panel = venueCellPool.RequestObject<RankedVenuePanel*>();
        else
            panel = venueCellPool.RequestObject<FriendlyVenuePanel*>();
        // Reused panels may sit in any sibling order, so the position is set each time. Hidden
        // venues do not count: with the first of three hidden, the others get 0 and 1.
        panel->transform().Object().SetSiblingIndex(sibling++);
        panel->SetVenue(v, [this](IVenuePanel& p) { OnVenueCellClicked(p); });
        shownPanels.push_back(panel);
    }
}

void VenuesView::CreateSpecialVenueCells(const VenueList& venues) {
    SpecialVenueCell* cellTemplate = specialVenueCellTemplate.Get();
    EngineObject* grid = specialVenuesGrid.Get();
    if (!cellTemplate || !grid) return;
    for (const auto& v : venues) {
        if (!v || !VenuePageRules::IsShown(*v, _showInviteEnabledVenues)) continue;
        SpecialVenueCell& cell = oudiro::Instantiate(*cellTemplate, grid, false);
        cell.Object().SetActive(true);
        cell.SetSpecialVenue(
            v, [this](SpecialVenueCell& c, const IVenue& venue) { OnSpecialVenueClicked(c, venue); });
        // Held weakly: the list does not keep a cell alive, and SpecialCells leaves out destroyed
        // ones.
        specialCells.push_back(MakeWeak(&cell));
    }
    grid->SetActive(!specialCells.empty());
}

std::vector<VenueScoreCell*> VenuesView::ScoreCells() const {
    std::vector<VenueScoreCell*> out;
    for (const auto& c : scoreCells)
        if (VenueScoreCell* cell = c.Get()) out.push_back(cell);
    return out;
}

std::vector<SpecialVenueCell*> VenuesView::SpecialCells() const {
    std::vector<SpecialVenueCell*> out;
    for (const auto& c : specialCells)
        if (SpecialVenueCell* cell = c.Get()) out.push_back(cell);
    return out;
}

void VenuesView::OnVenueCellClicked(IVenuePanel& panel) {
    if (const IVenue* v = panel.venue()) PlayVenue(*v);
}

void VenuesView::OnSpecialVenueClicked(SpecialVenueCell&, const IVenue& venue) {
    PlayVenue(venue);
}

// Without a profile or balance both amounts count as 0, so a venue that costs nothing can still be
// played.
void VenuesView::PlayVenue(const IVenue& venue) {
    auto profile = CurrentProfile();
    const int coins = profile && profile->balance ? profile->balance->coins : 0;
    const int gems = profile && profile->balance ? profile->balance->gems : 0;
    switch (VenuePageRules::CheckTap(venue, Connected(), coins, gems)) {
        case VenuePageRules::TapCheck::NoInternet:
            HidePopup<PopupView>();
            ShowPopup<PopupView>().SetTranslatedMessage("NoInternet");
            return;
        case VenuePageRules::TapCheck::InsufficientCoins:
        case VenuePageRules::TapCheck::InsufficientGems: {
            // Runs the rules again with the connection taken as given, to tell which currency is
            // short. With 100 coins and 0 gems against a cost of 200 and 5, the popup speaks of
            // coins and its button leads to them.
            const bool coinsShort = VenuePageRules::CheckTap(venue, true, coins, gems) ==
                                    VenuePageRules::TapCheck::InsufficientCoins;
            auto& popup = ShowPopup<PopupView>();
            popup.SetHeaderTranslated("Store").SetTranslatedMessage(coinsShort ? "InsufficientCoins"
                                                                               : "InsufficientGems");
            popup.AddConfirmButton("OpenStore",
                                   coinsShort ? &VenuesView::BuyMoreCoins : &VenuesView::BuyMoreGems);
            popup.AddCancelButton("Cancel");
            return;
        }
        case VenuePageRules::TapCheck::Go:
            break;
    }
    // The friendly form hands the venue to the match popup and returns, so matchmaking starts from
    // here just in the multiplayer form.
    if (_showInviteEnabledVenues) {
        FeltboxPopups::ShowFriendlyMatchPopup(&venue, TeamPreference::Team1, true);
        return;
    }
    if (auto mm = Matchmaker()) mm->StartMatchmaking(venue.id());
}

void VenuesView::BuyMoreCoins() {
    ShowShopSection(ShopType::IAPShop, ItemType::GemsToCoins);
}

void VenuesView::BuyMoreGems() {
    ShowShopSection(ShopType::IAPShop, ItemType::IAPGems);
}

void VenuesView::OnMatchmakingResultReceived(MatchmakingResult result) {
    // Results that ShowsResult rejects leave the loading view as it is; the others show their
    // message and close it.
    if (!VenuePageRules::ShowsResult(result)) return;
    ShowMessage(ResultKeys::Of(result));
    LoadingView::HideLoading();
}

void VenuesView::OnApplicationPause(bool paused) {
    for (SpecialVenueCell* cell : SpecialCells()) {
        if (paused)
            cell->StopCountdownTimer();
        else
            cell->ResumeCountdownTimer();
    }
}

void VenuesView::OnEnable() {
    // Added before the matchmaker check, so countdowns follow app pauses even without a scope. In
    // that case no results arrive until the page is enabled again with one.
    pause = Loomwork::LoomworkEngine::OnPause().Add([this](bool paused) { OnApplicationPause(paused); });
    auto mm = Matchmaker();
    if (!mm) return;
    subscribedScope = mm;
    matchmakingResults =
        mm->OnMatchmakingResultReceived.Add([this](MatchmakingResult r) { OnMatchmakingResultReceived(r); });
}

void VenuesView::OnDisabled() {
    View::OnDisabled();
    // Both handlers capture this page, so they must not outlive its enabled time. The loading view
    // is closed too, as results no longer reach the page to close it.
    matchmakingResults.Remove();
    pause.Remove();
    subscribedScope.reset();
    LoadingView::HideLoading();
}

Loomwork::BackAction VenuesView::BackAction() {
    // Built anew for adding in ViewDidShow and for removing in ViewWillHide, so the owner and name
    // have to stay the same in both.
    return {this, "Hide", [this] { Hide(); }};
}

std::string VenuesView::AnalyticsName() const {
    // Reads the flag from InitializeVenues, which therefore has to run before ViewDidShow reports
    // the name, such as "Play - Friendly".
    return std::string("Play - ") + (_showInviteEnabledVenues ? "Friendly" : "Multiplayer");
}

void VenuesView::ViewDidShow() {
    View::ViewDidShow();
    Loomwork::MobileDeviceShortcuts::AddActionToStack(BackAction());
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView(AnalyticsName());
    for (SpecialVenueCell* cell : SpecialCells()) cell->ResumeCountdownTimer();
}

void VenuesView::ViewWillHide() {
    View::ViewWillHide();
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(BackAction());
}

// ---- the play tab's buttons

void PlayPageButton::Awake() {
    if (Button* b = button.Get()) click = b->onClick.Add([this] { OpenPage(); });
}

Loomwork::View* PlayPageButton::OpenPage() {
    // A page still on show is returned, so a second tap does not stack another copy. A hidden
    // page, or one due to be destroyed, is replaced by a new instance.
    if (Loomwork::View* up = opened.Get(); up && up->isVisible() && !up->IsDestroyRequested()) return up;
    const Loomwork::View* t = pageTemplate.Get();
    if (!t) {
        Log::Warning("The play tab's button has no page");
        return nullptr;
    }
    // Over the whole play tab when the button is on it, else beside the view that holds it.
    EngineObject* host = Object().Parent();
    if (PlayView* play = Object().GetComponentInParent<PlayView>()) host = &play->Object();
    Loomwork::View& page = oudiro::Instantiate(*t, host, false);
    page.Object().SetActive(true);
    // The button's page value picks the friendly or multiplayer form; a view of another type goes
    // straight to Show. The this-> is needed because the local page hides the member.
    if (auto* venues = dynamic_cast<VenuesView*>(&page))
        venues->InitializeVenues(this->page == Page::FriendlyVenues);
    page.Show();
    opened = MakeWeak(&page);
    return &page;
}

}  // namespace oudiro
