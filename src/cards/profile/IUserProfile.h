#pragma once

#include "cards/profile/IThinAccount.h"
#include "cards/profile/IThinProfile.h"

namespace oudiro {

// A person's account and profile as the game layers see them; a seat keeps one for the person in it.
class IUserProfile : public IThinAccount, public IThinProfile {
public:
    ~IUserProfile() override = default;
};

}  // namespace oudiro
