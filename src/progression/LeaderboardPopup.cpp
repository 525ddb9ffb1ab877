/*
 * Shows a leaderboard as a list of pooled cells and leaves the choice and loading of scores to
 * LeaderboardBoard. OnCreated builds the cell pool, wires the scope toggles and creates the board
 * with its service functions, so it has to run before Init. Init selects the header and starts the
 * load; the rows come back through onRows to ShowRows, which refills the list. Cells are reused
 * between lists, so Set has to overwrite everything a cell displays.
 */
#include "progression/LeaderboardPopup.h"

#include "engine/assets/TemplateIO.h"
#include "progression/ProgressionServices.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

void LeaderboardCellV2::Awake() {
    // The handler is added once per cell but reads _score at the time of the tap, so a reused cell
    // opens the profile of the player it shows now. A cell that was never filled ignores taps.
    if (Button* b = button.Get())
        click = b->onClick.Add([this] {
            if (!_score) return;
            auto& services = ProgressionServices::Current();
            if (services.showProfile) services.showProfile(_score->userID(), _score->friendlyUserName());
        });
}

void LeaderboardCellV2::Set(const LeaderboardScore& score, int32_t rank, bool own, bool isSeason) {
    _score = score;
    // The displayed rank replaces the backend's in the stored copy before the player panel reads
    // it, so both work from the same number.
    _score->rank = rank;
    playerPanel.SetPlayer(*_score);
    if (Text* label = scoreLabel.Get()) {
        label->SetText(std::to_string(score.score));
        label->Object().SetActive(!isSeason);
    }
    if (Text* label = rankingLabel.Get()) label->SetText(std::to_string(rank));
    if (Image* medal = rankingImage.Get()) {
        auto index = LeaderboardRows::MedalIndex(rank);
        // A medal needs both a rank from 1 to 3 and a sprite for it. Rank 3 gives index 2, so with
        // only two sprites the image is hidden.
        const bool shown = index && *index < topRankingImages.size();
        if (shown) medal->sprite = topRankingImages[*index];
        medal->Object().SetActive(shown);
    }
    // Both cases assign a colour, since a reused cell may still carry the own-row colour from the
    // list before.
    if (Image* image = cellImage.Get()) image->color = own ? ownColor : defaultColor;
}

void LeaderboardPopup::OnCreated() {
    Popup::OnCreated();
    leaderboardCellPool = std::make_unique<Loomwork::ObjectPool<LeaderboardCellV2*>>(*this, 20);
    if (EngineObject* o = loadingPanel.Get()) o->SetActive(true);
    if (EngineObject* o = noContentPanel.Get()) o->SetActive(false);
    if (LeaderboardCellV2* prefab = cellPrefab.Get()) prefab->Object().SetActive(false);
    const std::pair<WeakRef<oudiro::Toggle>*, LeaderboardScope> wiring[] = {
        {&dailyToggle, LeaderboardScope::Daily},     {&weeklyToggle, LeaderboardScope::Weekly},
        {&friendsToggle, LeaderboardScope::Friends}, {&globalToggle, LeaderboardScope::Global},
        {&localToggle, LeaderboardScope::Local},
    };
    for (const auto& [toggle, scope] : wiring) {
        oudiro::Toggle* t = toggle->Get();
        // A layout may lack some of the toggles; those are skipped.
        if (!t) continue;
        // A plain copy is captured because lambdas can't capture structured bindings before C++20.
        const LeaderboardScope s = scope;
        toggles.push_back(t->onValueChanged.Add([this, s](bool on) {
            // Only a toggle going on has an effect. If its scope is already shown, the board
            // returns false and loads nothing.
            if (on) ChangeLeaderBoard(s);
        }));
    }
    const ProgressionServices& services = ProgressionServices::Current();
    LeaderboardBoard::Sources src;
    // This and the next three sources look up Current() at each call, so they follow a later
    // change of services. The three functions copied further down stay as they were when the popup
    // was created.
    src.seasonBoard = [](LeaderboardScope scope, const Season& season) -> LeaderboardBoard::Board {
        ILeaderboardService* boards = ProgressionServices::Current().leaderboards();
        return boards ? boards->GetSeasonLeaderboard(scope, season) : nullptr;
    };
    src.venueBoard = [](LeaderboardScope scope, const IVenue& venue) -> LeaderboardBoard::Board {
        ILeaderboardService* boards = ProgressionServices::Current().leaderboards();
        return boards ? boards->GetVenueLeaderboard(scope, venue) : nullptr;
    };
    src.currentSeason = []() -> std::optional<Season> {
        ISeasonService* seasons = ProgressionServices::Current().seasons();
        return seasons ? seasons->CurrentSeason() : std::nullopt;
    };
    src.fetchSeason = [](int32_t id, std::function<void(std::shared_ptr<Season>)> done) {
        ISeasonService* seasons = ProgressionServices::Current().seasons();
        if (seasons)
            seasons->FetchSeasonByID(id, std::move(done));
        else
            done(nullptr);
    };
    src.reportView = services.reportView;
    src.ownUserID = services.ownUserID;
    src.friendIDs = services.friendIDs;
    board = std::make_unique<LeaderboardBoard>(std::move(src));
    board->onLoading = [this] {
        if (EngineObject* o = loadingPanel.Get()) o->SetActive(true);
        PoolAll();
    };
    board->onRows = [this](const std::vector<LeaderboardRows::Row>& rows) { ShowRows(rows); };
}

void LeaderboardPopup::Init(LeaderboardType type, const IVenue* optionalVenue,
                            std::optional<int32_t> seasonId) {
    // The check precedes the header changes, so a rejected call leaves the popup's view untouched.
    if (type == LeaderboardType::Venue && !optionalVenue)
        throw std::invalid_argument("optionalVenue is required for venue leaderboards");
    const bool venueBoard = type == LeaderboardType::Venue;
    if (EngineObject* o = seasonHeader.Get()) o->SetActive(!venueBoard);
    if (EngineObject* o = venueuHeader.Get()) o->SetActive(venueBoard);
    if (venueBoard)
        if (Text* title = venueTitle.Get())
            TranslateUtility::SetPreTranslatedText(*title, optionalVenue->nameLocalized(), true);
    // The panel is hidden before the board starts, because the board may deliver rows during its
    // Init and ShowRows then decides whether the panel is needed.
    if (EngineObject* o = noContentPanel.Get()) o->SetActive(false);
    board->Init(type, optionalVenue, seasonId);
}

void LeaderboardPopup::ChangeLeaderBoard(LeaderboardScope scope) {
    if (board) board->ChangeLeaderBoard(scope);
}

// Works on the header in use, so call it after Init has chosen one. The venue header is taken when
// the season header is missing or inactive.
void LeaderboardPopup::HideBackButton() {
    EngineObject* header = seasonHeader.Get();
    if (!header || !header->ActiveSelf()) header = venueuHeader.Get();
    if (!header) return;
    if (EngineObject* back = header->FindChild("Content/BackButton")) back->SetActive(false);
}

const std::optional<Season>& LeaderboardPopup::season() const {
    // The method returns a reference, so an empty static stands in while there is no board, before
    // OnCreated or after OnDestroyed.
    static const std::optional<Season> none;
    return board ? board->season() : none;
}

const std::vector<LeaderboardCellV2*>& LeaderboardPopup::rows() const {
    static const std::vector<LeaderboardCellV2*> none;
    return leaderboardCellPool ? leaderboardCellPool->activeObjects() : none;
}

void LeaderboardPopup::ShowRows(const std::vector<LeaderboardRows::Row>& rows) {
    if (!IsAlive()) return;
    // The old cells go back to the pool first; otherwise the new rows would be added to the
    // previous list.
    PoolAll();
    const bool isSeason = board->type() == LeaderboardType::Season;
    for (const auto& row : rows)
        if (LeaderboardCellV2* cell = leaderboardCellPool->RequestObject())
            cell->Set(row.score, row.shownRank, row.own, isSeason);
    if (EngineObject* o = noContentPanel.Get()) o->SetActive(rows.empty());
    if (EngineObject* o = loadingPanel.Get()) o->SetActive(false);
}

void LeaderboardPopup::PoolAll() {
    if (leaderboardCellPool) leaderboardCellPool->PoolAllActiveObjects();
}

LeaderboardCellV2* LeaderboardPopup::OnPoolNeedsNewObject() {
    LeaderboardCellV2* prefab = cellPrefab.Get();
    if (!prefab) return nullptr;
    // Without a grid the new cell is placed directly under the popup's own object.
    return &Instantiate(*prefab, grid.Get() ? grid.Get() : &Object());
}

void LeaderboardPopup::OnPoolWillReuse(LeaderboardCellV2* obj) {
    if (obj) obj->Object().SetActive(true);
}

void LeaderboardPopup::OnPoolWillPool(LeaderboardCellV2* obj) {
    if (obj) obj->Object().SetActive(false);
}

void LeaderboardPopup::ViewDidShow() {
    Popup::ViewDidShow();
    // The action is kept so that ViewWillHide can remove the same one from the stack; the reset
    // there prevents a second removal.
    backAction = HideAction();
    Loomwork::MobileDeviceShortcuts::AddActionToStack(*backAction);
}

void LeaderboardPopup::ViewWillHide() {
    if (backAction) Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(*backAction);
    backAction.reset();
    Popup::ViewWillHide();
}

void LeaderboardPopup::OnDestroyed() {
    if (board) board->Cancel();
    // The board's callbacks point at this popup, so the board goes before the base class tears
    // down. Methods that can be called later check for a null board.
    board.reset();
    Popup::OnDestroyed();
}

}  // namespace oudiro
