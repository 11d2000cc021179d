/*
 * Runs the settings command-line tool in-process on real store files and checks the exit status,
 * both output streams and the entries left behind. A table drives the ordinary commands. Each row
 * gets its own temporary directory and a store seeded with the same three entries, so rows cannot
 * see one another's writes. The seeding store is closed before the tool runs, and the path is
 * opened again afterwards to read what was kept. A second test starts from a file filled with junk
 * bytes.
 */
#include "platform/storage/settings_tool.h"

#include "platform/storage/settings_store.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace bv::storage {
namespace {

// One invocation with its expected results. The after list may be in any order because the loop
// sorts a copy by key; rows that must not write pass start here.
struct ToolCase {
    std::vector<std::string> args;
    int status;
    // The help row is the exception: there this is only a prefix of the output.
    std::string out;          // exact
    std::string errContains;  // empty: err must be empty
    std::vector<SettingEntry> after;
};

TEST(SettingsTool, Commands) {
    // Every case starts from this store.
    const std::vector<SettingEntry> start = {{"Coins", 250}, {"name", "Kit \"the\" one\n"},
                                             {"a=b", 1}};
    // Status 1 is a key that get cannot find and 2 is bad usage or a bad value, while deleting a
    // missing key still succeeds. After -- an argument is data even if it begins with dashes, so
    // --dash is stored as a value. The smallest integer is written -2147483647 - 1 because the
    // literal 2147483648 does not fit a 32-bit int.
    const std::vector<ToolCase> cases = {
        {{"get", "Coins"}, 0, "250\n", "", start},
        {{"get", "name"}, 0, "\"Kit \\\"the\\\" one\\n\"\n", "", start},
        {{"get", "missing"}, 1, "", "no key missing", start},
        {{"dump"}, 0, "Coins=250\n\"a=b\"=1\nname=\"Kit \\\"the\\\" one\\n\"\n", "", start},
        {{"set", "Coins", "-2147483648"}, 0, "", "",
         {{"Coins", -2147483647 - 1}, {"a=b", 1}, {"name", "Kit \"the\" one\n"}}},
        {{"set", "--string", "Coins", "12"}, 0, "", "",
         {{"Coins", "12"}, {"a=b", 1}, {"name", "Kit \"the\" one\n"}}},
        {{"set", "new", "--string", "--", "--dash"}, 0, "", "",
         {{"Coins", 250}, {"a=b", 1}, {"name", "Kit \"the\" one\n"}, {"new", "--dash"}}},
        {{"set", "x'); DROP TABLE prefs;--", "7"}, 0, "", "",
         {{"Coins", 250}, {"a=b", 1}, {"name", "Kit \"the\" one\n"}, {"x'); DROP TABLE prefs;--", 7}}},
        {{"delete", "Coins"}, 0, "", "", {{"a=b", 1}, {"name", "Kit \"the\" one\n"}}},
        {{"delete", "missing"}, 0, "", "", start},
        // Integers are decimal, in range, with nothing around them.
        {{"set", "Coins", "2147483648"}, 2, "", "not a 32-bit integer", start},
        {{"set", "Coins", "12abc"}, 2, "", "not a 32-bit integer", start},
        {{"set", "Coins", " 5"}, 2, "", "not a 32-bit integer", start},
        {{"set", "Coins", "+5"}, 2, "", "not a 32-bit integer", start},
        {{"set", "Coins", "0x10"}, 2, "", "not a 32-bit integer", start},
        {{"set", "Coins", ""}, 2, "", "not a 32-bit integer", start},
        // Usage errors.
        {{}, 2, "", "missing command", start},
        {{"frobnicate"}, 2, "", "unknown command", start},
        {{"get"}, 2, "", "get takes one KEY", start},
        {{"get", "a", "b"}, 2, "", "get takes one KEY", start},
        {{"set", "Coins"}, 2, "", "set takes KEY and VALUE", start},
        {{"set", "--int", "Coins", "5"}, 2, "", "unknown option --int", start},
        {{"dump", "extra"}, 2, "", "dump takes no arguments", start},
        {{"help"}, 0, "usage: settings get KEY\n", "", start},
    };
    for (const ToolCase& c : cases) {
        std::string joined;
        // Brackets keep empty arguments visible in a failure trace: set, Coins and an empty value
        // give [set][Coins][].
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        bv::test::TempDir dir;
        const auto path = dir / "settings.db";
        {
            SettingsStore store(path);
            for (const SettingEntry& e : start) {
                // Seeding by the held type matters, since the integer 12 and the string "12" are
                // different entries.
                if (const auto* n = std::get_if<std::int32_t>(&e.value)) store.setInt(e.key, *n);
                else store.setString(e.key, std::get<std::string>(e.value));
            }
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runSettingsTool(c.args, path, out, err), c.status);
        // The size test comes first because the missing-command row has no args[0] to read.
        if (c.args.size() == 1 && c.args[0] == "help") {
            EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
        } else {
            EXPECT_EQ(out.str(), c.out);
        }
        if (c.errContains.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(c.errContains), std::string::npos) << err.str();
        }
        std::vector<SettingEntry> expected = c.after;
        // Byte order puts uppercase first, so start becomes Coins, a=b, name.
        std::sort(expected.begin(), expected.end(),
                  [](const SettingEntry& a, const SettingEntry& b) { return a.key < b.key; });
        EXPECT_EQ(SettingsStore(path).entries(), expected);
    }
}

TEST(SettingsTool, ReportsADamagedStoreAndCarriesOn) {
    bv::test::TempDir dir;
    const auto path = dir / "settings.db";
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the tool opens it.
        std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    }
    std::ostringstream out;
    std::ostringstream err;
    // The damage is reported on err, yet the status stays 0 because the write itself succeeds.
    EXPECT_EQ(runSettingsTool({"set", "Coins", "9"}, path, out, err), 0);
    EXPECT_NE(err.str().find("is unusable"), std::string::npos) << err.str();
    EXPECT_EQ(SettingsStore(path).getInt("Coins"), 9);
}

}  // namespace
}  // namespace bv::storage
