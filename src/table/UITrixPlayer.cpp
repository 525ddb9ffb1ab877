/*
 * Gives a seat of the Trix table its hand layout and animates its round score. The start of each
 * count is read back from the label's own text, so no separate field holds the score on show.
 * Every tween carries the widget it moves as its id, and killing by that widget clears the running
 * ones before new ones start or the seat goes away.
 */
#include "table/UITrixPlayer.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "table/TrixScoreTotalsView.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

TrixPlayer* UITrixPlayer::trixPlayer() const {
    // Null for an empty seat and for a player of another type.
    return dynamic_cast<TrixPlayer*>(player);
}

UITrixCardLayout* UITrixPlayer::trixCardLayout() const {
    // The unchecked cast relies on CreateCardLayout building nothing but a UITrixCardLayout.
    return static_cast<UITrixCardLayout*>(_cardLayout.get());
}

std::unique_ptr<UICardLayout> UITrixPlayer::CreateCardLayout(const UICardLayoutSettings& settings,
                                                             IPileTouchHandler* pileTouchHandler,
                                                             Routine& routine) {
    EngineObject* area = cardsRect.Get();
    RectTransform& parent = area ? area->Transform() : Transform();
    return std::make_unique<UITrixCardLayout>(parent, pileTouchHandler, settings, &routine);
}

Color UITrixPlayer::GetTeamColor(int) {
    throw std::logic_error("GetTeamColor is not implemented for the Trix table.");
}

void UITrixPlayer::SetRoundScoreLabel(int newScore) {
    Text* label = roundScoreLabel.Get();
    if (!label) return;
    const int target = TrixScoreTotalsView::DisplayScore(newScore);
    const std::string& shown = label->GetText();
    int current = 0;
    // The text counts only if all of it is a number: "-12" gives -12, while an empty label or "12
    // pts" starts from 0.
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), current);
    if (ec != std::errc() || end != shown.data() + shown.size()) current = 0;
    if (current == target) return;

    // Stops both the earlier count and its pulse, which share this id. The pulse may have been
    // caught between scale 1 and 1.2, hence the reset below.
    Tweens::Kill(label);
    RectTransform& rt = label->Transform();
    rt.localScale = Vector3::One();
    const float start = static_cast<float>(current);
    // OutQuad runs fast at first: from 0 to 25 the label reads 19 after half a second (0.75 of the
    // way is 18.75, rounded).
    Tweens::To([start] { return start; },
               [label](float v) { label->SetText(std::to_string(static_cast<int>(std::lround(v)))); },
               static_cast<float>(target), 1.0f)
        .SetEase(Ease::OutQuad)
        .SetTarget(label->Watch())
        .SetId(label)
        .OnComplete([label, target] { label->SetText(std::to_string(target)); });
    // The count pulses the label once.
    Tweens::MakeSequence()
        .Append(Tweens::Scale(rt, 1.2f, 0.5f).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(rt, 1.0f, 0.5f).SetEase(Ease::InQuad))
        .SetTarget(label->Watch())
        .SetId(label);
}

void UITrixPlayer::ResetRoundScoreLabel() {
    if (Text* label = roundScoreLabel.Get()) {
        Tweens::Kill(label);
        label->Transform().localScale = Vector3::One();
        label->SetText("0");
    }
}

void UITrixPlayer::ShowRoundScoreLabels() {
    if (CanvasGroup* g = roundScoreCanvasGroup.Get()) {
        Tweens::Kill(g);
        Tweens::Fade(*g, 1, 0.3f).SetId(g);
    }
}

void UITrixPlayer::SetKingIndicatorEnabled(bool enable) {
    if (Image* k = kingIndicator.Get()) k->Object().SetActive(enable);
}

void UITrixPlayer::OnDestroy() {
    UIPlayerBase::OnDestroy();
    if (Text* label = roundScoreLabel.Get()) Tweens::Kill(label);
}

}  // namespace oudiro
