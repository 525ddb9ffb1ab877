/*
 * Fills a SQLite file from a dump of an older schema, opens it twice through the whole backend and
 * then once more through BackendStore alone. The two backend runs share the one file, so the
 * second meets what the first left behind. The last part asks SQLite's own tables whether ids,
 * rows and references came through.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BackendTestClient.h"
#include "localbackend/BackendStore.h"

namespace oudiro::localbackend::test {
namespace {

// A file that cannot be opened gives an empty string, which the test checks for before it uses the
// dump.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A database file made from an SQL dump of an older schema version.
bool MakeDatabase(const std::string& file, const std::string& dump) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
    const bool ok = sqlite3_exec(db, dump.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST(LocalBackendSchema, AnOlderDatabaseOpensWithEveryRowAndNeverGivesAnIdNamedAnywhere) {
    // The process id keeps test processes that run side by side out of each other's folder.
    auto folder =
        std::filesystem::temp_directory_path() / ("oudiro-schema-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "backend.sqlite").string();
    const std::string dump = ReadText(std::string(OUDIRO_TEST_DIR) + "/BackendSchemaVersion3.sql");
    ASSERT_FALSE(dump.empty());
    ASSERT_TRUE(MakeDatabase(file, dump));
    int64_t newcomer = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TestBackend b(file);
        ASSERT_TRUE(b.started) << b.error;
        // The rebuilt accounts table kept its rows, and the rows that refer to it theirs.
        EXPECT_EQ(b.Coins(1), 777);
        EXPECT_EQ(b.Profile(2, AdminToken)["balance"]["coins"], 5);
        // The player is added in the first run only, so the second run opens a file that already
        // holds a row made after the upgrade.
        if (run == 0) {
            // Ids up to 12 are still named by rows of deleted accounts.
            ASSERT_FALSE(b.NewPlayer("newcomer", &newcomer).empty());
            EXPECT_EQ(newcomer, 13);
        }
    }
    BackendStore store;
    ASSERT_TRUE(store.Open(file, nullptr));
    EXPECT_EQ(store.QueryOne("SELECT version FROM schema_version")->Int("version"), 5);
    for (const char* table : {"users", "clubhalls"}) {
        auto sql = store.QueryOne("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                                  {std::string(table)});
        ASSERT_TRUE(sql.has_value()) << table;
        EXPECT_NE(sql->Text("sql").find("AUTOINCREMENT"), std::string::npos) << table;
    }
    // SQLite keeps the highest id an AUTOINCREMENT table has given here, so with 5 the next
    // clubhall cannot get an id below 6.
    EXPECT_EQ(store.QueryOne("SELECT seq FROM sqlite_sequence WHERE name = 'clubhalls'")->Int("seq"), 5);
    EXPECT_EQ(store.QueryOne("SELECT COUNT(*) AS n FROM friends")->Int("n"), 1);
    EXPECT_EQ(store.QueryOne("SELECT COUNT(*) AS n FROM memberships WHERE clubhall_id = 3 AND user_id = 1")
                  ->Int("n"),
              1);
    EXPECT_TRUE(store.Query("PRAGMA foreign_key_check").empty());
    store.Close();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro::localbackend::test
