/*
 * Draws a Clubhall badge from four images whose sprites and colours are looked up by index in a
 * shared configuration. SetEmblem keeps the emblem, sets the crown from the rank and calls
 * UpdateEmblem, which refreshes shape, mask, icon and sizes or switches to the placeholder. The
 * rank itself is not kept, so UpdateEmblem alone leaves the crown's sprite and colour as they
 * were. Images that are not set are skipped.
 */
#include "widgets/PlayerBadge.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "appservices/Configs.h"
#include "cloud/records/ClubhallRecords.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "visuals/GameConfig.h"

namespace oudiro {

namespace {

void Show(const WeakRef<Image>& w, bool active) {
    if (Image* i = w.Get()) i->Object().SetActive(active);
}

bool Near(float a, float b) {
    // The tolerance is relative but never below 1e-5: around 100 it is 1e-4, around 1 it is 1e-5.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

void PlaceY(const WeakRef<Image>& w, float y) {
    Image* i = w.Get();
    if (!i) return;
    RectTransform& rt = i->Transform();
    const Vector2 p = rt.LocalPosition();
    if (!Near(p.y, y)) rt.SetLocalPosition({p.x, y});
}

void SizeToSprite(const WeakRef<Image>& w, float factor) {
    Image* i = w.Get();
    if (!i || !i->sprite) return;
    // The size is taken from the sprite, not from the current size, so repeated calls do not add
    // up: a 200 by 100 sprite at factor 0.5 becomes 100 by 50.
    i->Transform().sizeDelta = i->sprite->rect.Size() * factor;
}

}  // namespace

int PlayerBadge::CrownSpriteIndex(std::int32_t rank) {
    // Rank 10 gives sprite 9 with colour 0, rank 11 gives sprite 0 with colour 1, and rank 0
    // counts as 1.
    return (std::clamp(rank, 1, 30) - 1) % 10;
}

int PlayerBadge::CrownColorIndex(std::int32_t rank) {
    return (std::clamp(rank, 1, 30) - 1) / 10;
}

std::int32_t PlayerBadge::WrapIndex(std::int32_t index, std::size_t count, const char* what) {
    // The 0 returned here is not a valid index, so callers that index a list directly check for an
    // empty one themselves.
    if (count == 0) return 0;
    const auto n = static_cast<std::int64_t>(count);
    if (index >= 0 && index < n) return index;
    // The remainder keeps the sign of the index, hence the second step: -1 with a count of 5 gives
    // -1, then 4. The 64-bit type keeps the addition from overflowing.
    const auto wrapped = static_cast<std::int32_t>(((static_cast<std::int64_t>(index) % n) + n) % n);
    EngineLog::Warning(std::string("Clubhall badge: ") + what + " " + std::to_string(index) +
                       " is out of range 0.." + std::to_string(n - 1) + ", shown as " +
                       std::to_string(wrapped));
    return wrapped;
}

ClubhallBadgeConfig* PlayerBadge::Config() {
    // The lookup is repeated on each call until a configuration is found, and again if the one
    // held weakly goes away. A failure is logged and ends in null, which callers must check.
    if (!_badgeConfig.Get()) {
        try {
            _badgeConfig = Configs::GameConfig().badgeConfig;
        } catch (const std::exception& e) {
            EngineLog::Warning(std::string("Clubhall badge without a badge configuration: ") + e.what());
        }
    }
    return _badgeConfig.Get();
}

Color PlayerBadge::PaletteColor(std::int32_t index, const char* what) {
    ClubhallBadgeConfig* c = Config();
    if (!c || c->colors.empty()) return Color{1, 1, 1, 1};
    return c->colors[static_cast<std::size_t>(WrapIndex(index, c->colors.size(), what))];
}

void PlayerBadge::SetEmblem(Clubhall* clubhall) {
    if (clubhall)
        SetEmblem(clubhall->emblem, clubhall->rankInfo().rankLevel);
    else
        SetEmblem(nullptr, 0);
}

void PlayerBadge::SetEmblem(std::shared_ptr<ClubhallEmblem> emblem, std::int32_t rank) {
    _emblem = std::move(emblem);
    if (ClubhallBadgeConfig* c = Config()) {
        if (Image* crown = crownImage.Get()) {
            // A crown list shorter than the index range is wrapped once more; an empty one leaves
            // the crown as it is.
            if (!c->crowns.empty())
                crown->sprite = c->crowns[static_cast<std::size_t>(
                    WrapIndex(CrownSpriteIndex(rank), c->crowns.size(), "crown sprite"))];
            if (!c->crownColors.empty())
                crown->color = c->crownColors[static_cast<std::size_t>(
                    WrapIndex(CrownColorIndex(rank), c->crownColors.size(), "crown colour"))];
        }
    }
    UpdateEmblem();
}

void PlayerBadge::UpdateEmblem() {
    Image* shape = shapeImage.Get();
    if (_emblem) {
        // The placeholder uses another pivot, so both branches set their own when a badge changes
        // between the two.
        if (shape) shape->Transform().pivot.y = 0.67f;
        UpdateShapeFrame();
        UpdateShapeMask();
        UpdateIcon();
        // Must follow the sprite updates, because the sizes are read from the new sprites.
        UpdateNativeSize();
        SetAllActive(true);
        return;
    }
    ClubhallBadgeConfig* c = Config();
    if (shape) {
        shape->sprite = c ? c->noClubhallBadge : nullptr;
        shape->color = Color{1, 1, 1, 1};
    }
    // This hides the crown, mask and icon; the shape is switched on again below because it carries
    // the placeholder.
    SetAllActive(false);
    if (shape) {
        shape->Transform().pivot.y = 0.55f;
        shape->Object().SetActive(true);
    }
}

void PlayerBadge::UpdateShapeFrame() {
    Image* shape = shapeImage.Get();
    ClubhallBadgeConfig* c = Config();
    if (!shape || !c || !_emblem) return;
    const std::int32_t frame = WrapIndex(_emblem->frameIndex, c->badges.size(), "shape");
    shape->sprite = c->GetShapeFrame(frame);
    shape->color = PaletteColor(_emblem->shapeColor, "shape colour");
}

void PlayerBadge::UpdateShapeMask() {
    Image* mask = maskImage.Get();
    ClubhallBadgeConfig* c = Config();
    if (!mask || !c || !_emblem) return;
    // Each shape has its own list of masks, so the frame is brought into range before it selects
    // the list that limits maskIndex.
    const std::int32_t frame = WrapIndex(_emblem->frameIndex, c->badges.size(), "shape");
    const std::size_t masks =
        c->badges.empty() ? 0 : c->badges[static_cast<std::size_t>(frame)].shapeMasks.size();
    mask->sprite = c->GetShapeMask(frame, WrapIndex(_emblem->maskIndex, masks, "decal"));
    mask->color = PaletteColor(_emblem->maskColor, "decal colour");
    // Element 0 ("no decal") has no picture: drawn, it would be a plain square over the shape.
    mask->SetEnabled(mask->sprite != nullptr);
}

void PlayerBadge::UpdateIcon() {
    Image* icon = iconImage.Get();
    ClubhallBadgeConfig* c = Config();
    if (!icon || !c || !_emblem) return;
    icon->sprite = c->GetIconSprite(WrapIndex(_emblem->iconIndex, c->icons.size(), "icon"));
    icon->color = PaletteColor(_emblem->iconColor, "icon colour");
    // The image is disabled rather than its object, because UpdateEmblem calls SetAllActive(true)
    // afterwards and would bring the object back.
    icon->SetEnabled(icon->sprite != nullptr);
}

void PlayerBadge::UpdateNativeSize() {
    SizeToSprite(crownImage, _nativeSize);
    SizeToSprite(shapeImage, _nativeSize);
    SizeToSprite(maskImage, _nativeSize);
    SizeToSprite(iconImage, _nativeSize * iconSizePercentage);
    // Offsets scale with the sprites to keep the layers aligned: at a _nativeSize of 2 the crown
    // sits at 1.68 and the icon at -5.6.
    PlaceY(crownImage, _nativeSize * crownYPos);
    PlaceY(iconImage, _nativeSize * iconYPos);
    PlaceY(maskImage, _nativeSize * maskOffset);
}

void PlayerBadge::SetAllActive(bool active) {
    Show(crownImage, active);
    Show(shapeImage, active);
    Show(maskImage, active);
    Show(iconImage, active);
}

}  // namespace oudiro
