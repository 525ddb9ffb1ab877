/*
 * Loads challenge definitions and the player's records, joins the two, and picks one challenge to
 * offer from each group. Both cached objects get their fetch action in the constructor. Fetching
 * the player's records also fetches the definitions, links each record to its definition, fills
 * gaps with records at progress 0, and rebuilds the offers before reporting success. If either
 * half is missing, the fetch reports failure and the earlier offers stay. The remaining methods
 * build single requests for the caller and leave the cached lists alone.
 */
#include "cloud/progression/ChallengeService.h"

#include <algorithm>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// Null when the record has not been linked to a definition or the definition has no condition. The
// two helpers below rely on this, so records without a condition all share one group name and rate
// 0, and at most one of them is offered.
const ChallengeCondition* ConditionOf(const UserChallenge& record) {
    return record.challenge ? record.challenge->condition.get() : nullptr;
}

std::string GroupOf(const UserChallenge& record) {
    const auto* condition = ConditionOf(record);
    return condition ? condition->challengeGroupName : std::string();
}

int RatingOf(const UserChallenge& record) {
    const auto* condition = ConditionOf(record);
    return condition ? static_cast<int>(condition->challengeStarRating) : 0;
}

}  // namespace

// The fetch actions and their continuations capture this, so the service has to outlive the
// requests it starts. The account source is asked again for each request, so a token is never
// stored here.
ChallengeService::ChallengeService(APIRequestProvider& provider, CurrentAccountSource currentAccount)
    : _requestProvider(provider), _accountService(std::move(currentAccount)) {
    allChallenges.FetchObjectAction = [this](auto done) {
        auto request = _requestProvider.Get<ItemPage<Challenge>>(
            CloudUrls::Challenge(_requestProvider.CurrentApp), CurrentToken(_accountService));
        // Only this one page is requested. With a smaller page size some definitions could be left
        // out, and the join below would then drop the player's records for them as non-defined.
        request->AddPostfix("page_size=1000");
        request->AddPostfix("version", "2");
        request->ContinueWith([done](TypedAPIResponse<ItemPage<Challenge>>& r) {
            if (!r.isSuccess) {
                done(false, nullptr);
                return;
            }
            auto page = r.ReadSafe();
            // A null page is passed on as a null list, which is why the join tests the definitions
            // pointer and not only the outcome of the request.
            done(true, page ? std::make_shared<Challenges>(page->items) : nullptr);
        });
    };
    userChallenges.FetchObjectAction = [this](auto done) {
        // Gets the definitions under way while the player's records are still being requested. The
        // result is not used here; the join asks again with a callback once the records have
        // arrived.
        allChallenges.Fetch(FetchStyle::Cached);
        auto account = _accountService ? _accountService() : nullptr;
        auto request = GetUserChallenges(account ? account->userName : std::string());
        request->ContinueWith([this, done](TypedAPIResponse<ItemPage<UserChallenge>>& r) {
            auto page = r.isSuccess ? r.ReadSafe() : nullptr;
            // An unreadable page joins nothing: the records are not known, so nothing is offered anew.
            if (!page) {
                done(false, nullptr);
                return;
            }
            // A private copy of the items, held by shared pointer: the callback below may run
            // after this continuation has returned, and it both links and appends to the list.
            auto working = std::make_shared<UserChallenges>(page->items);
            allChallenges.Fetch(
                CloudCallback<const std::shared_ptr<Challenges>&>(
                    [this, done, working](const std::shared_ptr<Challenges>& definitions) {
                        // Without definitions nothing can be linked; the records stay unknown.
                        if (!definitions) {
                            done(false, nullptr);
                            return;
                        }
                        auto account = _accountService ? _accountService() : nullptr;
                        // Runs parallel to working, so both must grow together. With records for
                        // ids 7, 7, 9 and definitions 7 and 8, the first 7 is linked, a record for
                        // 8 is appended at index 3, and kept holds those two. The second 7 is
                        // logged as a duplicate and the 9 as non-defined.
                        std::vector<bool> linked(working->size(), false);
                        for (const auto& definition : *definitions) {
                            // The record owns its own copy of the definition, so it stays valid
                            // when the cached definition list is replaced.
                            auto shared = std::make_shared<Challenge>(definition);
                            // The list size means "not found". It is also the index the appended
                            // record will get, so linking after the branch works for found and
                            // created records alike, provided the size is taken before push_back.
                            std::size_t index = working->size();
                            for (std::size_t i = 0; i < working->size(); ++i) {
                                if ((*working)[i].challengeId() == definition.id()) {
                                    index = i;
                                    // Stopping at the first match is what makes a later record for
                                    // the same challenge a duplicate.
                                    break;
                                }
                            }
                            if (index == working->size()) {
                                UserChallenge created;
                                created.userUrl = account ? account->url : std::string();
                                created.challengeUrl = definition.url;
                                created.progress = 0;
                                working->push_back(created);
                                linked.push_back(false);
                            }
                            (*working)[index].challenge = shared;
                            linked[index] = true;
                        }
                        UserChallenges kept;
                        kept.reserve(working->size());
                        for (std::size_t i = 0; i < working->size(); ++i) {
                            const UserChallenge& record = (*working)[i];
                            if (linked[i]) {
                                kept.push_back(record);
                                continue;
                            }
                            // An unlinked record whose definition exists lost its place to an
                            // earlier record with the same id. This test only chooses the log
                            // text; the record is left out in both cases.
                            const bool defined = std::any_of(
                                definitions->begin(), definitions->end(),
                                [&](const Challenge& d) { return d.id() == record.challengeId(); });
                            EngineLog::Log(std::string(defined ? "Ignoring duplicate user challenge: "
                                                               : "Ignoring non-defined user challenge: ") +
                                           record.ToJsonForm().dump(2));
                        }
                        // Must run before done, so that a listener reading the offers in its
                        // callback sees those built from the same records.
                        UpdateAvailableChallenges(kept);
                        done(true, std::make_shared<UserChallenges>(std::move(kept)));
                    }),
                FetchStyle::Cached);
        });
    };
}

// Expects records already linked to their definitions. For distinct ratings, a group ends with its
// lowest-rated uncompleted challenge, or with its highest-rated one if all are completed, whatever
// the input order. Ratings 1 (completed), 2 and 3 (both open) give 2: it replaces the completed 1,
// and 3 cannot replace an open 2. On equal ratings the first record seen stays.
void ChallengeService::UpdateAvailableChallenges(const UserChallenges& records) {
    UserChallenges offered;
    offered.reserve(32);
    for (const auto& record : records) {
        auto held = std::find_if(offered.begin(), offered.end(),
                                 [&](const UserChallenge& o) { return GroupOf(o) == GroupOf(record); });
        if (held == offered.end()) {
            offered.push_back(record);
            continue;
        }
        const bool replace = (RatingOf(record) < RatingOf(*held) && !record.IsCompleted()) ||
                             (RatingOf(*held) < RatingOf(record) && held->IsCompleted());
        if (replace) {
            // A replacement moves the group to the end of the list, so the order of offers can
            // differ from the order of the records. The erase also invalidates held, which is not
            // used again.
            offered.erase(held);
            offered.push_back(record);
        }
    }
    availableChallenges = std::move(offered);
}

// The user name selects whose records are asked for, while the token is that of the current
// account. The records fetch above passes the current account's name, or an empty one when there
// is no account.
std::shared_ptr<TypedAPIRequest<ItemPage<UserChallenge>>> ChallengeService::GetUserChallenges(
    const std::string& userName) {
    auto request = _requestProvider.Get<ItemPage<UserChallenge>>(
        CloudUrls::UserChallenge(_requestProvider.CurrentApp), CurrentToken(_accountService));
    request->AddPostfix("username", userName);
    request->AddPostfix("page_size=1000");
    return request;
}

std::shared_ptr<APIRequest> ChallengeService::PostChallenge(const Challenge& challenge) {
    auto request = _requestProvider.Post(CloudUrls::Challenge(_requestProvider.CurrentApp),
                                         CurrentToken(_accountService));
    request->SetObjectPayload(challenge);
    return request;
}

// Addresses the record's own url, unlike the post, which goes to the collection, and hands the
// object over as a diff payload instead of a full one.
std::shared_ptr<APIRequest> ChallengeService::PatchChallenge(const Challenge& challenge) {
    auto request = _requestProvider.Patch(challenge.url, CurrentToken(_accountService));
    request->SetObjectDiffPayload(challenge);
    return request;
}

std::shared_ptr<APIRequest> ChallengeService::DeleteChallenge(const Challenge& challenge) {
    return _requestProvider.Delete(challenge.url, CurrentToken(_accountService));
}

std::shared_ptr<APIRequest> ChallengeService::PostUserChallenge(const UserChallenge& userChallenge) {
    auto request = _requestProvider.Post(CloudUrls::UserChallenge(_requestProvider.CurrentApp),
                                         CurrentToken(_accountService));
    request->SetObjectPayload(userChallenge);
    return request;
}

// Meant for records that already have a url. The join sets none on the records it creates, so
// those go through PostUserChallenge instead.
std::shared_ptr<APIRequest> ChallengeService::PatchUserChallenge(const UserChallenge& userChallenge) {
    auto request = _requestProvider.Patch(userChallenge.url, CurrentToken(_accountService));
    request->SetObjectDiffPayload(userChallenge);
    return request;
}

std::shared_ptr<APIRequest> ChallengeService::DeleteUserChallenge(const UserChallenge& userChallenge) {
    return _requestProvider.Delete(userChallenge.url, CurrentToken(_accountService));
}

void ChallengeService::ResetAccountSpecificData() {
    userChallenges.SetDirty(false);
}

}  // namespace oudiro
