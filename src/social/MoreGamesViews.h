#pragma once

#include <memory>
#include <vector>

#include "cloud/social/ZendeskService.h"
#include "engine/ui/Graphic.h"
#include "views/View.h"

namespace oudiro {

// The maker's other games (template data), the way to customer support, and a counter of the
// support tickets with unread answers, followed while the view is enabled.
class MoreGamesViews : public Loomwork::View {
public:
    static constexpr float labelCheckDelay = 0.1f;

    WeakRef<Text> counterText;
    WeakRef<EngineObject> moreGamesLabel;
    WeakRef<EngineObject> gamesGrid;

    void ShowCustomerSupport();
    void UpdateUnread(const TicketList& tickets);
    void SetCounter(int count);

protected:
    void OnEnable() override;
    void OnDisabled() override;
    void ViewWillShow() override;

private:
    std::shared_ptr<CloudCachedObject<TicketList>> tickets;
    CloudCallback<const std::shared_ptr<TicketList>&> onTickets;
};

}  // namespace oudiro
