#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "table/UIDeck.h"
#include "table/UITrixPile.h"
#include "table/UITrixPlayerConfig.h"
#include "table/UITrixPlayerHandler.h"

namespace oudiro {

class CardBackConfig;
class ITrixHandler;

// Drives the table's pieces for a test table: deals a hand to each seat and shows every play on
// the pile. Bound to a game, the local hand's plays go to the game and the pile shows the game's
// events; left unbound (a template opened in the viewer), it deals a fixed deal and the three
// other seats answer each card the mouse plays with their first card.
//
//   driver.Bind(game);
//   driver.Deal();
class TrixTableTestDriver : public Component {
public:
    WeakRef<UITrixPlayerHandler> playerHandler;
    WeakRef<UITrixPile> pile;
    WeakRef<UIDeck> deck;
    WeakRef<UITrixPlayerConfig> playerConfig;
    // The card backs; the configuration asset's when not set.
    WeakRef<CardBackConfig> cardBacks;
    // Unbound, deal and play on its own at start.
    bool dealOnStart = true;

    void Bind(ITrixHandler& game);
    // Gives every seat's player its cards as the hand's widgets (the local hand face up).
    void Deal();

    UITrixCardLayout* LocalHand() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeSeats(const std::vector<Player*>& players);
    void ShowPlay(Player& player, const Card& card);
    void TakeTrick(Player* winner);
    void PlayLocallyOwnGame();

    ITrixHandler* game = nullptr;
    std::vector<std::unique_ptr<Player>> ownPlayers;
    std::vector<Player*> players;
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace oudiro
