/*
 * Supplies score screen tests with a fake game whose players can be handed finished deals, and
 * with the header and totals widgets that those screens point at. AddDeal writes into the four
 * players' own score stores, so a test adds its deals before it asks a view for a summary. The two
 * builders return a component whose weak references are already filled, leaving the scene to own
 * the objects, and Texts turns a row of labels back into strings for comparison.
 */
#pragma once

// Score sheets written by hand for the score screens, and the header and totals rows they share.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeTrixGameHandler.h"
#include "table/TableTestKit.h"
#include "table/TrixScorePlayersView.h"
#include "table/TrixScoreTotalsView.h"

namespace oudiro::testsupport {

class ScoreSheetTest : public TableTest {
protected:
    FakeTrixGameHandler game;
    // Made inactive, so templates built under it stay out of the live canvas even though their own
    // objects are active.
    EngineObject& templates = Make("Templates", nullptr, {}, {100, 100}, false);

    ScoreSheetTest() { game.Seat(0)->type = PlayerType::Local; }

    // One deal: the king's seat, the contracts, each seat's score and extra keys per seat.
    void AddDeal(int king, std::initializer_list<ScoreDetails> domains, std::vector<int> roundScores,
                 std::vector<std::vector<std::pair<ScoreDetails, int>>> extra = {}) {
        // roundScores is indexed for four seats without a check, so it must hold four values.
        for (int s = 0; s < 4; ++s) {
            TrixPlayer& p = *game.Seat(s);
            ScoreDetailMap entry;
            // A negative king leaves KingIndex out of the entry, which is how a deal without a
            // king's seat is written.
            if (king >= 0) entry.Add(ScoreDetails::KingIndex, king);
            entry.Add(ScoreDetails::RoundScore, roundScores[static_cast<std::size_t>(s)]);
            for (ScoreDetails d : domains) entry.Add(d, 1);
            // extra may be shorter than four; the seats past its end get no additional keys.
            if (static_cast<std::size_t>(s) < extra.size())
                for (const auto& kv : extra[static_cast<std::size_t>(s)])
                    entry.insert_or_assign(kv.first, kv.second);
            // The first argument is the running total, not the deal's score: a seat on 75 that
            // scores 15 is stored with 90.
            p.scores.AddProcessedScores(p.scores.GetLastScore() + roundScores[static_cast<std::size_t>(s)],
                                        entry);
        }
    }

    // A header of four columns (avatar, name), a crown and a local marker.
    TrixScorePlayersView& MakeHeaderTemplate(EngineObject& parent) {
        EngineObject& o = Make("Header", &parent, {0, 0}, {800, 100});
        auto& view = o.AddComponent<TrixScorePlayersView>();
        for (int i = 0; i < 4; ++i) {
            // The columns stand at x = -300, -100, 100 and 300.
            EngineObject& column =
                Make("Column" + std::to_string(i), &o, {-300.0f + 200.0f * static_cast<float>(i), 0});
            TrixScorePlayersView::ScorePlayerView v;
            v.avatar = MakeWeak(&Make("Avatar", &column).AddComponent<Image>());
            v.nameLabel = MakeWeak(&MakeText("Name", &column));
            v.avatarPlaceholder = MakeWeak(&Make("Placeholder", &column).AddComponent<Image>());
            view.playerViews.push_back(std::move(v));
        }
        view.kingCrown = MakeWeak(&Make("Crown", &o));
        view.localPlayerIndicator = MakeWeak(&Make("Local", &o));
        return view;
    }
    TrixScoreTotalsView& MakeTotalsTemplate(EngineObject& parent, int labels) {
        EngineObject& o = Make(labels == 4 ? "Totals" : "TeamTotals", &parent, {0, 0}, {800, 100});
        auto& view = o.AddComponent<TrixScoreTotalsView>();
        for (int i = 0; i < labels; ++i)
            view.totalLabels.push_back(MakeWeak(&MakeText("Total" + std::to_string(i), &o)));
        return view;
    }
    static std::vector<std::string> Texts(const std::vector<WeakRef<Text>>& labels) {
        std::vector<std::string> out;
        // A label that is gone reads as "?", so the comparison fails with a visible text instead
        // of a null access.
        for (const auto& l : labels) out.push_back(l ? l->GetText() : "?");
        return out;
    }
};

}  // namespace oudiro::testsupport
