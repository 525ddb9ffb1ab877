#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

int64_t ClubhallOf(BackendStore& store, int64_t userID) {
    auto row = store.QueryOne("SELECT clubhall_id FROM memberships WHERE user_id = ? AND status = 'accepted'",
                              {userID});
    return row ? row->Int("clubhall_id") : 0;
}

Json ClubhallJson(RouteContext&, int64_t, bool, bool) {
    return nullptr;
}

void AddClubhallRoutes(Router&) {}

}  // namespace oudiro::localbackend
