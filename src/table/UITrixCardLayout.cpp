#include "table/UITrixCardLayout.h"

#include <algorithm>
#include <cmath>
#include <exception>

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

bool Contains(const std::vector<Domains>& domains, Domains d) {
    return std::find(domains.begin(), domains.end(), d) != domains.end();
}
}  // namespace

void UITrixCardLayout::SortCards(std::optional<CardSuit>) {
    DeselectSelectedCard();
    std::vector<UICard*> base(cards.begin(), cards.end());
    CardComparison::AdjustSuitSortDict(base, false);
    CardListUtility::SortCards(base, [this](const UICard& x, const UICard& y) {
        return SortCardsComparison(static_cast<const UICardWidget&>(x), static_cast<const UICardWidget&>(y));
    });
    for (size_t i = 0; i < base.size(); ++i) cards[i] = static_cast<UICardWidget*>(base[i]);
}

void UITrixCardLayout::PrepareSort(const std::vector<UICardWidget*>& list) {
    std::vector<UICard*> base(list.begin(), list.end());
    CardComparison::AdjustSuitSortDict(base, false);
}

int UITrixCardLayout::SortCardsComparison(const UICardWidget& x, const UICardWidget& y) const {
    if (!x.card || !y.card) return x.card ? -1 : (y.card ? 1 : 0);
    const int bySuit = -CardComparison::CompareSuitsAscendingCustom(*x.card, *y.card);
    if (bySuit != 0) return bySuit;
    return CardComparison::CompareRanksDescending(*x.card, *y.card);
}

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

void UITrixCardLayout::OnDeselectCard(UICardWidget& card) {
    UICardLayout::OnDeselectCard(card);
    if (declareModeEnabled) card.isSelected = true;
}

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
    selectedCardIndex = -1;
    StopDraggingCard();
    DeselectSelectedCard();
    return count;
}

void UITrixCardLayout::DisableDeclareMode() {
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
    angle = config.cardSpacing * ((static_cast<float>(n) - 1) / 2 - static_cast<float>(i));
    const Vector2 pivot{config.anchorX(), config.anchorY() + (isTurnEnabled() ? 0 : RaisedPivot)};
    const float a = angle * Pi / 180;
    return {pivot.x * (1 - std::cos(a)) + pivot.y * std::sin(a),
            pivot.y * (1 - std::cos(a)) - pivot.x * std::sin(a)};
}

void UITrixCardLayout::UpdateLayout(bool animated) {
    if (!declareModeEnabled) DragUpdate();
    const int n = static_cast<int>(cards.size());
    Engine* engine = Engine::TryCurrent();
    const float dt = engine ? static_cast<float>(engine->DeltaTime()) : 0;
    for (int i = 0; i < n; ++i) {
        UICardWidget& card = *cards[static_cast<size_t>(i)];
        RectTransform& rt = card.Transform();
        float rotation = 0;
        Vector2 target = FanTarget(i, n, rotation);
        const bool dragged = isPlayingEnabled() && i == draggedCardIndex;
        Vector2 current;
        if (dragged) {
            target = engine ? engine->GetInput().PointerPosition() : target;
            const EngineObject* parentObject = card.Object().Parent();
            const Vector2 q = parentObject ? parentObject->Transform().WorldPosition() : Vector2{};
            rotation = std::atan2(q.y - target.y, q.x - target.x) * 180 / Pi + 90;
            current = rt.WorldPosition();
        } else {
            current = rt.LocalPosition();
            const bool raised = i == selectedCardIndex || (declareModeEnabled && card.isSelected);
            if (raised) {
                const float g = rt.localRotationZ * Pi / 180;
                target = target + Vector2{-std::sin(g), std::cos(g)} * config.defaultCardHeight;
            }
            if (draggedCardIndex == -1 && selectedCardIndex >= 0 && i != selectedCardIndex) {
                const int s = selectedCardIndex;
                const int dist = std::abs(s - i);
                if (dist <= config.cardSpreadReach)
                    target.x -= (static_cast<float>(config.cardSpreadReach - dist) + 0.5f) *
                                config.cardSpreadFactor * static_cast<float>(s - i);
            }
        }
        Vector2 position = target;
        float angle = rotation;
        if (animated) {
            const float fx = std::min(dt * 5, 1.0f);
            const float fy = current.y < target.y ? std::min(dt * 15, 1.0f) : std::min(dt * 10, 1.0f);
            // Blended so that a share of 1 lands exactly on the target.
            position = {current.x * (1 - fx) + target.x * fx, current.y * (1 - fy) + target.y * fy};
            const float d = CardTweenSteps::WrapDegrees(rotation - rt.localRotationZ);
            const float fr = std::clamp(dt * 5, 0.0f, 1.0f);
            angle = fr >= 1 ? rotation : rt.localRotationZ + fr * d;
        }
        card.Reposition(position, angle, !dragged);
    }
}

}  // namespace oudiro
