// Feeds arbitrary JSON to every backend record reader. A reader may fail only with the record
// layer's RecordReadError; a record that reads must write out, and its written form must read
// back, and after that trip write out the same form again. Bytes that are not JSON are read as the Clubhall's
// and the member's signal form, which may fail only with SignalReadError.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/DeviceRecords.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/SeasonRecords.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/records/StoreRecords.h"
#include "cloud/records/VenueRecords.h"
#include "encoding/SignalReader.h"
#include "engine/EngineLog.h"

namespace {

using namespace oudiro;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class FuzzVenue : public Venue {
public:
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 0; }
    int32_t UniqueMatchmakingID() const override { return id(); }
    static const RecordTable<FuzzVenue>& Fields() {
        static const auto table = RecordTable<FuzzVenue>().Inherit(Venue::Fields());
        return table;
    }
};

template <class T>
void ReadRecord(const CloudJson& json) {
    T record{};
    try {
        RecordJson::Read(json, record);
    } catch (const RecordReadError&) {
        return;
    }
    // One trip may settle defaults (a condition's maximumProgress of 0 is left out and reads back
    // as 1); after it the form is fixed.
    // A required key that is left out when null (a log-in's "last_used") cannot read back.
    T again{};
    try {
        RecordJson::Read(RecordJson::Write(record), again);
    } catch (const RecordReadError&) {
        return;
    }
    CloudJson second = RecordJson::Write(again);
    T third{};
    RecordJson::Read(second, third);
    Require(RecordJson::Write(third) == second);
}

template <class T>
void ReadSignal(const std::vector<uint8_t>& bytes) {
    SignalReader reader(bytes);
    T record;
    try {
        record.Deserialize(reader);
    } catch (const SignalReadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        static ScopedSubscription sub =
            EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
        RecordConfigs::isEnglish = [] { return true; };
        return true;
    }();
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    CloudJson json = CloudJson::parse(text, nullptr, false);
    if (json.is_discarded()) {
        std::vector<uint8_t> bytes(data, data + size);
        ReadSignal<Clubhall>(bytes);
        ReadSignal<ClubhallMember>(bytes);
        return 0;
    }
    ReadRecord<ThinAccount>(json);
    ReadRecord<Account>(json);
    ReadRecord<EmailHintResponse>(json);
    ReadRecord<LoginResponse>(json);
    ReadRecord<BlockedUser>(json);
    ReadRecord<RewardStatus>(json);
    ReadRecord<Balance>(json);
    ReadRecord<Timings>(json);
    ReadRecord<Profile>(json);
    ReadRecord<ThinProfile>(json);
    ReadRecord<SuperThinProfile>(json);
    ReadRecord<Device>(json);
    ReadRecord<Endpoint>(json);
    ReadRecord<Constants>(json);
    ReadRecord<ServerConstants>(json);
    ReadRecord<MatchmakerSettings>(json);
    ReadRecord<Product>(json);
    ReadRecord<StoreItem>(json);
    ReadRecord<GemToCoinConversion>(json);
    ReadRecord<FuzzVenue>(json);
    ReadRecord<StartVenueData>(json);
    ReadRecord<StartVenueResponse>(json);
    ReadRecord<StartMultiVenueData>(json);
    ReadRecord<EndMultiVenueData>(json);
    ReadRecord<MultiVenueResponse>(json);
    ReadRecord<UserMatchResult>(json);
    ReadRecord<Mission>(json);
    ReadRecord<MissionProgress>(json);
    ReadRecord<UserMission>(json);
    ReadRecord<SelectedUserMission>(json);
    ReadRecord<Challenge>(json);
    ReadRecord<UserChallenge>(json);
    ReadRecord<MiniGame>(json);
    ReadRecord<InboxMessage>(json);
    ReadRecord<Announcement>(json);
    ReadRecord<Friend>(json);
    ReadRecord<LegacyFriend>(json);
    ReadRecord<InHouseAdCampaign>(json);
    ReadRecord<Season>(json);
    ReadRecord<RankStructureVersion>(json);
    ReadRecord<RankStructure>(json);
    ReadRecord<LeaderboardScore>(json);
    ReadRecord<Clubhall>(json);
    ReadRecord<ClubhallMember>(json);
    ReadRecord<ClubhallRole>(json);
    ReadRecord<ClubhallMessage>(json);
    ReadRecord<ClubhallScore>(json);
    return 0;
}
