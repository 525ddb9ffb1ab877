#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/profile/IThinAccount.h"
#include "cards/profile/IUserProfile.h"

namespace oudiro {

class Balance;
struct Timings;

// How the rest of the system sees users, whatever record carries them.
//
// The records keep their members under the names their field tables give them, and the
// interfaces' operations have those same names; a class cannot hold both, so each record's
// operations are implemented one level below it (the *Operations templates beside the records),
// where the record's members do not hide them. Code holding a record reads and writes its
// members; code holding an interface calls the operations:
//
//   Account account;          account.authToken = token;
//   IAccount& user = account; user.authToken();  // the same text

// The signed-in account. authToken is never written by any serialisation.
class IAccount : public virtual IThinAccount {
public:
    ~IAccount() override = default;
    virtual std::string authToken() const = 0;
    virtual void authToken(std::string value) = 0;
    virtual std::string url() const = 0;
    virtual std::string email() const = 0;
    virtual std::string country() const = 0;
    virtual bool isSuperUser() const = 0;
};

// A user's game profile.
class IProfile : public IUserProfile {
public:
    ~IProfile() override = default;
    virtual std::shared_ptr<IAccount> userAcc() const = 0;
    virtual const std::vector<int32_t>& products() const = 0;
    virtual int32_t friendsCount() const = 0;
    virtual int32_t challengesCount() const = 0;
    virtual std::shared_ptr<Balance> balance() const = 0;
    virtual std::shared_ptr<Timings> timings() const = 0;
    virtual bool mustResolveSeasonReward() const = 0;
};

// The smallest form of a user (sender and receiver of Clubhall messages).
class ISuperThinProfile {
public:
    virtual ~ISuperThinProfile() = default;
    virtual int32_t userID() const = 0;
    virtual std::string userName() const = 0;
    virtual std::string friendlyUserName() const = 0;
    virtual int32_t avatarID() const = 0;
    virtual int32_t xp() const = 0;
};

}  // namespace oudiro
