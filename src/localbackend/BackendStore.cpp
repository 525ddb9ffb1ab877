/*
 * Wraps one SQLite connection. Exec and Query both go through Prepare, which compiles the
 * statement, opens the held transaction if one is due and binds the values; they then step the
 * statement to its end and finalize it. Failures are not thrown but recorded in lastError, and a
 * write that SQLite refuses on a read-only database also sets refusedWrite. Query returns the rows
 * it read up to the point of an error.
 */
#include "localbackend/BackendStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oudiro::localbackend {

const SqlValue* SqlRow::Find(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return &values[i];
    }
    return nullptr;
}

// A column that the row does not have counts as null, the same as a stored NULL.
bool SqlRow::IsNull(std::string_view name) const {
    const SqlValue* v = Find(name);
    return v == nullptr || std::holds_alternative<std::monostate>(*v);
}

int64_t SqlRow::Int(std::string_view name, int64_t fallback) const {
    const SqlValue* v = Find(name);
    if (v == nullptr) return fallback;
    if (auto i = std::get_if<int64_t>(v)) return *i;
    // Reals are cut toward zero, so 2.9 gives 2. Text is not parsed: it yields the fallback, as
    // NULL does.
    if (auto d = std::get_if<double>(v)) return static_cast<int64_t>(*d);
    return fallback;
}

std::string SqlRow::Text(std::string_view name) const {
    const SqlValue* v = Find(name);
    if (v == nullptr) return {};
    if (auto s = std::get_if<std::string>(v)) return *s;
    if (auto i = std::get_if<int64_t>(v)) return std::to_string(*i);
    return {};
}

BackendStore::~BackendStore() {
    Close();
}

namespace {

// Password hashes, e-mail addresses, push tokens and tickets live here: no other user may read them.
bool MakeOwnerOnly(const std::string& path, std::string* error) {
    // The file is created here, before SQLite opens it, so that it never exists with a wider mode.
    // The fchmod below covers a file that was already there, whose mode O_CREAT leaves alone.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot create " + path + " owner-only";
        return false;
    }
    ::close(fd);
    // Side files may remain from an earlier run. Often they do not exist, so the result of chmod
    // is ignored.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::chmod((path + suffix).c_str(), 0600);
    return true;
}

}  // namespace

bool BackendStore::Open(const std::string& path, std::string* error, bool readOnly) {
    Close();
    bool file = path != ":memory:" && path.rfind("file:", 0) != 0;
    if (file && !readOnly && !MakeOwnerOnly(path, error)) return false;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; the message is read from it
        // before Close releases it.
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open database";
        Close();
        return false;
    }
    this->readOnly = readOnly;
    refusedWrite = false;
    sqlite3_busy_timeout(db, 2000);
    if (readOnly) return true;
    // Foreign key enforcement is a setting of the connection, not of the file, so it has to be
    // switched on at each open.
    Exec("PRAGMA foreign_keys = ON");
    if (path != ":memory:") Exec("PRAGMA journal_mode = WAL");
    return true;
}

void BackendStore::NoteFailure(int rc) {
    lastError = sqlite3_errmsg(db);
    // Extended codes keep the primary code in their low byte: 1032 & 0xff is 8, which is
    // SQLITE_READONLY.
    if ((rc & 0xff) == SQLITE_READONLY) refusedWrite = true;
}

void BackendStore::Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

sqlite3_stmt* BackendStore::Prepare(std::string_view sql, const std::vector<SqlValue>& params) {
    if (!db) {
        lastError = "database not open";
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        lastError = sqlite3_errmsg(db);
        return nullptr;
    }
    // A non-zero autocommit means that no transaction is open yet. Begin runs its own statement
    // through Exec and so comes back here; the beginning flag stops that call from starting
    // another Begin without end.
    if (holding && !beginning && stmt && sqlite3_get_autocommit(db) && !sqlite3_stmt_readonly(stmt)) {
        if (!Begin()) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers its parameters from 1, so params[0] is bound at index 1.
        int index = static_cast<int>(i + 1);
        const SqlValue& p = params[i];
        if (auto n = std::get_if<int64_t>(&p)) {
            sqlite3_bind_int64(stmt, index, *n);
        } else if (auto d = std::get_if<double>(&p)) {
            sqlite3_bind_double(stmt, index, *d);
        } else if (auto s = std::get_if<std::string>(&p)) {
            sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, index);
        }
    }
    return stmt;
}

bool BackendStore::Exec(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (!stmt) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) NoteFailure(rc);
    sqlite3_finalize(stmt);
    return ok;
}

std::vector<SqlRow> BackendStore::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::vector<SqlRow> rows;
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (!stmt) return rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SqlRow row;
        int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            row.names.emplace_back(sqlite3_column_name(stmt, c));
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    row.values.emplace_back(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_NULL:
                    row.values.emplace_back(std::monostate{});
                    break;
                default: {
                    // Blobs arrive here as well as text. The text call comes first because it may
                    // convert the value, and sqlite3_column_bytes then gives the length of the
                    // converted form; passing that length keeps embedded zero bytes.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.values.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(stmt, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) NoteFailure(rc);
    sqlite3_finalize(stmt);
    return rows;
}

std::optional<SqlRow> BackendStore::QueryOne(std::string_view sql, const std::vector<SqlValue>& params) {
    // Reads the full result and keeps the first row; no LIMIT is added, so a broad query should
    // bring its own.
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

bool BackendStore::InTransaction() const {
    return db && sqlite3_get_autocommit(db) == 0;
}

int BackendStore::Changes() const {
    return db ? sqlite3_changes(db) : 0;
}

int64_t BackendStore::LastInsertId() const {
    return db ? sqlite3_last_insert_rowid(db) : 0;
}

}  // namespace oudiro::localbackend
