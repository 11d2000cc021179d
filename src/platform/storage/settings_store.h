#pragma once

// The persistent key-value settings store: 32-bit integers and strings under text keys.
//
// Contract:
// - Main thread only; not thread-safe.
// - Every write is visible to the next read at once (the store reads from an in-memory copy).
// - Changed keys reach the file in one transaction per commitFrame(), which the engine calls at
//   the end of every frame; save() commits and also makes the data durable against power loss.
//   Destroying the store commits what is pending.
// - A process killed at any moment loses at most the frame it was in; the file stays usable.
// - A file that cannot be opened or fails its checks (integrity, layout, no triggers or views)
//   is moved aside and a fresh store starts; the problem is reported to the error sink and
//   kept in lastOpenError(). Nothing throws.
// - A file in a place that cannot be written is opened read-only and says so (isReadOnly()).
// - save(): a checkpoint that fails after a successful commit is reported as a warning.
// - Reading a key as the other type (getInt on a string, getString on an integer) yields the
//   caller's default, the same as an absent key.
// - With the background writer (startBackgroundWriter()), commitFrame() hands the frame's
//   changes to a writer thread and returns at once; the writer commits them in order, one
//   transaction per wake-up, and retries a failed commit with the next. A change is
//   acknowledged once committedFrames() counts its frame: acknowledged changes survive a
//   kill, and a kill loses only the frames not yet acknowledged. flush() waits for every
//   frame handed over; save() flushes first, so what save() acknowledges is durable as before.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace bv::storage {

struct SqliteDatabase;

using SettingValue = std::variant<std::int32_t, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;
    bool operator==(const SettingEntry&) const = default;
};

class SettingsStore {
public:
    using ErrorSink = std::function<void(const std::string& message)>;

    // ReadOnly opens an existing file for reading only (the settings tool's get and dump);
    // Auto does so too when the file or its directory cannot be written, and otherwise
    // opens or creates the file read-write.
    enum class Access { Auto, ReadOnly };

    // Opens or creates the store file at `path` (its directory is created if needed). A
    // symbolic link at `path` is not followed: the store is unusable and set aside.
    explicit SettingsStore(const std::filesystem::path& path, ErrorSink onError = {},
                           Access access = Access::Auto);
    // A store that keeps everything in memory; commits only clear the pending changes.
    static SettingsStore inMemory();

    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<SettingValue> value(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every key changed since the last commit (upserts and deletes) in one transaction.
    // On failure the changes stay pending and the next commit retries them.
    bool commitFrame();
    // commitFrame() plus a checkpoint that syncs the file to disk.
    bool save();
    // save() with its checkpoint left to the writer thread: the changes are committed to the
    // log when it returns (a kill loses nothing), but the frame does not wait for the disk sync
    // (a pause). Without the writer thread, save().
    bool saveInBackground();

    // Commits on a thread of the store's own from now on (a file-backed, writable store only).
    void startBackgroundWriter();
    bool hasBackgroundWriter() const { return writer_ != nullptr; }
    // Waits until every frame handed to the writer is committed; false when a commit failed
    // (its changes are retried with the next frame).
    bool flush();
    // Frames committed to the file so far (each commitFrame() with changes is one frame).
    std::uint64_t committedFrames() const;
    // Changes not yet in the file: in the cache, or handed to the writer and not committed.
    bool hasPendingChanges() const;

    std::vector<std::string> keys() const;       // sorted
    std::vector<SettingEntry> entries() const;   // sorted by key

    // False for inMemory() and for a store that fell back to memory after an open failure.
    bool isPersistent() const { return db_ != nullptr; }
    // Opened for reading only: reads work, commits fail with "... is read-only; changes are
    // not saved" and the changes stay in memory.
    bool isReadOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }
    // Empty when the file opened cleanly; otherwise what went wrong and what was done about it.
    const std::string& lastOpenError() const { return lastOpenError_; }
    // Where a damaged file was moved to; empty when nothing was moved.
    const std::filesystem::path& setAsidePath() const { return setAsidePath_; }
    // The most recent problem reported (open, load or commit).
    const std::string& lastError() const { return lastError_; }

private:
    struct Slot {
        SettingValue value;
        bool present = false;  // false: a delete waiting for the next commit
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    SettingsStore() = default;
    void open();
    void openReadOnly();
    void loadRows(SqliteDatabase& db);
    void report(std::string message);
    const Slot* findPresent(std::string_view key) const;
    Map::value_type& nodeFor(std::string_view key);
    void markDirty(Map::value_type& node);
    // False when the commit failed; `damaged` when SQLite found the file itself damaged.
    bool writePending(bool& damaged);
    bool replaceDamagedFile();
    void finishCommit();
    struct Batch;
    struct Writer;
    Batch takeBatch();
    void stopWriter();
    void askWriterToRetry();
    static bool writeBatch(SqliteDatabase& db, const Batch& batch, std::string& message, bool& damaged);
    void recoverFromDamage();
    bool cacheDirty() const { return clearAll_ || !dirty_.empty(); }

    std::filesystem::path path_;
    ErrorSink onError_;
    std::unique_ptr<SqliteDatabase> db_;
    bool readOnly_ = false;
    Map map_;
    // Map nodes are stable, so pending changes are tracked by node without copying keys.
    std::vector<Map::value_type*> dirty_;
    bool clearAll_ = false;
    bool commitFailing_ = false;
    std::string lastOpenError_;
    std::string lastError_;
    std::filesystem::path setAsidePath_;
    std::unique_ptr<Writer> writer_;
    std::uint64_t framesHanded_ = 0;
};

}  // namespace bv::storage
