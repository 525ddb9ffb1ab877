/*
 * Holds the venue record as the backend sends it, and the bodies and replies of the posts that
 * start and end a match. Venue keeps its values in the Data struct and answers the IVenue
 * interface from there, so the JSON table can fill the members while other code reads through
 * virtual accessors. The multi-venue bodies are built in two steps: a constructor takes the seed,
 * then AddUserData appends one entry per call. Replies report success through their status text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "appservices/VenueWinner.h"
#include "cards/profile/FinishPlace.h"
#include "cloud/records/RecordSupport.h"
#include "runtime/DiffSaveable.h"

namespace oudiro {

// A venue with its game settings kept as raw JSON for the game's own venue to read.
class IServerVenue : public IVenue {
public:
    // Returns a reference, so an implementation has to keep the JSON as a member rather than build
    // it during the call.
    virtual const CloudJson& settingsToken() const = 0;
};

// The backend's venue record; the game derives its venue from it and supplies the matchmaking id,
// the seats at a table and the score that ends a match. A derived venue's table starts with
// RecordTable<GameVenue>().Inherit(Venue::Fields()).
class Venue : public IServerVenue, public DiffSaveable {
public:
    // The members as the backend names them.
    struct Data {
        std::string name;
        std::string text_en;
        std::string text_ar;
        std::string url;
        int32_t levelRequired = 0;
        int32_t costInCoins = 0;
        int32_t costInGems = 0;
        int32_t rewardInCoins = 0;
        int32_t rewardInGems = 0;
        int32_t rewardInXP = 0;
        bool teamSelectionEnabled = false;
        bool inviteEnabled = false;
        bool isRanked = false;
        bool isSpecialVenue = false;
        // Not optional, so a missing bound is a default DateTime; isSpecialVenue tells whether the
        // venue counts as special.
        DateTime specialFrom;
        DateTime specialTo;
        int32_t specialPrizeFirst = 0;
        int32_t specialPrizeSecond = 0;
        int32_t specialPrizeThird = 0;
        std::string _specialWinnerFirst;
        std::string _specialWinnerSecond;
        std::string _specialWinnerThird;
        std::vector<VenueWinner> specialWinners;
        int32_t version = 0;
        CloudJson settingsToken;
    };
    // The accessors below read from here. Most values have no setter in this class, so they change
    // by reading the record or by writing to this member.
    Data data;

    std::string name() const override { return data.name; }
    // Hands both language texts to Localized, while name() returns the backend's plain name
    // unchanged.
    std::string nameLocalized() const override { return Localized(data.text_en, data.text_ar); }
    std::string url() const override { return data.url; }
    // Worked out from the url on each call and stored nowhere, so the id follows when the url
    // changes.
    int32_t id() const override { return IdOf(data.url); }
    int32_t levelRequired() const override { return data.levelRequired; }
    int32_t costInCoins() const override { return data.costInCoins; }
    int32_t costInGems() const override { return data.costInGems; }
    int32_t rewardInCoins() const override { return data.rewardInCoins; }
    int32_t rewardInGems() const override { return data.rewardInGems; }
    int32_t rewardInXP() const override { return data.rewardInXP; }
    bool teamSelectionEnabled() const override { return data.teamSelectionEnabled; }
    bool isSpecialVenue() const override { return data.isSpecialVenue; }
    bool isRanked() const override { return data.isRanked; }
    DateTime specialFrom() const override { return data.specialFrom; }
    DateTime specialTo() const override { return data.specialTo; }
    int32_t specialPrizeFirst() const override { return data.specialPrizeFirst; }
    int32_t specialPrizeSecond() const override { return data.specialPrizeSecond; }
    int32_t specialPrizeThird() const override { return data.specialPrizeThird; }
    std::string _specialWinnerFirst() const override { return data._specialWinnerFirst; }
    std::string _specialWinnerSecond() const override { return data._specialWinnerSecond; }
    std::string _specialWinnerThird() const override { return data._specialWinnerThird; }
    // Returns a copy, so changing the result leaves the venue as it was; the setter below replaces
    // the whole list.
    std::vector<VenueWinner> specialWinners() const override { return data.specialWinners; }
    void specialWinners(std::vector<VenueWinner> winners) override {
        data.specialWinners = std::move(winners);
    }
    bool inviteEnabled() const override { return data.inviteEnabled; }
    int32_t version() const override { return data.version; }
    std::string text_en() const override { return data.text_en; }
    void text_en(std::string value) override { data.text_en = std::move(value); }
    std::string text_ar() const override { return data.text_ar; }
    void text_ar(std::string value) override { data.text_ar = std::move(value); }
    const CloudJson& settingsToken() const override { return data.settingsToken; }
    // Logs "Special Prize, unknown index {0}" for an index other than 0, 1 and 2.
    int32_t GetSpecialPrize(int32_t index) const override;

    nlohmann::json ToJsonForm() const override;

    static const RecordTable<Venue>& Fields();
};

// Body of the start check and start post of a single-venue match.
struct StartVenueData {
    std::vector<int32_t> userIDs;
    std::string venueShortUrl;
    int32_t seed = 0;

    // Declared because the constructor below would otherwise take away the implicit default one.
    StartVenueData() = default;
    StartVenueData(const IVenue* venue, const std::string& venuePath, int32_t seed,
                   std::vector<int32_t> accountIDs);

    static const RecordTable<StartVenueData>& Fields();
};

struct StartVenueResponse {
    std::string status;
    std::vector<int32_t> failedUserIDs;
    // Compares exactly: "ok" or the empty default does not count as success. The list of failed
    // users is not looked at.
    bool isSuccess() const { return status == "OK"; }
    static const RecordTable<StartVenueResponse>& Fields();
};

// The numbers are written out, so reordering the members does not change them.
enum class EndVenueOutcome : int32_t {
    Win = 0,
    Loss = 1,
    Exit = 2,
    Abandon = 3,
    RejectRejoin = 4,
    Kicked = 5,
    Unknown = 99
};

// Body of the start post of a match whose players entered through different venues.
struct StartMultiVenueData {
    struct Entry {
        int32_t userID = 0;
        int32_t venueID = 0;
        static const RecordTable<Entry>& Fields();
    };
    int32_t seed = 0;
    // Grows by one entry per AddUserData call, in call order. Duplicates are not filtered: adding
    // user 7 twice gives two entries.
    std::vector<Entry> userData;

    StartMultiVenueData() = default;
    StartMultiVenueData(int32_t matchSeed, const IVenue& mainVenue);
    // Copies the venue's id, so the venue need not outlive the call. The braces follow Entry's
    // declaration order, and as both values are int32_t, swapping them would still compile.
    void AddUserData(int32_t userID, const IVenue& venue) { userData.push_back({userID, venue.id()}); }

    static const RecordTable<StartMultiVenueData>& Fields();
};

// Body of the end post of such a match: the ids of the start body, plus how the match ended for
// the player.
struct EndMultiVenueData {
    struct Entry {
        int32_t userID = 0;
        int32_t venueID = 0;
        // Win is the zero value and the default, so an entry made without AddUserData has to set
        // its outcome itself.
        EndVenueOutcome outcome = EndVenueOutcome::Win;
        static const RecordTable<Entry>& Fields();
    };
    int32_t seed = 0;
    std::vector<Entry> userData;

    EndMultiVenueData() = default;
    EndMultiVenueData(int32_t matchSeed, int32_t maxPlayers);
    void AddUserData(int32_t userID, const IVenue& venue, EndVenueOutcome outcome) {
        userData.push_back({userID, venue.id(), outcome});
    }

    static const RecordTable<EndMultiVenueData>& Fields();
};

struct MultiVenueResponse {
    std::string status;
    std::vector<int32_t> failedUserIDs;
    std::vector<int32_t> failedVenues;
    // Looks at the status alone; the two checks below tell which kind of failure the reply lists.
    bool isSuccess() const { return status == "OK"; }
    bool HasFailedUsers() const { return !failedUserIDs.empty(); }
    bool HasFailedVenues() const { return !failedVenues.empty(); }
    static const RecordTable<MultiVenueResponse>& Fields();
};

// One player's result of a single-venue match.
struct UserMatchResult {
    int32_t userID = 0;
    // Starts as First, so a result whose place is left unset reports first place.
    FinishPlace finishPosition = FinishPlace::First;
    int32_t scoreChange = 0;
    static const RecordTable<UserMatchResult>& Fields();
};

// Gives VenueWinner its table from outside the type. It has to be visible before code instantiates
// RecordFields<VenueWinner>, as a specialization declared after such a use is ill-formed.
template <>
struct RecordFields<VenueWinner> {
    static const RecordTable<VenueWinner>& Get();
};

}  // namespace oudiro
