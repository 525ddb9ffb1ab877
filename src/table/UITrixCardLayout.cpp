/*
 * Places the hand's cards on a fan and eases them towards it, with one screen measurement and one
 * spacing shared by all cards in an update. The spacing shrinks when the outer cards would cross
 * the screen's edge. Declare mode swaps the single selected card for a mark on each card, kept in
 * isSelected, which the layout shows as a raised card. Sorting first adjusts the suit order to the
 * hand and then compares suits and ranks.
 */
#include "table/UITrixCardLayout.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "cards/CardComparison.h"
#include "cards/CardListUtility.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "runtime/Log.h"
#include "table/CardTweenSteps.h"
#include "table/UICardWidget.h"

namespace oudiro {

namespace {
constexpr float Pi = 3.14159265358979f;
// The pivot sits this much higher while turns are not shown (every table hand).
constexpr float RaisedPivot = 5.5f;
// The fan keeps this far (in the hand's units) from the screen's edges.
constexpr float EdgeGap = 8;

bool Contains(const std::vector<Domains>& domains, Domains d) {
    return std::find(domains.begin(), domains.end(), d) != domains.end();
}

// How far the screen reaches from the area's origin along the area's x axis, backwards and
// forwards, in the area's own units (the world is screen pixels). Empty without a screen, with
// a degenerate area or with its origin off the screen.
std::optional<std::pair<float, float>> RoomAlongX(const RectTransform& area, float width, float height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const Affine2& toWorld = area.LocalToWorld();
    const Vector2 origin{toWorld.tx, toWorld.ty};
    const Vector2 axis{toWorld.a, toWorld.b};
    const float unit = axis.Magnitude();
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(unit > 0) || !std::isfinite(unit)) return std::nullopt;
    if (origin.x < 0 || origin.x > width || origin.y < 0 || origin.y > height) return std::nullopt;
    // The distance to the edge along a unit direction from inside the screen.
    auto exit = [&](Vector2 d) {
        // A direction parallel to one pair of edges never meets them, so the distance starts at
        // infinity and the other pair decides.
        float t = std::numeric_limits<float>::infinity();
        if (d.x > 0) t = std::min(t, (width - origin.x) / d.x);
        if (d.x < 0) t = std::min(t, -origin.x / d.x);
        if (d.y > 0) t = std::min(t, (height - origin.y) / d.y);
        if (d.y < 0) t = std::min(t, -origin.y / d.y);
        return t;
    };
    // On a screen 1000 wide with the origin at x = 400 and an unturned axis of length 2, the
    // distances of 400 and 600 pixels become 200 and 300 units.
    const Vector2 u = axis / unit;
    return std::make_pair(exit(u * -1.0f) / unit, exit(u) / unit);
}
}  // namespace

// The selection is dropped before the reorder, because selectedCardIndex is a position and would
// afterwards point at another card. The trump argument has no influence here. Casting back to
// UICardWidget holds because each pointer in the copy came from cards.
void UITrixCardLayout::SortCards(std::optional<CardSuit>) {
    DeselectSelectedCard();
    std::vector<UICard*> base(cards.begin(), cards.end());
    CardComparison::AdjustSuitSortDict(base, false);
    CardListUtility::SortCards(base, [this](const UICard& x, const UICard& y) {
        return SortCardsComparison(static_cast<const UICardWidget&>(x), static_cast<const UICardWidget&>(y));
    });
    for (size_t i = 0; i < base.size(); ++i) cards[i] = static_cast<UICardWidget*>(base[i]);
}

// Adjusts the suit order from the given list without moving a card, so that SortCardsComparison()
// can then be used on its own.
void UITrixCardLayout::PrepareSort(const std::vector<UICardWidget*>& list) {
    std::vector<UICard*> base(list.begin(), list.end());
    CardComparison::AdjustSuitSortDict(base, false);
}

// Widgets without a card go last and count as equal to each other. Rank decides only between cards
// of one suit.
int UITrixCardLayout::SortCardsComparison(const UICardWidget& x, const UICardWidget& y) const {
    if (!x.card || !y.card) return x.card ? -1 : (y.card ? 1 : 0);
    const int bySuit = -CardComparison::CompareSuitsAscendingCustom(*x.card, *y.card);
    if (bySuit != 0) return bySuit;
    return CardComparison::CompareRanksDescending(*x.card, *y.card);
}

// In declare mode the answer is false even after a successful toggle: the mark is changed here,
// and the ordinary selection must not follow. The last remaining card, a running drag and the time
// before disableSelectionUntil block the toggle.
bool UITrixCardLayout::OnWillSelectCard(UICardWidget& card) {
    if (!isSelectionEnabled) return false;
    if (!declareModeEnabled) return UICardLayout::OnWillSelectCard(card);
    if (cards.size() == 1 || draggedCardIndex != -1 || Now() < disableSelectionUntil) return false;
    if (!card.isEnabledForPlaying()) return false;
    card.isSelected = !card.isSelected;
    if (card.card) {
        // A subscriber that refuses the change must not unwind through the input dispatch.
        try {
            OnCardDeclarationChanged.Invoke(*card.card, card.isSelected);
        } catch (const std::exception& e) {
            Log::Error("The declaration change of {0} was refused: {1}", card.card->ToString(), e.what());
        }
    }
    return false;
}

// While declaring, isSelected means declared, so the mark is set again after the base has run.
void UITrixCardLayout::OnDeselectCard(UICardWidget& card) {
    UICardLayout::OnDeselectCard(card);
    if (declareModeEnabled) card.isSelected = true;
}

// Marks start cleared each time the mode is entered. A hand with two queens and the king of hearts
// gives 3 when both contracts are named, and 1 for the king's contract alone.
int UITrixCardLayout::EnableDeclareMode(const std::vector<Domains>& domains) {
    const bool king = Contains(domains, Domains::King);
    const bool queens = Contains(domains, Domains::Queens);
    int count = 0;
    for (UICardWidget* c : cards) {
        const bool declarable = c->card && ((king && c->card->Equals(CardRank::King, CardSuit::Hearts)) ||
                                            (queens && c->card->Rank == CardRank::Queen));
        c->SetEnabledForPlaying(declarable);
        c->alwaysFireWillSelectCard = declarable;
        if (declarable) ++count;
    }
    declareModeEnabled = true;
    for (UICardWidget* c : cards) c->isSelected = false;
    // Reset before DeselectSelectedCard() is called, since with the mode already on
    // OnDeselectCard() would set a card's mark again.
    selectedCardIndex = -1;
    StopDraggingCard();
    DeselectSelectedCard();
    return count;
}

void UITrixCardLayout::DisableDeclareMode() {
    // Cleared first, so that a deselection from here on no longer restores the mark.
    declareModeEnabled = false;
    StopDraggingCard();
    for (UICardWidget* c : cards) {
        c->isSelected = false;
        c->alwaysFireWillSelectCard = false;
    }
    selectedCardIndex = -1;
    EnableAllCards(false);
}

Vector2 UITrixCardLayout::FanTarget(int i, int n, float& angle) const {
    return FanTargetAt(i, n, FanSpacing(n), angle);
}

// Turns the area's origin about the pivot by the card's angle. Five cards at a spacing of 6 get
// 12, 6, 0, -6 and -12 degrees, and the middle one stays at the origin. With a pivot of (0, -100)
// the first card lands near (-20.8, -2.2), left of the middle and slightly lower.
Vector2 UITrixCardLayout::FanTargetAt(int i, int n, float spacing, float& angle) const {
    angle = spacing * ((static_cast<float>(n) - 1) / 2 - static_cast<float>(i));
    const Vector2 pivot{config.anchorX(), config.anchorY() + (isTurnEnabled() ? 0 : RaisedPivot)};
    const float a = angle * Pi / 180;
    return {pivot.x * (1 - std::cos(a)) + pivot.y * std::sin(a),
            pivot.y * (1 - std::cos(a)) - pivot.x * std::sin(a)};
}

std::optional<std::pair<float, float>> UITrixCardLayout::ScreenRoom() const {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return std::nullopt;
    const ScreenMetrics screen = engine->Screen();
    auto room = RoomAlongX(parent, static_cast<float>(screen.width), static_cast<float>(screen.height));
    if (room) {
        // The gap never turns a distance negative: 20 becomes 12, and 5 becomes 0.
        room->first = std::max(0.0f, room->first - EdgeGap);
        room->second = std::max(0.0f, room->second - EdgeGap);
    }
    return room;
}

float UITrixCardLayout::FanSpacing(int n) const {
    return FanSpacing(n, ScreenRoom());
}

// Gives back the authored spacing unless there are at least two cards, a known screen room and a
// fan that is too wide but can be narrowed to fit.
float UITrixCardLayout::FanSpacing(int n, const std::optional<std::pair<float, float>>& room) const {
    const float authored = config.cardSpacing;
    if (n < 2 || authored <= 0 || !room) return authored;
    const Vector2 size = config.cardSize();
    const float px = config.anchorX();
    const float py = config.anchorY() + (isTurnEnabled() ? 0 : RaisedPivot);
    // The outer cards of a fan whose outermost angle is a, in the hand's units.
    auto fits = [&](float spacing) {
        const float a = spacing * (static_cast<float>(n) - 1) / 2 * Pi / 180;
        const float c = std::cos(a), s = std::sin(a);
        // Half the width of the tilted card's bounding box. A card of 100 by 150 needs 50 when
        // upright and about 80.8 at 30 degrees.
        const float half = size.x / 2 * c + size.y / 2 * std::abs(s);
        const float first = px * (1 - c) + py * s;
        const float last = px * (1 - c) - py * s;
        return std::min(first, last) - half >= -room->first && std::max(first, last) + half <= room->second;
    };
    // Nothing to gain when even a closed fan does not fit (a hand area off the screen).
    if (fits(authored) || !fits(0)) return authored;
    // Bisection in which lo fits and hi does not. After 24 halvings the two differ by authored /
    // 2^24, and lo is returned because it is the side known to fit.
    float lo = 0, hi = authored;
    for (int k = 0; k < 24; ++k) {
        const float mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Each card gets its fan target, then its raise or spread, then the limit at the screen's edge,
// and finally a share of the way there. The dragged card skips the middle steps and follows the
// pointer.
void UITrixCardLayout::UpdateLayout(bool animated) {
    if (!declareModeEnabled) DragUpdate();
    const int n = static_cast<int>(cards.size());
    Engine* engine = Engine::TryCurrent();
    // Without an engine the step is 0, so an animated update leaves positions where they are.
    const float dt = engine ? static_cast<float>(engine->DeltaTime()) : 0;
    const auto room = ScreenRoom();
    const float spacing = FanSpacing(n, room);
    const Vector2 size = config.cardSize();
    for (int i = 0; i < n; ++i) {
        UICardWidget& card = *cards[static_cast<size_t>(i)];
        RectTransform& rt = card.Transform();
        float rotation = 0;
        Vector2 target = FanTargetAt(i, n, spacing, rotation);
        const bool dragged = isPlayingEnabled() && i == draggedCardIndex;
        Vector2 current;
        if (dragged) {
            target = engine ? engine->GetInput().PointerPosition() : target;
            const EngineObject* parentObject = card.Object().Parent();
            const Vector2 q = parentObject ? parentObject->Transform().WorldPosition() : Vector2{};
            // Points the card away from its parent's position: a pointer straight above gives -90
            // + 90 = 0, an upright card.
            rotation = std::atan2(q.y - target.y, q.x - target.x) * 180 / Pi + 90;
            // The dragged card is worked out in world coordinates, the resting ones in the
            // parent's local coordinates.
            current = rt.WorldPosition();
        } else {
            current = rt.LocalPosition();
            const bool raised = i == selectedCardIndex || (declareModeEnabled && card.isSelected);
            if (raised) {
                // The raise follows the card's own up direction at its present angle, not at the
                // angle it is turning to.
                const float g = rt.localRotationZ * Pi / 180;
                target = target + Vector2{-std::sin(g), std::cos(g)} * config.defaultCardHeight;
            }
            // Neighbours give way on both sides. With card 3 selected, a reach of 2 and a factor
            // f, card 2 moves left by 1.5f, card 1 left by 1f and card 4 right by 1.5f.
            if (draggedCardIndex == -1 && selectedCardIndex >= 0 && i != selectedCardIndex) {
                const int s = selectedCardIndex;
                const int dist = std::abs(s - i);
                if (dist <= config.cardSpreadReach)
                    target.x -= (static_cast<float>(config.cardSpreadReach - dist) + 0.5f) *
                                config.cardSpreadFactor * static_cast<float>(s - i);
            }
            // A raise or spread near the screen's edge stops at the edge.
            const float a = rotation * Pi / 180;
            const float half = size.x / 2 * std::abs(std::cos(a)) + size.y / 2 * std::abs(std::sin(a));
            // std::clamp needs its lower bound not above the upper one, which holds only when the
            // room takes the card's full width.
            if (room && room->first + room->second >= 2 * half)
                target.x = std::clamp(target.x, half - room->first, room->second - half);
        }
        Vector2 position = target;
        float angle = rotation;
        if (animated) {
            // At 60 frames a second a card covers a twelfth of the remaining way sideways, a
            // quarter going up and a sixth coming down. A frame of 0.2 seconds or longer reaches
            // the target at once.
            const float fx = std::min(dt * 5, 1.0f);
            const float fy = current.y < target.y ? std::min(dt * 15, 1.0f) : std::min(dt * 10, 1.0f);
            // Blended so that a share of 1 lands exactly on the target.
            position = {current.x * (1 - fx) + target.x * fx, current.y * (1 - fy) + target.y * fy};
            // The wrapped difference takes the short way round: from 350 to 10 degrees the card
            // turns by 20, not back by 340.
            const float d = CardTweenSteps::WrapDegrees(rotation - rt.localRotationZ);
            const float fr = std::clamp(dt * 5, 0.0f, 1.0f);
            angle = fr >= 1 ? rotation : rt.localRotationZ + fr * d;
        }
        // The last argument is false for the dragged card alone, whose position is in world
        // coordinates.
        card.Reposition(position, angle, !dragged);
    }
}

}  // namespace oudiro
