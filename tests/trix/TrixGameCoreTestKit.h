/*
 * Gives a test the parts to run a driver without a screen and to judge it from its events.
 * DriverSession owns the virtual clock and installs the controller factory, so it is built before
 * the game and outlives it. Each step of the clock may make the game raise events; TestTable
 * answers them by calling moves back into the same game, while EventRecorder turns them into text
 * stamped with frame and deal index. Both hold references to the game and subscribe on
 * construction, so they are created after it, and what was raised earlier is lost to them. The
 * peer class forwards to driver members that are not meant for hosts.
 */
#pragma once

// Helpers for the game-driver tests: a headless engine at 60 frames per second with the stub
// computer players installed, a table that plays for the people's seats (deferring its moves to
// the next dispatcher check as a real table does, or answering inside the event), and a recorder
// that writes every event of a game as one line.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "runtime/Routine.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

// The driver's internals that tests drive or inspect directly (hosts never call these).
class TrixGameCoreTestPeer {
public:
    // The rules under the driver, all of their state.
    static Game_Trix& Rules(TrixGameCore& g) { return g; }
    // Like the overload above, this refers to the driver's own rules state and copies nothing.
    // Changes made through the non-const one bypass the driver: its pending step stays armed while
    // the state moves underneath it.
    static const Game_Trix& Rules(const TrixGameCore& g) { return g; }
    static const DelayedActionStruct& delayedAction(const TrixGameCore& g) { return g.delayedAction(); }
    // The delay is in seconds of the session's clock, so 0.5 means 30 frames at 60 per second. The
    // driver holds one pending step, and a call here replaces the one already armed.
    static void SetDelayedAction(TrixGameCore& g, DelayedAction action, float delay) {
        g.SetDelayedAction(action, delay);
    }
    // Called straight from a test, this runs outside the guard that catches failures of a delayed
    // step, so a TrixGameException reaches the caller.
    static void StartNextStage(TrixGameCore& g) { g.StartNextStage(); }
    static void ForceSetDomains(TrixGameCore& g, bool useAI) { g.ForceSetDomains(useAI); }
    static void ClearDelayedAutoPlayAction(TrixGameCore& g, const TrixPlayer& player) {
        g.ClearDelayedAutoPlayAction(player);
    }
    static PlayerTimeoutTracker* autoplayTimeoutTracker(TrixGameCore& g) {
        return g.autoplayTimeoutTracker();
    }
    static int32_t FindEmptySeatAtTeam(const TrixGameCore& g, int32_t team) {
        return g.FindEmptySeatAtTeam(team);
    }
    static std::array<int32_t, 2> GetTeamPlayerCounts(const TrixGameCore& g) {
        return g.GetTeamPlayerCounts();
    }
    static std::array<int32_t, 2> GetTeamRankScoreSums(const TrixGameCore& g) {
        return g.GetTeamRankScoreSums();
    }
    // The voted style's contracts still to be played, and the votes of the deal.
    static std::vector<Domains>& remainingDomains(TrixMetaGameCore& g) { return g.remainingDomains; }
    static const std::vector<std::pair<TrixPlayer*, Domains>>& playerDomainVotes(const TrixMetaGameCore& g) {
        return g.playerDomainVotes;
    }
};

}  // namespace oudiro

namespace oudiro::drivertest {

using Peer = TrixGameCoreTestPeer;

// These words end up in recorded lines and therefore in the golden trace; changing one breaks that
// comparison. The return after the switch covers a value that matches no enumerator.
inline const char* SourceName(PlaySource source) {
    switch (source) {
        case PlaySource::AIPlayer:
            return "AI";
        case PlaySource::LocalPlayer:
            return "Local";
        case PlaySource::RemotePlayer:
            return "Remote";
        case PlaySource::RemotePlayerTimeout:
            return "Timeout";
        case PlaySource::Unknown:
            return "Unknown";
    }
    return "?";
}

// An empty list becomes "-", so the field keeps its place in a recorded line instead of vanishing.
inline std::string DomainList(const std::vector<Domains>& domains) {
    std::string out;
    // The comma goes in front of a name only when text is already there, so two contracts give one
    // comma and none trails.
    for (Domains d : domains) out += (out.empty() ? "" : ",") + std::string(ToString(d));
    return out.empty() ? "-" : out;
}

// Accepts null because an event may carry no player; it then prints "-" in place of the seat
// index.
inline std::string Seat(const TrixPlayer* p) {
    return p == nullptr ? "-" : std::to_string(p->seatingIndex);
}

// One engine per test; the stub players answer for every computer seat.
struct DriverSession {
    // One step advances the clock by a sixtieth of a second, so a pause of 2 s lasts 120 steps.
    HeadlessSession session{1.0 / 60.0};
    StubControllerFactory factory;
    IControllerFactory* installed = nullptr;

    // Registers the address of a member in a process-wide slot. A session must therefore stay
    // where it was built, and two of them must not overlap, since the second would take the slot
    // over.
    DriverSession() { IControllerFactory::Set(installed = &factory); }
    // The custom factory is borrowed: declare it before the session so that it is destroyed after
    // it.
    explicit DriverSession(IControllerFactory& custom) { IControllerFactory::Set(installed = &custom); }
    // Empties the slot so that a later test cannot reach a factory that has died with this
    // session.
    ~DriverSession() { IControllerFactory::Set(nullptr); }

    uint64_t Frame() const { return session.engine.FrameCount(); }
    void Step(int frames = 1) { session.engine.StepFrames(frames); }
    // Steps frame by frame until `done` holds; false when it still does not after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2'000'000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default limit of 2,000,000 frames is about 33,333 s, over nine hours of virtual time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        // Looks once more after the last step, which the loop itself has not checked.
        return done();
    }
};

// Plays for every seat that is not a computer seat: the first selectable contract, no
// declaration, the first playable card (the stub player's answers).
class TestTable {
public:
    enum class Timing { Deferred, Immediate };

    TestTable(TrixGameCore& game, Timing timing, PlaySource source = PlaySource::LocalPlayer)
        : game_(game), timing_(timing), source_(source) {
        subs_.emplace_back(
            game.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& offer) {
                // A computer king is answered by its own controller; answering here too would
                // choose twice.
                if (king == nullptr || king->isAI()) return;
                // The event lends the offer by reference, and a deferred move runs after the event
                // has returned, hence the copy. The lambda is mutable because choosing writes into
                // that copy.
                DomainSelector choice = offer;
                Act([this, choice]() mutable {
                    // Asked when the move runs, not when the event came: by then the stage may
                    // have moved on, and the driver throws on a choice it does not expect.
                    if (!game_.IsMoveAcceptable(game_.Kingdom().King->seatingIndex, TrixMoveKind::SetDomains))
                        return;
                    StubController::ChooseDomains(choice, game_.Options());
                    game_.SetDomains(choice, source_);
                });
            }));
        subs_.emplace_back(game.OnPlayersWillDeclare().Add([this] {
            for (TrixPlayer* p : game_.players()) {
                if (p->isAI()) continue;
                // In immediate mode each declaration is applied within this loop, and the last one
                // can open the playing stage before the loop has ended.
                Act([this, p] {
                    if (!game_.IsMoveAcceptable(p->seatingIndex, TrixMoveKind::Declare)) return;
                    // Parameters without any declared pair still count as the seat's answer, and
                    // the stage waits for one from each seat.
                    game_.Declare(DeclareParams(p, game_.Kingdom().currentDomains), source_);
                });
            }
        }));
        subs_.emplace_back(game.OnPlayerWillPlay().Add([this](TrixPlayer* p, const CardBundle& playable) {
            if (p->isAI() || playable.empty()) return;
            // Taken by value, since the turn's list is gone once the card is played. The test
            // above keeps front() off an empty bundle.
            const Card card = playable.front();
            Act([this, p, card] {
                if (!game_.IsMoveAcceptable(p->seatingIndex, TrixMoveKind::PlayCard)) return;
                game_.PlayCard(card, source_);
            });
        }));
    }

private:
    // Immediate timing re-enters the driver while it is still raising the event; deferred timing
    // lets that event finish first.
    void Act(std::function<void()> move) {
        if (timing_ == Timing::Immediate) {
            move();
            return;
        }
        // The queued move holds a bare pointer to this table. If the table dies before the queue
        // runs, the lock fails and the move is dropped without touching it. The token says nothing
        // about the game, which has to outlive the table.
        std::weak_ptr<bool> alive = alive_;
        Routine::GlobalInstance().CallImmediately([alive, move] {
            if (alive.lock()) move();
        });
    }

    TrixGameCore& game_;
    Timing timing_;
    PlaySource source_;
    // Its value is never read; only its lifetime counts. The table is the sole strong owner, so
    // the token expires with it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<ScopedSubscription> subs_;
};

// Every event of a game as one line: frame, deal index, event and its arguments.
class EventRecorder {
public:
    EventRecorder(TrixGameCore& game, const DriverSession& driver) : game_(game), driver_(driver) {
        auto& g = game;
        Hold(g.OnPlayerDidSitIn().Add([this](TrixPlayer* p) { Line("PlayerDidSitIn " + Seat(p)); }));
        Hold(g.OnPlayerDidSitOut().Add([this](TrixPlayer* p) { Line("PlayerDidSitOut " + Seat(p)); }));
        Hold(g.OnComputerCharacterChanged().Add(
            [this](TrixPlayer* p) { Line("ComputerCharacterChanged " + Seat(p)); }));
        Hold(g.OnGameWillStart().Add([this] { Line("GameWillStart"); }));
        Hold(g.OnStartDealing().Add(
            [this](TrixPlayer* dealer) { Line("StartDealing dealer " + Seat(dealer)); }));
        // A seat may be listed with several contracts, each followed by its cards in brackets. A
        // space follows every card, the last one included, and is part of the recorded text.
        Hold(g.OnGameWillRedeal().Add([this](const RedealCriteria& criteria) {
            std::string text = "GameWillRedeal";
            for (const auto& [player, reasons] : criteria) {
                text += " " + Seat(player) + ":";
                for (const auto& [domain, cards] : reasons) {
                    text += std::string(ToString(domain)) + "[";
                    for (const Card& c : cards) text += c.ToString() + " ";
                    text += "]";
                }
            }
            Line(text);
        }));
        // Writes the seat and the number of suits it holds a two of: seat 1 with two of them gives
        // " 1x2".
        Hold(g.OnPlayersRevealedTwos().Add([this](const std::vector<TrixTwoHolder>& holders) {
            std::string text = "PlayersRevealedTwos";
            for (const TrixTwoHolder& h : holders)
                text += " " + std::to_string(h.playerIndex) + "x" + std::to_string(h.suits.size());
            Line(text);
        }));
        Hold(g.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& s) {
            Line("PlayerWillSelectDomains king " + Seat(king) + " offer " + DomainList(*s.selectableDomains));
        }));
        Hold(g.OnPlayerDidSelectDomains().Add([this](TrixPlayer* king, const std::vector<Domains>& d,
                                                     PlaySource src) {
            Line("PlayerDidSelectDomains king " + Seat(king) + " " + DomainList(d) + " " + SourceName(src));
        }));
        Hold(g.OnPlayersWillDeclare().Add([this] { Line("PlayersWillDeclare"); }));
        // A seat that declares nothing leaves no gap: seat 2 played by the computer gives
        // "PlayerDidDeclare 2 AI".
        Hold(g.OnPlayerDidDeclare().Add([this](const DeclareParams& dp, PlaySource src) {
            std::string text = "PlayerDidDeclare " + Seat(dp.declarer);
            for (const DeclarePair& pair : dp.declares) text += std::string(" ") + ToString(pair.declare);
            Line(text + " " + SourceName(src));
        }));
        Hold(g.OnPlayerWillPlay().Add([this](TrixPlayer* p, const CardBundle& playable) {
            Line("PlayerWillPlay " + Seat(p) + " playable " + std::to_string(playable.size()));
        }));
        Hold(g.OnPlayerDidPlay().Add([this](TrixPlayer* p, const Card& card, PlaySource src) {
            Line("PlayerDidPlay " + Seat(p) + " " + card.ToString() + " " + SourceName(src));
        }));
        Hold(g.OnDiamondsDidBreak().Add([this] { Line("DiamondsDidBreak"); }));
        Hold(g.OnPlayerWillPass().Add([this](TrixPlayer* p) { Line("PlayerWillPass " + Seat(p)); }));
        Hold(
            g.OnPlayerDidFinishTrix().Add([this](TrixPlayer* p) { Line("PlayerDidFinishTrix " + Seat(p)); }));
        Hold(g.OnGattaDidEnd().Add([this](const Eat& eat) {
            // The taker is asked for only when the trick has players; otherwise the line says "-".
            const auto* taker = eat.players.empty() ? nullptr : eat.GetEatingPlayer();
            Line("GattaDidEnd taker " + (taker ? std::to_string(taker->seatingIndex) : std::string("-")));
        }));
        Hold(g.OnRoundWillEnd().Add([this] {
            std::string text = "RoundWillEnd totals";
            for (const TrixPlayer* p : game_.players())
                text += " " + std::to_string(p->scores.GetLastScore());
            Line(text);
        }));
        Hold(g.OnNewRoundWillStart().Add([this] { Line("NewRoundWillStart"); }));
        Hold(g.OnGameDidEnd().Add([this](const TrixGameResults& results) {
            std::string text = "GameDidEnd places";
            for (const auto& [player, rewards] : results.playerResults)
                text += " " + Seat(player) + "=" + std::to_string(static_cast<int32_t>(rewards.finishPlace));
            Line(text);
        }));
        Hold(g.OnPlayerWillEnterTimeout().Add(
            [this](TrixPlayer* p) { Line("PlayerWillEnterTimeout " + Seat(p)); }));
    }

    std::vector<std::string> lines;

    // The events alone, without frame and deal index.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Cuts after the second space. In "120 -1 GameWillStart" the spaces are at 3 and 6, so the
        // text from 7 on remains.
        for (const std::string& l : lines) out.push_back(l.substr(l.find(' ', l.find(' ') + 1) + 1));
        return out;
    }
    // Matches the start of the text, so a short prefix can count several kinds of event. The name
    // list is rebuilt on each call.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& l : Names())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }

private:
    void Hold(EventSubscription s) { subs_.emplace_back(std::move(s)); }
    // Frame and deal index are read while the event is being raised. The index is -1 until a first
    // deal reaches play.
    void Line(const std::string& text) {
        lines.push_back(std::to_string(driver_.Frame()) + " " + std::to_string(game_.CurrentGameIndex()) +
                        " " + text);
    }

    TrixGameCore& game_;
    const DriverSession& driver_;
    std::vector<ScopedSubscription> subs_;
};

// Collects what the driver reports.
struct Reports {
    std::vector<std::string> messages;
    // The handler captures this object's address, so the object must not move while the game can
    // report. Assigning it replaces any earlier listener.
    void Attach(TrixGameCore& game) {
        game.onExceptionThrown = [this](const std::exception& e) { messages.emplace_back(e.what()); };
    }
    // Counts messages, not occurrences: a text found twice in one message adds one.
    size_t Containing(const std::string& part) const {
        size_t n = 0;
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace oudiro::drivertest
