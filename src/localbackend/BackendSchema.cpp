#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

// Each step moves the schema one version up; a database keeps the version it reached.
const char* const Migrations[] = {
    R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users (
    id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE, email TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '', is_guest INTEGER NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1, is_superuser INTEGER NOT NULL DEFAULT 0,
    country TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT '');
CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT '', last_used TEXT);
CREATE TABLE profiles (
    user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    xp INTEGER NOT NULL DEFAULT 0, avatar INTEGER NOT NULL DEFAULT 0,
    coins INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0), gems INTEGER NOT NULL DEFAULT 0 CHECK (gems >= 0),
    rank_score INTEGER NOT NULL DEFAULT 0, rank_level INTEGER NOT NULL DEFAULT 1, season_id INTEGER NOT NULL DEFAULT 0,
    best_rank_score INTEGER NOT NULL DEFAULT 0, best_rank_level INTEGER NOT NULL DEFAULT 1,
    max_level INTEGER NOT NULL DEFAULT 1, wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0,
    tricks_1st INTEGER NOT NULL DEFAULT 0, tricks_2nd INTEGER NOT NULL DEFAULT 0,
    tricks_3rd INTEGER NOT NULL DEFAULT 0, tricks_4th INTEGER NOT NULL DEFAULT 0,
    team_wins INTEGER NOT NULL DEFAULT 0, team_losses INTEGER NOT NULL DEFAULT 0, elo_score INTEGER NOT NULL DEFAULT 0,
    last_watched_ad TEXT, claimed_daily_reward_on TEXT, last_played_mini_game TEXT,
    video_claimed_ms INTEGER NOT NULL DEFAULT 0, daily_claimed_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE owned (user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, product_id INTEGER NOT NULL,
    PRIMARY KEY (user_id, product_id));
CREATE TABLE catalog (kind TEXT NOT NULL, id INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY (kind, id));
CREATE TABLE devices (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    did TEXT NOT NULL, data TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
    UNIQUE (user_id, did));
CREATE TABLE blocks (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, blocked_at TEXT NOT NULL,
    UNIQUE (user_id, blocked_id));
CREATE TABLE friends (id INTEGER PRIMARY KEY, from_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    to_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, accepted INTEGER NOT NULL DEFAULT 0,
    added_at TEXT NOT NULL, UNIQUE (from_user, to_user));
CREATE TABLE inbox (id INTEGER PRIMARY KEY, to_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    from_user INTEGER, type_name TEXT NOT NULL, message_text TEXT NOT NULL DEFAULT '',
    message_text_ar TEXT NOT NULL DEFAULT '', message_json TEXT NOT NULL DEFAULT '{}',
    is_read INTEGER NOT NULL DEFAULT 0, is_action_processed INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE announcement_reads (announcement_id INTEGER NOT NULL, user_id INTEGER NOT NULL,
    PRIMARY KEY (announcement_id, user_id));
CREATE TABLE reports (id INTEGER PRIMARY KEY, reporter INTEGER NOT NULL, reported INTEGER NOT NULL,
    type_id INTEGER NOT NULL, created_at TEXT NOT NULL);
CREATE TABLE games (venue_id INTEGER NOT NULL, seed INTEGER NOT NULL, user_id INTEGER NOT NULL,
    started_at TEXT NOT NULL, ended INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (venue_id, seed, user_id));
CREATE TABLE user_missions (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    mission_id INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, rewarded INTEGER NOT NULL DEFAULT 0,
    UNIQUE (user_id, mission_id));
CREATE TABLE clubhalls (id INTEGER PRIMARY KEY, leader_id INTEGER NOT NULL, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    description TEXT NOT NULL DEFAULT '', is_private INTEGER NOT NULL DEFAULT 0,
    auto_approve INTEGER NOT NULL DEFAULT 0, total_wins INTEGER NOT NULL DEFAULT 0,
    total_losses INTEGER NOT NULL DEFAULT 0, emblem_json TEXT NOT NULL DEFAULT '{}',
    country TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0);
CREATE TABLE memberships (id INTEGER PRIMARY KEY, clubhall_id INTEGER NOT NULL REFERENCES clubhalls(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, status TEXT NOT NULL, role_id INTEGER NOT NULL,
    created_at TEXT NOT NULL, UNIQUE (clubhall_id, user_id));
CREATE TABLE clubhall_messages (id INTEGER PRIMARY KEY, clubhall_id INTEGER NOT NULL, type INTEGER NOT NULL,
    from_user INTEGER NOT NULL, to_user INTEGER NOT NULL, message_text TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL);
CREATE TABLE tickets (id INTEGER PRIMARY KEY, requester_id INTEGER NOT NULL, subject TEXT NOT NULL,
    status TEXT NOT NULL, tags TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE ticket_comments (id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL REFERENCES tickets(id) ON DELETE CASCADE,
    author_id INTEGER NOT NULL, body TEXT NOT NULL, uploads TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL);
CREATE TABLE support_users (id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE uploads (id INTEGER PRIMARY KEY, token TEXT NOT NULL, file_name TEXT NOT NULL,
    content_type TEXT NOT NULL, size INTEGER NOT NULL, created_at TEXT NOT NULL);
)sql",
    R"sql(
CREATE TABLE venue_scores (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    venue_id INTEGER NOT NULL, score INTEGER NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX venue_scores_by_venue ON venue_scores (venue_id, at_ms);
CREATE TABLE user_challenges (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    challenge_id INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL,
    UNIQUE (user_id, challenge_id));
CREATE TABLE minigame_plays (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    minigame_id INTEGER NOT NULL, seed INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0, started_at TEXT NOT NULL,
    UNIQUE (user_id, minigame_id, seed));
CREATE TABLE user_sets (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    template_id INTEGER NOT NULL, selected INTEGER NOT NULL DEFAULT 0, expiry_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE user_set_missions (id INTEGER PRIMARY KEY, user_set_id INTEGER NOT NULL REFERENCES user_sets(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, collected INTEGER NOT NULL DEFAULT 0);
)sql",
    R"sql(
CREATE TABLE season_resolutions (user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    season_id INTEGER NOT NULL, coins INTEGER NOT NULL DEFAULT 0, gems INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, season_id));
)sql",
    // Account and Clubhall ids are never given twice: rows that outlive a deleted account (support
    // tickets, read marks, messages) must not pass to a new one. The tables are rebuilt with
    // AUTOINCREMENT (foreign keys are off while the schema moves), and each count starts past every
    // id still named anywhere. POSTs' request keys are kept with their answers.
    R"sql(
CREATE TABLE users_next (
    id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT NOT NULL DEFAULT '', password_hash TEXT NOT NULL DEFAULT '', is_guest INTEGER NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1, is_superuser INTEGER NOT NULL DEFAULT 0,
    country TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT '');
INSERT INTO users_next (id, username, email, password_hash, is_guest, is_active, is_superuser, country, created_at)
    SELECT id, username, email, password_hash, is_guest, is_active, is_superuser, country, created_at FROM users;
DROP TABLE users;
ALTER TABLE users_next RENAME TO users;
CREATE TABLE clubhalls_next (id INTEGER PRIMARY KEY AUTOINCREMENT, leader_id INTEGER NOT NULL,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE, description TEXT NOT NULL DEFAULT '',
    is_private INTEGER NOT NULL DEFAULT 0, auto_approve INTEGER NOT NULL DEFAULT 0,
    total_wins INTEGER NOT NULL DEFAULT 0, total_losses INTEGER NOT NULL DEFAULT 0,
    emblem_json TEXT NOT NULL DEFAULT '{}', country TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0);
INSERT INTO clubhalls_next (id, leader_id, name, description, is_private, auto_approve, total_wins, total_losses,
    emblem_json, country, score)
    SELECT id, leader_id, name, description, is_private, auto_approve, total_wins, total_losses, emblem_json,
    country, score FROM clubhalls;
DROP TABLE clubhalls;
ALTER TABLE clubhalls_next RENAME TO clubhalls;
DELETE FROM sqlite_sequence WHERE name IN ('users', 'clubhalls');
INSERT INTO sqlite_sequence (name, seq) SELECT 'users', COALESCE(MAX(v), 0) FROM (
    SELECT MAX(id) AS v FROM users UNION ALL SELECT MAX(user_id) FROM profiles
    UNION ALL SELECT MAX(leader_id) FROM clubhalls UNION ALL SELECT MAX(user_id) FROM memberships
    UNION ALL SELECT MAX(from_user) FROM clubhall_messages UNION ALL SELECT MAX(to_user) FROM clubhall_messages
    UNION ALL SELECT MAX(to_user) FROM inbox UNION ALL SELECT MAX(from_user) FROM inbox
    UNION ALL SELECT MAX(user_id) FROM announcement_reads UNION ALL SELECT MAX(reporter) FROM reports
    UNION ALL SELECT MAX(reported) FROM reports UNION ALL SELECT MAX(user_id) FROM games
    UNION ALL SELECT MAX(CAST(substr(email, 8, instr(email, '@') - 8) AS INTEGER)) FROM support_users
        WHERE email LIKE 'player-%@players.oudiro.invalid');
INSERT INTO sqlite_sequence (name, seq) SELECT 'clubhalls', COALESCE(MAX(v), 0) FROM (
    SELECT MAX(id) AS v FROM clubhalls UNION ALL SELECT MAX(clubhall_id) FROM memberships
    UNION ALL SELECT MAX(clubhall_id) FROM clubhall_messages);
CREATE TABLE request_keys (scope TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, status INTEGER NOT NULL,
    content_type TEXT NOT NULL, answer TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE INDEX request_keys_by_age ON request_keys (created_ms);
)sql",
    // A Clubhall message's actions (a role change names the roles before and after).
    R"sql(
ALTER TABLE clubhall_messages ADD COLUMN actions_json TEXT NOT NULL DEFAULT '{}';
)sql",
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool CreateSchema(BackendStore& store, std::string* error) {
    store.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto row = store.QueryOne("SELECT version FROM schema_version");
    int64_t version = row ? row->Int("version") : 0;
    if (!row) store.Exec("INSERT INTO schema_version (version) VALUES (0)");
    const int64_t latest = static_cast<int64_t>(std::size(Migrations));
    if (version > latest) {
        if (error) *error = "database schema is newer than this program";
        return false;
    }
    // A step may rebuild a table that others refer to; with foreign keys on, dropping the old one
    // would delete the rows that refer to it. (The pragma has no effect inside a transaction.)
    if (version < latest) store.Exec("PRAGMA foreign_keys = OFF");
    struct ForeignKeysBackOn {
        BackendStore& store;
        ~ForeignKeysBackOn() { store.Exec("PRAGMA foreign_keys = ON"); }
    } backOn{store};
    for (; version < latest; ++version) {
        StoreTransaction tx(store);
        // sqlite3_prepare runs one statement at a time, so split the step at ";".
        std::string_view sql = Migrations[version];
        size_t start = 0;
        while (start < sql.size()) {
            size_t end = sql.find(';', start);
            if (end == std::string_view::npos) end = sql.size();
            std::string_view statement = sql.substr(start, end - start);
            if (statement.find_first_not_of(" \n\t") != std::string_view::npos && !store.Exec(statement)) {
                if (error) *error = "schema step failed: " + store.LastError();
                return false;
            }
            start = end + 1;
        }
        store.Exec("UPDATE schema_version SET version = ?", {version + 1});
        if (!tx.Commit()) {
            if (error) *error = "schema commit failed: " + store.LastError();
            return false;
        }
    }
    return true;
}

bool LoadFixtures(BackendStore& store, const std::string& folder, const std::string& app,
                  std::string* error) {
    namespace fs = std::filesystem;
    if (store.QueryOne("SELECT value FROM meta WHERE key = 'fixtures_loaded'")) return true;
    StoreTransaction tx(store);
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (!folder.empty()) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return fail("fixtures folder not found: " + folder);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            Json data = Json::parse(ReadFile(file), nullptr, false);
            if (data.is_discarded()) return fail("fixture is not JSON: " + file.filename().string());
            std::string kind = file.stem().string();
            if (kind == "constants" || kind == "server_constants") {
                store.Exec("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", {kind, DumpJson(data)});
                continue;
            }
            if (!data.is_array()) return fail("fixture is not an array: " + file.filename().string());
            if (kind == "users") {
                for (const auto& u : data) {
                    std::string name = u.value("username", "");
                    if (name.empty()) return fail("fixture user without username");
                    SqlValue fixedID = u.contains("id") && u["id"].is_number_integer()
                                           ? SqlValue(u["id"].get<int64_t>())
                                           : SqlValue(std::monostate{});
                    if (!store.Exec(
                            "INSERT INTO users (id, username, email, is_superuser, is_guest, country, "
                            "created_at) VALUES (?, ?, ?, ?, 0, ?, '')",
                            {fixedID, name, u.value("email", ""), int64_t(u.value("is_superuser", false)),
                             u.value("country", "")})) {
                        return fail("fixture user: " + store.LastError());
                    }
                    int64_t id = store.LastInsertId();
                    store.Exec(
                        "INSERT INTO profiles (user_id, coins, gems, xp, avatar) VALUES (?, ?, ?, ?, ?)",
                        {id, int64_t(u.value("coins", 0)), int64_t(u.value("gems", 0)),
                         int64_t(u.value("xp", 0)), int64_t(u.value("avatar", 0))});
                    if (u.value("is_superuser", false)) {
                        store.Exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('admin_user', ?)",
                                   {std::to_string(id)});
                    }
                }
                continue;
            }
            int64_t next = 1;
            for (const auto& record : data) {
                if (!record.is_object()) return fail("fixture record is not an object in " + kind);
                int64_t id = record.value("id", next);
                next = id + 1;
                if (!store.Exec("INSERT INTO catalog (kind, id, data) VALUES (?, ?, ?)",
                                {kind, id, DumpJson(record)})) {
                    return fail("fixture " + kind + ": " + store.LastError());
                }
            }
        }
    }
    (void)app;
    store.Exec("INSERT INTO meta (key, value) VALUES ('fixtures_loaded', '1')");
    if (!tx.Commit()) return fail("fixtures commit failed: " + store.LastError());
    return true;
}

}  // namespace oudiro::localbackend
