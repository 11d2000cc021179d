#include "platform/storage/settings_store.h"

#include "platform/core/data_file.h"
#include "platform/storage/sqlite_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <ctime>
#include <limits>
#include <unistd.h>
#include <system_error>
#include <utility>

namespace bv::storage {

namespace {

// Long enough to ride out a settings command run against the file; short enough that a frame
// commit never stalls visibly. A busy commit is simply retried next frame.
constexpr int kBusyTimeoutMs = 250;

// The conflict clause relies on key being the primary key, which checkSchema enforces.
const char* const kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Deleting a key that has no row still finishes with SQLITE_DONE, so deletes of unknown keys do
// not fail a commit.
const char* const kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Why an open step failed; the steps return std::nullopt for success. open() renames the file only
// when busy is false, so a wrong flag here would move a healthy database that another process is
// using.
struct OpenFailure {
    std::string message;
    bool busy = false;  // the file is held by someone else, not damaged
};

// Looks at the link itself rather than its target, so a dangling symlink counts as existing. The
// error_code overload keeps file system errors from throwing.
bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Moves the store file and its WAL companions to "<name>.corrupt-<stamp>[-n]", keeping the
// companions' suffixes so the set can still be opened together for a post-mortem.
std::filesystem::path setAside(const std::filesystem::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + bv::utcStamp();
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-shm"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = "could not move it aside: " + ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = path.string() + suffix;
        if (pathExists(companion)) std::filesystem::rename(companion, target + suffix, ec);
    }
    return target;
}

}  // namespace

// The connection is declared first and so destroyed last, after the statements prepared on it.
struct SqliteDatabase {
    SqliteConnection connection;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement clear;
};

namespace {

// Must be called before anything else runs on the connection, because the code and message
// describe its latest error.
std::optional<OpenFailure> failure(const SqliteConnection& connection, std::string what) {
    const int code = connection.errorCode();
    return OpenFailure{what + ": " + connection.errorMessage(), isSqliteBusy(code)};
}

std::optional<OpenFailure> checkIntegrity(SqliteConnection& connection) {
    // The full check: the quick one does not compare the key index with the rows, and a
    // damaged index sends an upsert of one key into another key's row.
    SqliteStatement check = connection.prepare("PRAGMA integrity_check(1)");
    if (!check) return failure(connection, "integrity check failed");
    const int rc = check.step();
    if (rc != SQLITE_ROW) return failure(connection, "integrity check failed");
    const std::string verdict = check.columnText(0);
    if (verdict != "ok") return OpenFailure{"integrity check failed: " + verdict};
    return std::nullopt;
}

// The file must be an empty database (then the table is created) or hold our prefs table.
std::optional<OpenFailure> checkSchema(SqliteConnection& connection, bool readOnly) {
    // A trigger could rewrite or delete rows behind our back; a view is not our table.
    SqliteStatement extras = connection.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')");
    if (!extras || extras.step() != SQLITE_ROW) return failure(connection, "schema check failed");
    if (extras.columnInt(0) != 0) {
        return OpenFailure{"schema check failed: the database holds triggers or views"};
    }
    SqliteStatement columns = connection.prepare("PRAGMA table_info(prefs)");
    if (!columns) return failure(connection, "schema check failed");
    int count = 0;
    bool keyOk = false;
    bool valueOk = false;
    int rc;
    while ((rc = columns.step()) == SQLITE_ROW) {
        ++count;
        const std::string name = columns.columnText(1);
        const std::string type = columns.columnText(2);
        const bool notNull = columns.columnInt(3) != 0;
        const bool primaryKey = columns.columnInt(5) != 0;
        if (name == "key") keyOk = type == "TEXT" && primaryKey;
        if (name == "value") valueOk = notNull;
    }
    if (rc != SQLITE_DONE) return failure(connection, "schema check failed");
    if (count > 0) {
        if (count != 2 || !keyOk || !valueOk) {
            return OpenFailure{"schema check failed: table prefs has an unexpected layout"};
        }
        // A CHECK, a foreign key or a unique index would make commits fail for ever while
        // the columns look right: the table must be exactly the one the store creates.
        SqliteStatement sql = connection.prepare(
            "SELECT (SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'), "
            "(SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL)");
        if (!sql || sql.step() != SQLITE_ROW) return failure(connection, "schema check failed");
        std::string compact;
        for (const unsigned char c : sql.columnText(0)) {
            if (!std::isspace(c)) compact += static_cast<char>(std::tolower(c));
        }
        if (compact != "createtableprefs(keytextprimarykeynotnull,valuenotnull)" || sql.columnInt(1) != 0) {
            return OpenFailure{"schema check failed: table prefs has constraints or indexes the store does not make"};
        }
        return std::nullopt;
    }

    SqliteStatement tables = connection.prepare(
        "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    if (!tables || tables.step() != SQLITE_ROW) return failure(connection, "schema check failed");
    if (tables.columnInt(0) != 0) {
        return OpenFailure{"schema check failed: the database holds other data and no prefs table"};
    }
    if (readOnly) return OpenFailure{"the read-only database has no prefs table"};
    if (connection.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") !=
        SQLITE_OK) {
        return failure(connection, "cannot create table prefs");
    }
    return std::nullopt;
}

// Must run after checkSchema, since preparing the statements on prefs fails while the table does
// not exist.
std::optional<OpenFailure> prepareStatements(SqliteDatabase& db) {
    SqliteConnection& c = db.connection;
    db.begin = c.prepare("BEGIN IMMEDIATE");
    db.commit = c.prepare("COMMIT");
    db.rollback = c.prepare("ROLLBACK");
    db.upsert = c.prepare(kUpsertSql);
    db.remove = c.prepare(kDeleteSql);
    db.clear = c.prepare("DELETE FROM prefs");
    if (!db.begin || !db.commit || !db.rollback || !db.upsert || !db.remove || !db.clear) {
        return failure(c, "cannot prepare statements");
    }
    return std::nullopt;
}

std::optional<OpenFailure> openDatabase(SqliteDatabase& db, const std::filesystem::path& path,
                                        bool readOnly = false, bool immutable = false) {
    SqliteConnection& c = db.connection;
    if (c.open(path, kBusyTimeoutMs, readOnly, immutable) != SQLITE_OK) return failure(c, "cannot open");
    if (auto bad = checkIntegrity(c)) return bad;
    if (readOnly) {
        if (auto bad = checkSchema(c, true)) return bad;
        return prepareStatements(db);
    }
    // WAL: a commit appends to the log, so a kill mid-write leaves the previous state intact.
    // synchronous=NORMAL: commits survive any process crash; only a power cut can drop the
    // frames since the last checkpoint, which save() forces.
    if (c.exec("PRAGMA journal_mode=WAL") != SQLITE_OK) return failure(c, "cannot enable WAL");
    if (c.exec("PRAGMA synchronous=NORMAL") != SQLITE_OK) return failure(c, "cannot set sync");
    if (auto bad = checkSchema(c, false)) return bad;
    return prepareStatements(db);
}

// A store file we may read but not change: the file or its directory is not writable. Only a
// regular file counts: a link (dangling or not) is set aside by open(), never read through.
bool readOnlyLocation(const std::filesystem::path& path) {
    if (!pathExists(path) || !bv::plantedEntryKind(path).empty()) return false;
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    return ::access(path.c_str(), W_OK) != 0 || ::access(dir.c_str(), W_OK) != 0;
}

// Statements are released before the connection, because SQLite does not fully close a connection
// that still has prepared statements. Afterwards db can be passed to openDatabase again.
void closeDatabase(SqliteDatabase& db) {
    for (SqliteStatement* stmt :
         {&db.begin, &db.commit, &db.rollback, &db.upsert, &db.remove, &db.clear}) {
        *stmt = SqliteStatement{};
    }
    db.connection.close();
}

}  // namespace

// Does not report failure to the caller directly: if the file cannot be used, db_ stays null and
// the object works as an in-memory store.
SettingsStore::SettingsStore(const std::filesystem::path& path, ErrorSink onError, Access access)
    : path_(path), onError_(std::move(onError)) {
    readOnly_ = access == Access::ReadOnly || readOnlyLocation(path_);
    if (readOnly_) {
        openReadOnly();
    } else {
        open();
    }
}

void SettingsStore::openReadOnly() {
    auto db = std::make_unique<SqliteDatabase>();
    auto bad = openDatabase(*db, path_, true);
    if (bad) {
        // A WAL store in a folder we cannot write has no way to make its index file: read the
        // main file as it stands (what the last save checkpointed into it).
        closeDatabase(*db);
        db = std::make_unique<SqliteDatabase>();
        if (!openDatabase(*db, path_, true, true)) bad.reset();
    }
    if (bad) {
        lastOpenError_ = "settings store: " + path_.string() + " is read-only and cannot be read (" +
                         bad->message + "); changes this run are kept in memory only";
        report(lastOpenError_);
        return;
    }
    lastOpenError_ = "settings store: " + path_.string() + " is read-only: reading it, changes are not saved";
    report(lastOpenError_);
    loadRows(*db);
    db_ = std::move(db);
}


// One frame's changes, copied out of the cache for the writer thread.
struct SettingsStore::Batch {
    bool clearAll = false;
    std::vector<std::pair<std::string, std::optional<SettingValue>>> changes;  // nullopt: delete
};

// The writer thread and what it shares with the main thread, all under `mutex`. It owns the
// database while it runs; the main thread touches the database only once the writer is idle
// (flush) or gone.
struct SettingsStore::Writer {
    SqliteDatabase* db = nullptr;
    std::filesystem::path path;
    ErrorSink onError;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Batch> queue;  // handed over, not yet taken
    std::vector<Batch> retry;  // taken, commit failed: first in the next transaction
    bool busy = false;
    bool stop = false;
    bool failing = false;
    bool damageFound = false;  // a commit found the file damaged
    std::string damageMessage;
    std::string lastFailure;  // the report of the last failed commit
    std::uint64_t committed = 0;  // frames committed
    std::uint64_t retried = 0;    // frames in `retry`
    bool checkpointAsked = false;  // saveInBackground: checkpoint once the queue is committed
    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !queue.empty() || checkpointAsked; });
            if (queue.empty() && stop) break;
            if (queue.empty()) {
                checkpoint(lock);
                continue;
            }
            std::vector<Batch> work = std::move(retry);
            retry.clear();
            std::uint64_t frames = retried;
            while (!queue.empty()) {
                // An empty batch only asks for a retry; it is no frame of its own.
                if (queue.front().clearAll || !queue.front().changes.empty()) {
                    ++frames;
                    work.push_back(std::move(queue.front()));
                }
                queue.pop_front();
            }
            busy = true;
            lock.unlock();
            const bool ok = commitAll(work);
            lock.lock();
            busy = false;
            if (ok) {
                committed += frames;
                retried = 0;
                failing = false;
            } else {
                retry = std::move(work);
                retried = frames;
            }
            if (ok && checkpointAsked) {
                checkpoint(lock);
                continue;
            }
            idle.notify_all();
            // A failed commit waits for the next frame's hand-over (or the stop) to retry.
            if (!ok && stop) break;
        }
    }

    // The checkpoint saveInBackground asked for, with the lock released while it runs.
    void checkpoint(std::unique_lock<std::mutex>& lock) {
        checkpointAsked = false;
        busy = true;
        lock.unlock();
        std::string failure;
        if (db->connection.exec("PRAGMA wal_checkpoint(PASSIVE)") != SQLITE_OK)
            failure = "settings store: warning: checkpoint of " + path.string() + " failed (" +
                      db->connection.errorMessage() + "); the changes are committed";
        lock.lock();
        busy = false;
        idle.notify_all();
        if (!failure.empty() && onError) onError(failure);
    }

    // The frames in one transaction, in order.
    bool commitAll(const std::vector<Batch>& work) {
        Batch merged;
        for (const Batch& b : work) {
            if (b.clearAll) {
                merged.clearAll = true;
                merged.changes.clear();
            }
            merged.changes.insert(merged.changes.end(), b.changes.begin(), b.changes.end());
        }
        std::string message;
        bool damaged = false;
        if (SettingsStore::writeBatch(*db, merged, message, damaged)) return true;
        std::lock_guard lock(mutex);
        if (damaged) {
            // The main thread replaces the file at its next commit (recoverFromDamage).
            damageFound = true;
            damageMessage = message;
            return false;
        }
        lastFailure = "settings store: commit to " + path.string() + " failed (" + message + "); retrying next frame";
        if (!failing && onError) onError(lastFailure);
        failing = true;
        return false;
    }
};

SettingsStore SettingsStore::inMemory() { return SettingsStore(); }

SettingsStore::SettingsStore(SettingsStore&& other) noexcept = default;

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this != &other) {
        if (db_ && cacheDirty()) commitFrame();
        stopWriter();
        path_ = std::move(other.path_);
        onError_ = std::move(other.onError_);
        db_ = std::move(other.db_);
        map_ = std::move(other.map_);
        dirty_ = std::move(other.dirty_);
        clearAll_ = std::exchange(other.clearAll_, false);
        commitFailing_ = other.commitFailing_;
        readOnly_ = other.readOnly_;
        lastOpenError_ = std::move(other.lastOpenError_);
        lastError_ = std::move(other.lastError_);
        setAsidePath_ = std::move(other.setAsidePath_);
        writer_ = std::move(other.writer_);
        framesHanded_ = std::exchange(other.framesHanded_, 0);
    }
    return *this;
}

SettingsStore::~SettingsStore() {
    if (db_ && cacheDirty()) commitFrame();
    stopWriter();
}

// Lets the writer commit what it holds (a failed commit is tried once more) and ends it.
void SettingsStore::stopWriter() {
    if (!writer_) return;
    {
        std::lock_guard lock(writer_->mutex);
        writer_->stop = true;
        askWriterToRetry();
    }
    writer_->wake.notify_all();
    writer_->thread.join();
    writer_.reset();
}

void SettingsStore::startBackgroundWriter() {
    if (writer_ || !db_ || readOnly_) return;
    if (cacheDirty()) commitFrame();
    writer_ = std::make_unique<Writer>();
    writer_->db = db_.get();
    writer_->path = path_;
    writer_->onError = onError_;
    Writer* w = writer_.get();
    writer_->thread = std::thread([w] { w->run(); });
}

// Asks the writer to try a failed commit again; the writer's lock is held.
void SettingsStore::askWriterToRetry() {
    if (writer_->retry.empty() || !writer_->queue.empty()) return;
    writer_->queue.emplace_back();
    writer_->wake.notify_one();
}

bool SettingsStore::flush() {
    if (!writer_) return !cacheDirty() || commitFrame();
    std::unique_lock lock(writer_->mutex);
    askWriterToRetry();
    writer_->idle.wait(lock, [this] {
        return writer_->queue.empty() && !writer_->busy && !writer_->checkpointAsked;
    });
    if (!writer_->retry.empty() && !writer_->lastFailure.empty()) lastError_ = writer_->lastFailure;
    return writer_->retry.empty();
}

bool SettingsStore::hasPendingChanges() const {
    if (cacheDirty()) return true;
    if (!writer_) return false;
    std::lock_guard lock(writer_->mutex);
    return writer_->busy || !writer_->queue.empty() || !writer_->retry.empty();
}

std::uint64_t SettingsStore::committedFrames() const {
    if (!writer_) return framesHanded_;
    std::lock_guard lock(writer_->mutex);
    return writer_->committed;
}

// The message is kept in lastError_ even when no sink is set.
void SettingsStore::report(std::string message) {
    lastError_ = std::move(message);
    if (onError_) onError_(lastError_);
}

void SettingsStore::open() {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    // A companion that is not a regular file (a link, a directory) was planted: it goes, the
    // store stays.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string notice;
        std::string moveError;
        bv::setAsidePlanted(path_.string() + suffix, notice, moveError);
        if (!notice.empty()) report("settings store: " + notice);
        if (!moveError.empty()) report("settings store: " + moveError);
    }
    auto db = std::make_unique<SqliteDatabase>();
    const std::string planted = bv::plantedEntryKind(path_);
    auto bad = planted.empty() ? openDatabase(*db, path_)
                               : std::optional<OpenFailure>(OpenFailure{"it is " + planted + ", not a store file"});
    if (bad && !bad->busy) {
        closeDatabase(*db);
        std::string moveError;
        const std::string what = "settings store: " + path_.string() + " is unusable (" +
                                 bad->message + ")";
        if (pathExists(path_)) setAsidePath_ = setAside(path_, moveError);
        if (!setAsidePath_.empty()) {
            lastOpenError_ = what + "; moved it to " + setAsidePath_.string() +
                             " and started a fresh store";
        } else {
            lastOpenError_ = what + (moveError.empty() ? "" : "; " + moveError);
        }
        bad = openDatabase(*db, path_);
        if (bad) lastOpenError_ += "; reopening failed too (" + bad->message + ")";
    } else if (bad) {
        lastOpenError_ = "settings store: " + path_.string() + " is in use (" + bad->message + ")";
    }
    if (bad) {
        lastOpenError_ += "; changes this run are kept in memory only";
        report(lastOpenError_);
        return;
    }
    if (!lastOpenError_.empty()) report(lastOpenError_);
    loadRows(*db);
    db_ = std::move(db);
}

// Fills the cache without calling markDirty, as a loaded row already matches the file. Rows read
// before an error are kept.
void SettingsStore::loadRows(SqliteDatabase& database) {
    SqliteDatabase* db = &database;
    SqliteStatement rows = db->connection.prepare("SELECT key, value FROM prefs");
    int skipped = 0;
    // If preparing failed, rc starts as an error, so the loop is skipped and the check after it
    // reports the problem.
    int rc = rows ? SQLITE_ROW : SQLITE_ERROR;
    while (rows && (rc = rows.step()) == SQLITE_ROW) {
        std::string key = rows.columnText(0);
        Slot slot;
        slot.present = true;
        if (rows.columnType(1) == SQLITE_TEXT) {
            slot.value = rows.columnText(1);
        } else if (rows.columnType(1) == SQLITE_INTEGER &&
                   rows.columnInt(1) >= std::numeric_limits<std::int32_t>::min() &&
                   rows.columnInt(1) <= std::numeric_limits<std::int32_t>::max()) {
            slot.value = static_cast<std::int32_t>(rows.columnInt(1));
        } else {
            ++skipped;  // stays in the file until overwritten, deleted or cleared
            continue;
        }
        map_.insert_or_assign(std::move(key), std::move(slot));
    }
    if (rc != SQLITE_DONE) {
        report("settings store: reading " + path_.string() + " failed (" +
               db->connection.errorMessage() + ")");
    }
    if (skipped > 0) {
        report("settings store: ignored " + std::to_string(skipped) +
               " entries whose value is neither a 32-bit integer nor text");
    }
}

// A slot with present false marks a deletion that is not committed yet, and readers must treat it
// like a missing key.
const SettingsStore::Slot* SettingsStore::findPresent(std::string_view key) const {
    const auto it = map_.find(key);
    return it != map_.end() && it->second.present ? &it->second : nullptr;
}

// Values are not converted between types: if the key holds the text "5", this returns
// defaultValue.
std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Slot* slot = findPresent(key);
    if (slot == nullptr) return defaultValue;
    const auto* number = std::get_if<std::int32_t>(&slot->value);
    return number != nullptr ? *number : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Slot* slot = findPresent(key);
    if (slot == nullptr) return std::string(defaultValue);
    const auto* text = std::get_if<std::string>(&slot->value);
    return text != nullptr ? *text : std::string(defaultValue);
}

std::optional<SettingValue> SettingsStore::value(std::string_view key) const {
    const Slot* slot = findPresent(key);
    if (slot == nullptr) return std::nullopt;
    return slot->value;
}

bool SettingsStore::hasKey(std::string_view key) const { return findPresent(key) != nullptr; }

// The flag keeps a node in dirty_ at most once. Setting a key to 1, 2 and 3 in one frame therefore
// writes one row with the value 3. The queued pointers require a map whose nodes stay put when
// others are inserted.
void SettingsStore::markDirty(Map::value_type& node) {
    if (!node.second.dirty) {
        node.second.dirty = true;
        dirty_.push_back(&node);
    }
}

SettingsStore::Map::value_type& SettingsStore::nodeFor(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end()) it = map_.emplace(std::string(key), Slot{}).first;
    return *it;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    auto& node = nodeFor(key);
    Slot& slot = node.second;
    const auto* current = std::get_if<std::int32_t>(&slot.value);
    // Rewriting the same value queues nothing. The present test matters after deleteKey, which
    // leaves 0 in the slot: a following setInt of 0 must still count as a change.
    if (slot.present && current != nullptr && *current == value) return;
    slot.value = value;
    slot.present = true;
    markDirty(node);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    auto& node = nodeFor(key);
    Slot& slot = node.second;
    const auto* current = std::get_if<std::string>(&slot.value);
    // A key that holds an integer gives a null current here, so changing its type counts as a
    // change even if the digits are the same.
    if (slot.present && current != nullptr && *current == value) return;
    slot.value = std::string(value);
    slot.present = true;
    markDirty(node);
}

void SettingsStore::deleteKey(std::string_view key) {
    // An absent key still gets a delete: the file may hold a row the cache skipped.
    auto& node = nodeFor(key);
    node.second.present = false;
    node.second.value = 0;
    markDirty(node);
}

// Both containers are emptied because dirty_ points into map_. Writes made after this call are
// queued as usual and survive, since writePending clears the table before it writes them.
void SettingsStore::deleteAll() {
    map_.clear();
    dirty_.clear();
    clearAll_ = true;
}

SettingsStore::Batch SettingsStore::takeBatch() {
    Batch batch;
    batch.clearAll = clearAll_;
    batch.changes.reserve(dirty_.size());
    for (Map::value_type* node : dirty_) {
        const auto& [key, slot] = *node;
        if (slot.present) {
            batch.changes.emplace_back(key, slot.value);
        } else {
            batch.changes.emplace_back(key, std::nullopt);
        }
    }
    return batch;
}

bool SettingsStore::writeBatch(SqliteDatabase& db, const Batch& batch, std::string& message, bool& damaged) {
    const auto run = [](SqliteStatement& statement) {
        const bool done = statement.step() == SQLITE_DONE;
        statement.reset();
        return done;
    };
    const bool begun = run(db.begin);
    bool ok = begun;
    if (ok && batch.clearAll) ok = run(db.clear);
    for (std::size_t i = 0; ok && i < batch.changes.size(); ++i) {
        const auto& [key, value] = batch.changes[i];
        if (!value) {
            db.remove.bindText(1, key);
            ok = run(db.remove);
            continue;
        }
        db.upsert.bindText(1, key);
        if (const auto* number = std::get_if<std::int32_t>(&*value)) {
            db.upsert.bindInt(2, *number);
        } else {
            db.upsert.bindText(2, std::get<std::string>(*value));
        }
        ok = run(db.upsert);
    }
    if (ok) ok = run(db.commit);
    if (ok) return true;
    message = db.connection.errorMessage();
    damaged = isSqliteDamaged(db.connection.errorCode());
    if (begun) run(db.rollback);
    return false;
}

bool SettingsStore::writePending(bool& damaged) {
    std::string message;
    if (writeBatch(*db_, takeBatch(), message, damaged)) return true;
    if (damaged) {
        lastError_ = message;  // the caller replaces the file and reports it with this cause
        return false;
    }
    if (!commitFailing_) {
        report("settings store: commit to " + path_.string() + " failed (" + message +
               "); retrying next frame");
    }
    return false;
}

// A file that passed the checks at open and that SQLite finds damaged when writing would fail
// every commit: it is set aside as at open, and every value held goes into a fresh store.
bool SettingsStore::replaceDamagedFile() {
    const std::string cause = lastError_;
    closeDatabase(*db_);
    db_.reset();
    std::string moveError;
    std::filesystem::path aside = setAside(path_, moveError);
    auto db = std::make_unique<SqliteDatabase>();
    const auto bad = aside.empty() ? std::optional<OpenFailure>(OpenFailure{moveError}) : openDatabase(*db, path_);
    if (bad) {
        report("settings store: " + path_.string() + " is damaged (" + cause + ") and could not be replaced (" +
               bad->message + "); changes this run are kept in memory only");
        return false;
    }
    db_ = std::move(db);
    setAsidePath_ = aside;
    clearAll_ = false;
    for (auto& node : map_) {
        if (node.second.present) markDirty(node);
    }
    report("settings store: " + path_.string() + " is damaged (" + cause + "); moved it to " + aside.string() +
           " and saved every value into a fresh store");
    return true;
}

// Makes the cache match the committed state: slots become clean, and deleted keys finally leave
// the map. Call it only once the changes need no further writing, as it forgets them.
void SettingsStore::finishCommit() {
    for (Map::value_type* node : dirty_) {
        node->second.dirty = false;
        // The lookup uses the key inside the node, so it has to finish before the node is erased.
        if (!node->second.present) map_.erase(map_.find(node->first));
    }
    dirty_.clear();
    clearAll_ = false;
}

// The writer found the file damaged: end it, put every value held into a fresh file (as a
// commit on this thread does) and start a writer on that.
void SettingsStore::recoverFromDamage() {
    std::uint64_t committed = 0;
    {
        std::lock_guard lock(writer_->mutex);
        if (!writer_->damageFound) return;
        lastError_ = writer_->damageMessage;
        writer_->retry.clear();  // it would only fail again; every value goes into the new file
        committed = writer_->committed + writer_->retried;
    }
    stopWriter();
    if (!replaceDamagedFile()) return;
    startBackgroundWriter();  // commits every value held before it starts
    if (writer_) writer_->committed = committed;  // the lost frames are in the fresh file now
}

bool SettingsStore::commitFrame() {
    if (writer_) recoverFromDamage();
    if (writer_ && !cacheDirty()) {
        // Nothing new: a commit that failed is still tried again this frame.
        std::lock_guard lock(writer_->mutex);
        askWriterToRetry();
        return writer_->retry.empty();
    }
    if (!cacheDirty()) return true;
    if (db_ && readOnly_) {
        if (!commitFailing_) report("settings store: " + path_.string() + " is read-only; changes are not saved");
        commitFailing_ = true;
        return false;
    }
    if (writer_) {
        // The writer takes the frame; the cache is clean at once.
        Batch batch = takeBatch();
        finishCommit();
        {
            std::lock_guard lock(writer_->mutex);
            writer_->queue.push_back(std::move(batch));
        }
        writer_->wake.notify_one();
        ++framesHanded_;
        return true;
    }
    bool damaged = false;
    if (db_ && !writePending(damaged) && !(damaged && replaceDamagedFile() && writePending(damaged))) {
        commitFailing_ = true;
        return false;
    }
    commitFailing_ = false;
    finishCommit();
    ++framesHanded_;
    return true;
}

bool SettingsStore::save() {
    if (!commitFrame()) return false;
    if (!db_) return true;
    if (writer_ && !flush()) return false;
    // In WAL mode a checkpoint syncs the log before copying it into the main file.
    // The rows are committed to the log already: a failed checkpoint only delays durability
    // against power loss, so it is a warning and save() still succeeds.
    if (db_->connection.exec("PRAGMA wal_checkpoint(PASSIVE)") != SQLITE_OK) {
        report("settings store: warning: checkpoint of " + path_.string() + " failed (" +
               db_->connection.errorMessage() + "); the changes are committed");
    }
    return true;
}

bool SettingsStore::saveInBackground() {
    if (!writer_) return save();
    // The changes themselves are committed before this returns: only the disk sync waits.
    if (!commitFrame() || !flush()) return false;
    {
        std::lock_guard lock(writer_->mutex);
        writer_->checkpointAsked = true;
    }
    writer_->wake.notify_one();
    return true;
}

// Leaves out keys whose deletion is still pending, and sorts so that the result does not depend on
// the map's order.
std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> result;
    result.reserve(map_.size());
    for (const auto& [key, slot] : map_) {
        if (slot.present) result.push_back(key);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<SettingEntry> SettingsStore::entries() const {
    std::vector<SettingEntry> result;
    result.reserve(map_.size());
    for (const auto& [key, slot] : map_) {
        if (slot.present) result.push_back({key, slot.value});
    }
    std::sort(result.begin(), result.end(),
              [](const SettingEntry& a, const SettingEntry& b) { return a.key < b.key; });
    return result;
}

}  // namespace bv::storage
