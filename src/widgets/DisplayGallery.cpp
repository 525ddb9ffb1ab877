/*
 * Drives the display widgets with sample data as soon as the gallery starts. Start plays the
 * animations of those widgets that are present and then fills two player panels, one with a guest
 * without a rank and one with a ranked member of a made-up clubhall. The sample player is a small
 * fixed implementation of the profile interface, and the registration function exposes the
 * gallery's references and sample values by name.
 */
#include "widgets/DisplayGallery.h"

#include "cloud/records/ClubhallRecords.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

namespace {

// A sample player for the gallery's panels.
class GalleryPlayer : public IUserProfile {
public:
    GalleryPlayer(int id, std::string name, bool guest, int rank)
        : id(id), name(std::move(name)), guest(guest), rank(rank) {}
    std::int32_t userID() const override { return id; }
    std::string userName() const override { return name; }
    // A guest's own name is replaced here: id 7 gives "Guest-7", whatever name was passed in.
    std::string friendlyUserName() const override { return guest ? "Guest-" + std::to_string(id) : name; }
    bool isGuest() const override { return guest; }
    std::int32_t avatarID() const override { return 0; }
    std::optional<RankInfo> rankInfo() const override {
        // A rank of zero or less means no rank information; rank 4 gives the values 40, 4, 1 and
        // true.
        if (rank <= 0) return std::nullopt;
        return RankInfo{rank * 10, rank, 1, true};
    }

private:
    int id;
    std::string name;
    bool guest;
    int rank;
};

}  // namespace

void DisplayGallery::Start() {
    if (TextNumberAnimator* c = counter.Get()) c->Animate(0, counterTarget, true);
    progress.Enable(true);
    progress.AnimateProgress(progressValue);
    if (UIBarGraph* b = barGraph.Get()) b->UpdateBarsAnimated();
    // Passes the chart its own current values, so that they are shown with the animated flag set.
    if (PieChartV2* p = pieChart.Get()) p->SetValues(p->values, true);
    if (Flipper* f = flipper.Get()) f->ToggleFlip();
    if (UISpotlight* s = spotlight.Get())
        if (EngineObject* t = spotlightTarget.Get()) s->ShowAndFollow(t->Transform(), 16, 16);

    // The sample players are temporaries and the clubhall below is a local, so the panels have to
    // take what they need during these calls.
    englishPanel.SetPlayer(GalleryPlayer(playerID, englishName, true, 0));
    Clubhall club;
    club.name = arabicName;
    // The emblem and the rank are filled in before the panel receives the clubhall.
    club.emblem = std::make_shared<ClubhallEmblem>();
    club.rankInfo().rankLevel = badgeRank;
    arabicPanel.SetPlayer(GalleryPlayer(playerID + 1, arabicName, false, badgeRank));
    arabicPanel.SetClubhall(&club);
}

// The caller supplies the registry, and nothing here checks for an earlier registration, so
// calling it once is up to the caller.
void RegisterDisplayGallery(TypeRegistry& r) {
    r.Register<DisplayGallery, Component>("oudiro.DisplayGallery")
        .Field("counter", &DisplayGallery::counter)
        .Field("counterTarget", &DisplayGallery::counterTarget)
        .Field("progress", &DisplayGallery::progress)
        .Field("progressValue", &DisplayGallery::progressValue)
        .Field("barGraph", &DisplayGallery::barGraph)
        .Field("pieChart", &DisplayGallery::pieChart)
        .Field("flipper", &DisplayGallery::flipper)
        .Field("spotlight", &DisplayGallery::spotlight)
        .Field("spotlightTarget", &DisplayGallery::spotlightTarget)
        .Field("englishPanel", &DisplayGallery::englishPanel)
        .Field("arabicPanel", &DisplayGallery::arabicPanel)
        .Field("englishName", &DisplayGallery::englishName)
        .Field("arabicName", &DisplayGallery::arabicName)
        .Field("playerID", &DisplayGallery::playerID)
        .Field("badgeRank", &DisplayGallery::badgeRank);
}

}  // namespace oudiro
