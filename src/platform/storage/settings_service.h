#pragma once

// The runtime's settings store: `runtime.service<storage::Settings>()`.
//
// Contract:
// - Main thread only.
// - Starts as a fresh in-memory store (what tests want); the player calls openFile() or
//   openDefaultFile() once, before anything reads or writes. Opening replaces the store:
//   keys held in memory until then are dropped (with a warning when there were any).
// - Writes are visible at once; at the end of every frame they are handed to the store's
//   writer thread, which commits them (a kill loses only frames it has not committed yet),
//   and they are saved (every frame committed, then a sync to disk; the main thread waits)
//   when the application pauses and when it quits.
// - Open and commit problems are written to the runtime log as errors; nothing throws.
//
// File locations are a service too: `runtime.service<storage::FileLocations>()` gives the
// persistent data directory, the application data directory and the platform name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/subsystem.h"
#include "platform/storage/settings_store.h"

namespace bv {
class Runtime;
}

namespace bv::storage {

class Settings : public Subsystem {
public:
    explicit Settings(Runtime& runtime);

    // True when the store is now backed by the file; false when it fell back to memory.
    bool openFile(const std::filesystem::path& path);
    // <persistent data directory>/settings.db, from the FileLocations service.
    bool openDefaultFile();

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const {
        return store_.getInt(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const {
        return store_.getString(key, defaultValue);
    }
    bool hasKey(std::string_view key) const { return store_.hasKey(key); }
    void setInt(std::string_view key, std::int32_t value) { store_.setInt(key, value); }
    void setString(std::string_view key, std::string_view value) { store_.setString(key, value); }
    void deleteKey(std::string_view key) { store_.deleteKey(key); }
    void deleteAll() { store_.deleteAll(); }
    bool save() { return afterSave(store_.save()); }

    SettingsStore& store() { return store_; }
    const SettingsStore& store() const { return store_; }

    // After the other subsystems, so a frame's last writes make it into its commit.
    int order() const override { return 1000; }
    void endOfFrame() override {
        const bool pending = store_.hasPendingChanges() && !store_.hasBackgroundWriter();
        if (store_.commitFrame() && pending) afterWrite();
    }
    void applicationPause(bool paused) override {
        // The game may not come back from a pause, but the frame need not wait for the disk.
        if (paused) afterSave(store_.saveInBackground());
    }
    void applicationQuit() override { save(); }

    // Called after every frame commit made on the main thread that wrote changes (a store
    // without the writer thread, as on a web page) and after every save: where the file system
    // itself only holds the file in memory (a web page's), this makes it lasting.
    void setAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

private:
    bool afterSave(bool saved) {
        if (saved) afterWrite();
        return saved;
    }
    void afterWrite() {
        if (afterWrite_) afterWrite_();
    }

    Runtime& runtime_;
    SettingsStore store_;
    std::function<void()> afterWrite_;
};

}  // namespace bv::storage
