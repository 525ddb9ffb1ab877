-- A stand-in database as the schema's third version left it, with rows that outlived deleted
-- accounts (user ids up to 12) and a deleted Clubhall (id 5).
BEGIN TRANSACTION;
CREATE TABLE announcement_reads (announcement_id INTEGER NOT NULL, user_id INTEGER NOT NULL,
    PRIMARY KEY (announcement_id, user_id));
INSERT INTO "announcement_reads" VALUES(1,12);
CREATE TABLE blocks (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, blocked_at TEXT NOT NULL,
    UNIQUE (user_id, blocked_id));
CREATE TABLE catalog (kind TEXT NOT NULL, id INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY (kind, id));
CREATE TABLE clubhall_messages (id INTEGER PRIMARY KEY, clubhall_id INTEGER NOT NULL, type INTEGER NOT NULL,
    from_user INTEGER NOT NULL, to_user INTEGER NOT NULL, message_text TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL);
INSERT INTO "clubhall_messages" VALUES(1,5,5,7,7,'','2026-01-01T00:00:00.000Z');
CREATE TABLE clubhalls (id INTEGER PRIMARY KEY, leader_id INTEGER NOT NULL, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    description TEXT NOT NULL DEFAULT '', is_private INTEGER NOT NULL DEFAULT 0,
    auto_approve INTEGER NOT NULL DEFAULT 0, total_wins INTEGER NOT NULL DEFAULT 0,
    total_losses INTEGER NOT NULL DEFAULT 0, emblem_json TEXT NOT NULL DEFAULT '{}',
    country TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0);
INSERT INTO "clubhalls" VALUES(3,1,'Keepers','',0,0,0,0,'{}','',0);
CREATE TABLE devices (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    did TEXT NOT NULL, data TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
    UNIQUE (user_id, did));
CREATE TABLE friends (id INTEGER PRIMARY KEY, from_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    to_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, accepted INTEGER NOT NULL DEFAULT 0,
    added_at TEXT NOT NULL, UNIQUE (from_user, to_user));
INSERT INTO "friends" VALUES(1,1,2,1,'2026-01-01T00:00:00.000Z');
CREATE TABLE games (venue_id INTEGER NOT NULL, seed INTEGER NOT NULL, user_id INTEGER NOT NULL,
    started_at TEXT NOT NULL, ended INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (venue_id, seed, user_id));
CREATE TABLE inbox (id INTEGER PRIMARY KEY, to_user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    from_user INTEGER, type_name TEXT NOT NULL, message_text TEXT NOT NULL DEFAULT '',
    message_text_ar TEXT NOT NULL DEFAULT '', message_json TEXT NOT NULL DEFAULT '{}',
    is_read INTEGER NOT NULL DEFAULT 0, is_action_processed INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE memberships (id INTEGER PRIMARY KEY, clubhall_id INTEGER NOT NULL REFERENCES clubhalls(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, status TEXT NOT NULL, role_id INTEGER NOT NULL,
    created_at TEXT NOT NULL, UNIQUE (clubhall_id, user_id));
INSERT INTO "memberships" VALUES(1,3,1,'accepted',1,'2026-01-01T00:00:00.000Z');
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO "meta" VALUES('fixtures_loaded','1');
CREATE TABLE minigame_plays (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    minigame_id INTEGER NOT NULL, seed INTEGER NOT NULL, ended INTEGER NOT NULL DEFAULT 0, started_at TEXT NOT NULL,
    UNIQUE (user_id, minigame_id, seed));
CREATE TABLE owned (user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, product_id INTEGER NOT NULL,
    PRIMARY KEY (user_id, product_id));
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
INSERT INTO "profiles" VALUES(1,0,0,777,3,0,1,0,0,1,1,0,0,0,0,0,0,0,0,0,NULL,NULL,NULL,0,0);
INSERT INTO "profiles" VALUES(2,0,0,5,0,0,1,0,0,1,1,0,0,0,0,0,0,0,0,0,NULL,NULL,NULL,0,0);
CREATE TABLE reports (id INTEGER PRIMARY KEY, reporter INTEGER NOT NULL, reported INTEGER NOT NULL,
    type_id INTEGER NOT NULL, created_at TEXT NOT NULL);
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO "schema_version" VALUES(3);
CREATE TABLE season_resolutions (user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    season_id INTEGER NOT NULL, coins INTEGER NOT NULL DEFAULT 0, gems INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, season_id));
CREATE TABLE support_users (id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT NOT NULL UNIQUE COLLATE NOCASE);
INSERT INTO "support_users" VALUES(1,'gone','player-9@players.oudiro.invalid');
CREATE TABLE ticket_comments (id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL REFERENCES tickets(id) ON DELETE CASCADE,
    author_id INTEGER NOT NULL, body TEXT NOT NULL, uploads TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL);
CREATE TABLE tickets (id INTEGER PRIMARY KEY, requester_id INTEGER NOT NULL, subject TEXT NOT NULL,
    status TEXT NOT NULL, tags TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
INSERT INTO "tickets" VALUES(1,1,'Private','new','[]','','');
CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT '', last_used TEXT);
CREATE TABLE uploads (id INTEGER PRIMARY KEY, token TEXT NOT NULL, file_name TEXT NOT NULL,
    content_type TEXT NOT NULL, size INTEGER NOT NULL, created_at TEXT NOT NULL);
CREATE TABLE user_challenges (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    challenge_id INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL,
    UNIQUE (user_id, challenge_id));
CREATE TABLE user_missions (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    mission_id INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, rewarded INTEGER NOT NULL DEFAULT 0,
    UNIQUE (user_id, mission_id));
CREATE TABLE user_set_missions (id INTEGER PRIMARY KEY, user_set_id INTEGER NOT NULL REFERENCES user_sets(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, progress INTEGER NOT NULL DEFAULT 0, collected INTEGER NOT NULL DEFAULT 0);
CREATE TABLE user_sets (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    template_id INTEGER NOT NULL, selected INTEGER NOT NULL DEFAULT 0, expiry_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE users (
    id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE, email TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '', is_guest INTEGER NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1, is_superuser INTEGER NOT NULL DEFAULT 0,
    country TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT '');
INSERT INTO "users" VALUES(1,'keeper','keeper@example.org','',0,1,0,'','2026-01-01T00:00:00.000Z');
INSERT INTO "users" VALUES(2,'friend','friend@example.org','',0,1,0,'','2026-01-01T00:00:00.000Z');
CREATE TABLE venue_scores (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    venue_id INTEGER NOT NULL, score INTEGER NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX venue_scores_by_venue ON venue_scores (venue_id, at_ms);
COMMIT;
