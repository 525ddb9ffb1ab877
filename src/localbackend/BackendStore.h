#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace oudiro::localbackend {

// A value bound to or read from a statement: null, integer, real or text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// One row of a query, columns by index and by name.
class SqlRow {
public:
    std::vector<std::string> names;
    std::vector<SqlValue> values;

    bool IsNull(std::string_view name) const;
    int64_t Int(std::string_view name, int64_t fallback = 0) const;
    std::string Text(std::string_view name) const;

private:
    const SqlValue* Find(std::string_view name) const;
};

// One connection to the service's SQLite database. Every statement takes its values as bound
// parameters; no outside text is ever spliced into SQL. Not thread-safe: one thread uses a
// connection at a time (the service keeps one writer behind a lock and read-only ones per worker).
class BackendStore {
public:
    BackendStore() = default;
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // A database file is created owner-only (0600; its WAL and shared-memory files follow its mode)
    // and an existing one is closed to other users. A read-only connection refuses every write and
    // remembers that it did (RefusedWrite), so the caller can serve the request on the writer.
    bool Open(const std::string& path, std::string* error, bool readOnly = false);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // Runs a statement; false (with the error kept in LastError) when SQLite refuses it.
    bool Exec(std::string_view sql, const std::vector<SqlValue>& params = {});
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params = {});
    std::optional<SqlRow> QueryOne(std::string_view sql, const std::vector<SqlValue>& params = {});
    // Rows changed by the last Exec.
    int Changes() const;
    int64_t LastInsertId() const;
    const std::string& LastError() const { return lastError; }
    bool RefusedWrite() const { return refusedWrite; }
    bool InTransaction() const;
    void ClearRefusedWrite() { refusedWrite = false; }

    bool Begin() {
        if (readOnly) {
            refusedWrite = true;
            return false;
        }
        beginning = true;  // SQLite counts BEGIN IMMEDIATE as a write; it is not a change to hold
        const bool begun = Exec("BEGIN IMMEDIATE");
        beginning = false;
        return begun;
    }
    bool Commit() { return Exec("COMMIT"); }
    void Rollback() { Exec("ROLLBACK"); }
    // While changes are held (a POST with a request key runs), the first statement that writes
    // opens one transaction for everything the request changes, and a StoreTransaction inside it
    // is a savepoint: the request's owner commits the changes together with the stored answer.
    void HoldChanges(bool hold) { holding = hold; }
    bool HoldingChanges() const { return holding; }

private:
    sqlite3_stmt* Prepare(std::string_view sql, const std::vector<SqlValue>& params);

    void NoteFailure(int rc);

    sqlite3* db = nullptr;
    std::string lastError;
    bool holding = false;
    bool beginning = false;
    bool readOnly = false;
    bool refusedWrite = false;
};

// Commits on Commit(); rolls back when left without it, so an early error return changes nothing.
// Inside an open transaction (or while changes are held) it is a savepoint of that transaction.
class StoreTransaction {
public:
    explicit StoreTransaction(BackendStore& store) : store(store) {
        nested = store.InTransaction() || store.HoldingChanges();
        if (nested) {
            active = (store.InTransaction() || store.Begin()) && store.Exec("SAVEPOINT store_transaction");
        } else {
            active = store.Begin();
        }
    }
    ~StoreTransaction() {
        if (!active) return;
        if (nested) {
            store.Exec("ROLLBACK TO store_transaction");
            store.Exec("RELEASE store_transaction");
        } else {
            store.Rollback();
        }
    }
    bool Commit() {
        if (!active) return false;
        active = false;
        return nested ? store.Exec("RELEASE store_transaction") : store.Commit();
    }

private:
    BackendStore& store;
    bool active = false;
    bool nested = false;
};

}  // namespace oudiro::localbackend
