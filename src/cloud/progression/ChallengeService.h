/*
 * Declares the challenge service as an interface and its implementation over cached cloud objects.
 * Callers fetch one of the two cached objects and then read the offers, which are a by-product of
 * fetching the player's records; fetching the definitions alone does not rebuild them. The request
 * methods return the request, so the caller can attach its own continuation and decide when to
 * fetch again.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/MissionRecords.h"

namespace oudiro {

using Challenges = std::vector<Challenge>;
using UserChallenges = std::vector<UserChallenge>;

// The game's challenge definition: the base record as it is.
class TrixChallenge : public Challenge {};

class IChallengeService {
public:
    virtual ~IChallengeService() = default;
    virtual CloudCachedObject<Challenges>& AllChallenges() = 0;
    virtual CloudCachedObject<UserChallenges>& UserChallengesObject() = 0;
    // Empty optional and empty list differ: the first means no offers have been built yet, the
    // second that a rebuild found nothing to offer.
    virtual const std::optional<UserChallenges>& AvailableChallenges() const = 0;
    virtual std::shared_ptr<APIRequest> PostChallenge(const Challenge& challenge) = 0;
    virtual std::shared_ptr<APIRequest> PatchChallenge(const Challenge& challenge) = 0;
    virtual std::shared_ptr<APIRequest> DeleteChallenge(const Challenge& challenge) = 0;
    // Yields the records as the server sends them, without linked definitions or the client-side
    // records at progress 0. Use UserChallengesObject for the joined list.
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<UserChallenge>>> GetUserChallenges(
        const std::string& userName) = 0;
    virtual std::shared_ptr<APIRequest> PostUserChallenge(const UserChallenge& userChallenge) = 0;
    virtual std::shared_ptr<APIRequest> PatchUserChallenge(const UserChallenge& userChallenge) = 0;
    virtual std::shared_ptr<APIRequest> DeleteUserChallenge(const UserChallenge& userChallenge) = 0;
    virtual void ResetAccountSpecificData() = 0;
};

// The challenge definitions, the player's records joined with them (a definition without a record
// gets a client-side record at progress 0) and the challenges offered: one per challenge group.
//
//   ChallengeService challenges(provider, [&] { return account; });
//   challenges.UserChallengesObject().Fetch(FetchStyle::Cached);  ...  challenges.AvailableChallenges();
class ChallengeService : public IChallengeService {
public:
    // The provider is kept by reference and must outlive the service. The account source may be
    // empty or return null; the records are then requested with an empty user name.
    ChallengeService(APIRequestProvider& provider, CurrentAccountSource currentAccount);

    CloudCachedObject<Challenges>& AllChallenges() override { return allChallenges; }
    CloudCachedObject<UserChallenges>& UserChallengesObject() override { return userChallenges; }
    // None until the first rebuild.
    const std::optional<UserChallenges>& AvailableChallenges() const override { return availableChallenges; }
    std::shared_ptr<APIRequest> PostChallenge(const Challenge& challenge) override;
    std::shared_ptr<APIRequest> PatchChallenge(const Challenge& challenge) override;
    std::shared_ptr<APIRequest> DeleteChallenge(const Challenge& challenge) override;
    std::shared_ptr<TypedAPIRequest<ItemPage<UserChallenge>>> GetUserChallenges(
        const std::string& userName) override;
    std::shared_ptr<APIRequest> PostUserChallenge(const UserChallenge& userChallenge) override;
    std::shared_ptr<APIRequest> PatchUserChallenge(const UserChallenge& userChallenge) override;
    std::shared_ptr<APIRequest> DeleteUserChallenge(const UserChallenge& userChallenge) override;
    void ResetAccountSpecificData() override;

    // Replaces the whole offer list from the given records and merges nothing with the previous
    // one. The records fetch calls it, and passing only part of the records would drop the groups
    // that are not in that part.
    void UpdateAvailableChallenges(const UserChallenges& records);

private:
    APIRequestProvider& _requestProvider;
    CurrentAccountSource _accountService;
    CloudCachedObject<Challenges> allChallenges;
    CloudCachedObject<UserChallenges> userChallenges;
    // Written only by UpdateAvailableChallenges. AvailableChallenges returns a reference to this
    // member, so a rebuild changes what a holder of that reference sees.
    std::optional<UserChallenges> availableChallenges;
};

}  // namespace oudiro
