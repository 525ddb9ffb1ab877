#pragma once

#include <vector>

#include "cards/Player.h"
#include "table/UIPlayerBase.h"

namespace oudiro {

// Holds a table's seat widgets in screen order and maps seats to them: the local player always
// sits at screen position 0, the others follow in seat order.
//
//   handler[2]  // the widget of seat 2: position (2 + n - localPlayerIndex) mod n
template <class T>
class UIPlayerHandler {
public:
    virtual ~UIPlayerHandler() = default;

    std::vector<T*> uiplayers;
    int localPlayerIndex = 0;

    int PlayerCount() const { return static_cast<int>(uiplayers.size()); }
    int SlotOf(int seatIndex) const {
        const int n = PlayerCount();
        return n == 0 ? 0 : ((seatIndex + n - localPlayerIndex) % n + n) % n;
    }
    T* operator[](int seatIndex) const {
        return uiplayers.empty() ? nullptr : uiplayers[static_cast<std::size_t>(SlotOf(seatIndex))];
    }
    T* operator[](const Player& player) const { return (*this)[player.seatingIndex]; }
    T* LocalPlayer() const { return (*this)[localPlayerIndex]; }
    const std::vector<T*>& AllPlayers() const { return uiplayers; }

    virtual void UpdatePlayer(Player* player) {
        if (!player) return;
        if (player->isLocal()) {
            localPlayerIndex = player->seatingIndex;
            Player* p = player;
            for (std::size_t k = 0; k < uiplayers.size() && p; ++k) {
                uiplayers[k]->OverridePlayer(p);
                p = p->nextPlayer;
            }
        }
        if (T* widget = (*this)[*player]) {
            if (UICardLayout* hand = widget->cardLayout()) hand->enableCardInteraction = player->isLocal();
            widget->RefreshPlayerUI();
        }
    }

    void EnablePlayerTurn(T* widget, std::optional<float> timeoutAfterDuration) {
        for (T* w : uiplayers) {
            if (w == widget) {
                if (timeoutAfterDuration)
                    w->EnableTurnIndicator(*timeoutAfterDuration, true);
                else
                    w->EnableTurnIndicator();
            } else {
                w->DisableTurnIndicator();
            }
        }
    }
};

}  // namespace oudiro
