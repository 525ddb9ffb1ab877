#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "ServerTestSupport.h"
#include "cloud/APIRequest.h"
#include "cloud/FakeHttpClient.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "gameserver/FeltboxNetworkLog.h"
#include "gameserver/FeltboxPeerHistory.h"
#include "gameserver/ServerDefines.h"
#include "gameserver/ServerSecrets.h"
#include "gameserver/ServerUtilities.h"
#include "runtime/FeltboxPaths.h"
#include "runtime/Routine.h"

namespace oudiro::servertest {
namespace {

namespace fs = std::filesystem;

TEST(PeerHistory, EveryRecordReadsBackAsWrittenWithAndWithoutTimes) {
    for (bool stamped : {true, false}) {
        HeadlessSession session(0.5);
        FeltboxPeerHistoryWriter w(42, "Layla \xD9\x84", 1.5f, stamped);
        w.AddStartMatchmaking(7);
        session.engine.StepFrames(2);
        w.AddStopMatchmaking();
        w.AddFoundMatch(-12);
        w.AddHandoverAndSeat(7, 99);
        w.AddRemovedFromMatch(true, false);
        w.AddInvitePlayer(5, 8);
        w.AddInviteSent(6);
        w.AddInviteReceived(9);
        w.AddAcceptInvite(10);
        w.AddStartMatchmakingResult(3);
        FeltboxPeerHistory h = FeltboxPeerHistory::FromBytes(w.GetBytes());
        EXPECT_EQ(h.userID, 42);
        EXPECT_EQ(h.userName, "Layla \xD9\x84");
        EXPECT_EQ(h.connectTime, 1.5f);
        EXPECT_EQ(h.hasTimestamps, stamped);
        ASSERT_EQ(h.peerEvents.size(), 10u);
        for (std::size_t i = 0; i < h.peerEvents.size(); ++i)
            EXPECT_EQ(static_cast<int>(h.peerEvents[i].type), static_cast<int>(i));
        EXPECT_EQ(h.peerEvents[0].GetParameter<std::int32_t>(), 7);
        EXPECT_EQ(h.peerEvents[2].GetParameter<std::int32_t>(), -12);
        EXPECT_EQ(h.peerEvents[3].GetParameter<std::int32_t>(1), 99);
        EXPECT_TRUE(h.peerEvents[4].GetParameter<bool>(0));
        EXPECT_FALSE(h.peerEvents[4].GetParameter<bool>(1));
        EXPECT_EQ(h.peerEvents[5].GetParameter<std::int32_t>(1), 8);
        EXPECT_EQ(h.peerEvents[8].GetParameter<std::int32_t>(), 10);
        EXPECT_EQ(h.peerEvents[9].GetParameter<std::uint8_t>(), 3);
        EXPECT_THROW(h.peerEvents[0].GetParameter<bool>(), std::bad_any_cast);
        if (stamped) {
            EXPECT_FLOAT_EQ(h.TotalDuration(), 1.0f);
        } else {
            EXPECT_EQ(h.peerEvents[0].eventTime, -1.0f);
        }
    }
}

TEST(PeerHistory, ACutOrForeignStreamFailsInsteadOfReadingOn) {
    FeltboxPeerHistoryWriter w(1, "a", 0, true);
    w.AddHandoverAndSeat(1, 2);
    auto bytes = w.GetBytes();
    for (std::size_t cut : {bytes.size() - 1, std::size_t(3), std::size_t(9)}) {
        std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(FeltboxPeerHistory::FromBytes(shorter), std::runtime_error) << cut;
    }
    auto unknown = bytes;
    unknown.push_back(200);
    EXPECT_THROW(FeltboxPeerHistory::FromBytes(unknown), std::runtime_error);
}

TEST(NetworkLog, MatchAndPeerLogsGoToDatedFoldersOfTheDataFolder) {
    HeadlessSession session(0.25);
    session.engine.StepFrames(5);
    FeltboxPeerHistoryWriter w(3, "omar", 0, false);
    FeltboxNetworkLog::DumpMatchHistory(w, -12);
    fs::path day = session.dataFolder / "match_logs" / FeltboxPaths::MakeShortDate();
    EXPECT_TRUE(fs::exists(day / "match_-12.matchlog"));
    Profile p("omar");
    p.userAcc->userID = 3;
    FeltboxNetworkLog::DumpPeerHistory(p, w);
    fs::path peerDay = session.dataFolder / "peer_logs" / FeltboxPaths::MakeShortDate();
    std::string name = fmt::format("peer_3_{:.1f}", session.engine.GameTime());
    EXPECT_TRUE(fs::exists(peerDay / name)) << name;
    EXPECT_EQ(fs::file_size(peerDay / name), w.GetBytes().size());
}

TEST(ServerSecretsTest, PlaceholderAndEmptyTokensAreRefusedAndComparisonIsExact) {
    EXPECT_FALSE(ServerSecrets::IsUsableToken(""));
    EXPECT_FALSE(ServerSecrets::IsUsableToken("[Admin token]"));
    EXPECT_TRUE(ServerSecrets::IsUsableToken("x"));
    EXPECT_TRUE(ServerSecrets::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(ServerSecrets::ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(ServerSecrets::ConstantTimeEquals("abc", "abcd"));
    EXPECT_FALSE(ServerSecrets::ConstantTimeEquals("", "a"));

    unsetenv(ServerSecrets::TokenVariable);
    fs::path file = fs::temp_directory_path() / ("oudiro-token-" + std::to_string(getpid()));
    std::ofstream(file) << "file-token\n";
    setenv(ServerSecrets::TokenFileVariable, file.c_str(), 1);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    EXPECT_FALSE(ServerSecrets::ReadAdminToken(&error));
    EXPECT_NE(error.find("closed to others"), std::string::npos);
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(ServerSecrets::ReadAdminToken(&error).value_or(""), "file-token");
    std::ofstream(file) << "[Admin token]";
    EXPECT_FALSE(ServerSecrets::ReadAdminToken(&error));
    unsetenv(ServerSecrets::TokenFileVariable);
    fs::remove(file);
}

TEST(ServerConfigs, MatchmakerSettingsDefaultsSortOrderAndCap) {
    MatchmakerSettings s = nlohmann::json::object().get<MatchmakerSettings>();
    EXPECT_EQ(s.minimumMatchmakerPlayers, 8);
    EXPECT_EQ(s.matchmakingOrder, (std::vector<std::string>{"rank", "level", "venue"}));
    EXPECT_EQ(s.maxPlayerWaitTime, 8.0f);
    EXPECT_EQ(s.matchmakerTimeout, 10.0f);
    EXPECT_EQ(s.minimumPlayersPerMatch, 1);
    EXPECT_EQ(s.maximumPlayersPerMatch, 0);
    s.matchmakingOrder = {"venue", "xp", "elo"};
    EXPECT_EQ(s.MatchmakingSortOrder(),
              (std::vector<MatchmakerSortFilter>{MatchmakerSortFilter::Venue, MatchmakerSortFilter::XP,
                                                 MatchmakerSortFilter::RankScore}));
    // Members of the wrong type keep their defaults.
    auto odd =
        nlohmann::json{{"maxPlayerWaitTime", "soon"}, {"minimumPlayerLevel", 3}}.get<MatchmakerSettings>();
    EXPECT_EQ(odd.maxPlayerWaitTime, 8.0f);
    EXPECT_EQ(odd.minimumPlayerLevel, 3);
}

// The shared configuration's rank ladder as its asset stores it: written and read back alike; a
// ladder the rules would index out of range, or none, leaves the configuration without one.
TEST(ServerConfigs, TheRankLadderRoundTripsAndARefusedOneIsLeftOut) {
    RegisterServerConfigTypes();
    HeadlessSession session(1.0 / 60.0);
    const auto read = [&](const nlohmann::json& rankConfig) {
        nlohmann::json asset = {
            {"name", "SharedConfig"},
            {"components", {{{"type", "oudiro.SharedConfig, oudiro"}, {"rankConfig", rankConfig}}}}};
        EngineObject* made = ReadTemplate(asset, session.engine, nullptr, "test");
        auto* config = made ? made->GetComponent<SharedConfig>() : nullptr;
        return config ? config->rankConfig : std::nullopt;
    };
    const nlohmann::json three = {{"ranks",
                                   {{{"starsRequired", 10}, {"sprite", "a"}},
                                    {{"starsRequired", 20}, {"sprite", "b"}},
                                    {{"starsRequired", 30}, {"sprite", "c"}}}},
                                  {"winRewards", {12, 1, -4, -9}}};
    auto ladder = read(three);
    ASSERT_TRUE(ladder.has_value());
    EXPECT_EQ(ladder->GetRank(35).RankNumber, 3);
    EXPECT_EQ(ladder->CalculateScoreChange(0, 25, false), 4);  // capped at the top rank's 29
    WriteContext context;
    EXPECT_EQ(FieldCodec<std::optional<LegacyRankStructure>>::Write(ladder, context), three);

    const nlohmann::json refused[] = {
        nullptr,
        nlohmann::json::object(),
        {{"ranks", nlohmann::json::array()}},
        {{"ranks", {{{"starsRequired", "ten"}}}}},
        {{"ranks", {{{"starsRequired", 10}}}}, {"winRewards", {10, 0}}},
    };
    for (const auto& j : refused) EXPECT_FALSE(read(j).has_value()) << j.dump();
}

// The authored assets are found by type through the global cache; fields the files leave out keep
// the class defaults, and a type name the registry does not know makes no object.
TEST_F(ServerFixture, TheAuthoredAssetsAreCachedByTypeWithTheirDefaults) {
    StartServer({}, false);
    auto* cache = AssetCache::Global();
    ASSERT_NE(cache, nullptr);
    auto* server = cache->GetAsset<ServerConfig>();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->destroyStaleMatchesAfterSeconds, 300);
    EXPECT_EQ(server->sitOutPlayersAfterTimeouts, 1);
    EXPECT_FALSE(server->allowRejoinAfterLeave);
    EXPECT_EQ(server->updateCloudObjectsEverySeconds, 600.0f);
    EXPECT_EQ(server->preStartMatchWaitTime, 30.0f);
    EXPECT_EQ(server->matchLogType, MatchLogType::None);
    ASSERT_NE(cache->GetAsset<SharedConfig>(), nullptr);
    EXPECT_EQ(server->sharedConfig.Get(), cache->GetAsset<SharedConfig>());
    EXPECT_FALSE(cache->GetAsset<SharedConfig>()->versionControl.LatestVersionString().empty());
    // The shipped star-rank ladder: twenty ranks with the default win rewards.
    const auto& ladder = cache->GetAsset<SharedConfig>()->rankConfig;
    ASSERT_TRUE(ladder.has_value());
    EXPECT_EQ(ladder->MaxRank(), 20);
    EXPECT_EQ(ladder->winRewards(), LegacyRankStructure::DefaultWinRewards());
    const IRankConfig& sprites = *ladder;
    EXPECT_EQ(sprites.GetRankSprite(0), sprites.GetRankSprite(1));
    EXPECT_EQ(sprites.GetRankSprite(99), ladder->ranks().back().sprite);
    auto* mm = cache->GetAsset<MatchmakerConfig>();
    ASSERT_NE(mm, nullptr);
    EXPECT_TRUE(mm->useDynamicSettings);
    EXPECT_EQ(mm->settings.minimumMatchmakerPlayers, 8);
    EXPECT_EQ(&ServerDefines::GetServerConfig(), server);
    EXPECT_EQ(ServerDefines::GetSharedConfig(), server->sharedConfig.Get());
    EXPECT_EQ(&MatchmakerDefines::GetMatchmakerConfig(), mm);
    EXPECT_EQ(ServerDefines::CloudService(), &launcher->CloudService());

    nlohmann::json foreign = {{"name", "X"}, {"components", {{{"type", "std.filesystem.path, libstdc++"}}}}};
    EngineObject* made = ReadTemplate(foreign, session.engine, nullptr, "test");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Components().empty());
}

// Replay mode posts each saved file to the relative path its name gives, deletes it on success and
// moves it to "FailedAPIRequests" on failure; names that are not such paths are never posted.
TEST_F(ServerFixture, ReplayPostsSavedRequestsOnlyToRelativeApiPaths) {
    fs::path saved = BaseAPIRequest::GetSavedAPIRequestsDirectory(true);
    std::ofstream(saved / "api.trix.venue-end.|12-28-2026 00-00-00.api")
        << R"({"venue": "/api/trix/venue/1/"})";
    std::ofstream(saved / "api.extras.missing.|12-28-2026 00-00-01.api") << "{}";
    std::ofstream(saved / "no-bar-here.api") << "{}";
    std::ofstream(saved / "http:..evil.example.|1.api") << "{}";
    StartServer({"-ftapi-only"});
    EXPECT_EQ(FeltboxServer::Commands(), nullptr);  // nothing registered, nothing listens
    fs::path failed = BaseAPIRequest::GetFailedAPIRequestsDirectory(false);
    ASSERT_TRUE(FramesUntil([&] {
        return !fs::exists(saved / "api.trix.venue-end.|12-28-2026 00-00-00.api") &&
               fs::exists(failed / "api.extras.missing.|12-28-2026 00-00-01.api");
    }));
    EXPECT_EQ(RequestsTo("api/trix/venue-end/"), 1);
    EXPECT_TRUE(fs::exists(saved / "no-bar-here.api"));
    EXPECT_TRUE(fs::exists(saved / "http:..evil.example.|1.api"));
    for (const auto& r : backend->RecordedRequests()) EXPECT_EQ(r.path.rfind("api/", 0), 0u) << r.path;
}

TEST_F(ServerFixture, HeartbeatModeProbesTheBackendEveryTwentySeconds) {
    StartServer({"-heartbeat-only", "-ftapi-only"});
    EXPECT_EQ(FeltboxServer::Commands(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return launcher->Server()->heartbeatSuccesses() == 1; }));
    for (int i = 0; i < 20 * 60 + 5; ++i) session.engine.Tick();
    ASSERT_TRUE(FramesUntil([&] { return launcher->Server()->heartbeatSuccesses() == 2; }));
    EXPECT_EQ(launcher->Server()->heartbeatFailures(), 0);
    EXPECT_EQ(RequestsTo("api/v2/trix/trixprofile/59/"), 2);
}

TEST(FeltboxPeerTest, ProfileWithoutBalanceIsNotAuthenticatedAndPendingRequestsCancel) {
    HeadlessSession session(0.1);
    FeltboxPeer peer;
    auto p = std::make_shared<Profile>("omar");
    p->userAcc->userID = 4;
    peer.profile = p;
    EXPECT_TRUE(peer.hasProfile());
    EXPECT_FALSE(peer.IsAuthenticated());
    EXPECT_NE(peer.ToString().find("playerName=Unknown"), std::string::npos);
    auto first = peer.user();
    EXPECT_EQ(first, peer.user());
    p->balance = std::make_shared<Balance>();
    peer.AuthenticatePeer(p);
    EXPECT_NE(first, peer.user());
    EXPECT_NE(peer.ToString().find("playerName=omar (4)"), std::string::npos);

    auto http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider(http);
    auto a = provider.Get("api/a/");
    auto b = provider.Get("api/b/");
    peer.AddPendingRequest(a);
    peer.AddPendingRequest(b);
    EXPECT_EQ(peer.NumPendingRequests(), 2u);
    EXPECT_TRUE(peer.CancelAllPendingRequests());
    EXPECT_TRUE(a->IsCanceled() && b->IsCanceled());
    EXPECT_FALSE(peer.CancelAllPendingRequests());
}

}  // namespace
}  // namespace oudiro::servertest

namespace oudiro::servertest {
namespace {

TEST(ServerUtilitiesTest, ValuesGoRoundAveragesForgetOldValuesAndJoinCodesAreUnique) {
    ShortGenerator ports(10, 12);
    EXPECT_EQ(ports.AllocatePort(), 10);
    EXPECT_EQ(ports.AllocatePort(), 11);
    EXPECT_EQ(ports.AllocatePort(), 12);
    EXPECT_EQ(ports.AllocatePort(), -1);
    ports.DeallocatePort(11);
    EXPECT_EQ(ports.AllocatePort(), 11);

    HeadlessSession session(1.0);
    AverageCounter average(5);
    EXPECT_EQ(average.Value(), 0.0f);
    average.AddValue(10);
    session.engine.StepFrames(3);
    average.AddValue(4);
    session.engine.StepFrames(3);
    EXPECT_EQ(average.Value(), 4.0f);

    JoinCodeGenerator codes;
    std::string a = codes.GenerateNew();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(codes.GenerateNew(), a);
    EXPECT_TRUE(codes.IsValid(a));
    EXPECT_FALSE(codes.EnsureExists("fixed"));
    EXPECT_TRUE(codes.EnsureExists("fixed"));
    codes.DeleteJoinCode(a);
    EXPECT_FALSE(codes.IsValid(a));
}

}  // namespace
}  // namespace oudiro::servertest
