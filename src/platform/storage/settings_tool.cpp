/*
 * Turns a list of words into one operation on the settings store and an exit status. The command
 * and the word counts of get, delete and dump are checked before the store is opened, so those
 * mistakes leave the disk untouched; the words of set are parsed after opening but before anything
 * is changed. Results go to out, while usage problems and whatever the store reports go to err.
 * Both editing commands finish in the same saving step, which decides their exit status.
 */
#include "platform/storage/settings_tool.h"

#include "platform/storage/settings_store.h"

#include <charconv>
#include <cstdio>

namespace bv::storage {

namespace {

constexpr const char* kUsage =
    "usage: settings get KEY\n"
    "       settings set [--string] KEY VALUE\n"
    "       settings delete KEY\n"
    "       settings dump\n";

// Works byte by byte: bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable.
// Byte 0x01 comes out as the four characters \x01.
std::string quoteText(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': result += "\\\""; break;
            case '\\': result += "\\\\"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            case '\t': result += "\\t"; break;
            default:
                // Without the cast, a platform with signed char would see byte 0xC3 as negative,
                // hence below 0x20, and escape it.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                    result += hex;
                } else {
                    result += c;
                }
        }
    }
    return result + "\"";
}

// An unquoted key holds no '=', so in a dump line that does not start with a quote the first '='
// ends the key. The key a=b therefore prints as "a=b", quotes included.
std::string formatKey(std::string_view key) {
    bool plain = !key.empty();
    for (const char c : key) {
        if (c == '=' || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
            c == 0x7f) {
            plain = false;
        }
    }
    return plain ? std::string(key) : quoteText(key);
}

std::string formatValue(const SettingValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return quoteText(std::get<std::string>(value));
}

int usage(std::ostream& err, const std::string& problem) {
    err << "settings: " << problem << "\n" << kUsage;
    return kSettingsToolUsage;
}

int commit(SettingsStore& store, std::ostream& err) {
    if (store.save()) return kSettingsToolOk;
    err << store.lastError() << "\n";
    return kSettingsToolFailed;
}

// Options are recognised anywhere before "--", even after KEY. For example, the words set --
// --string 5 store the integer 5 under the key --string.
int runSet(const std::vector<std::string>& args, SettingsStore& store, std::ostream& err) {
    bool asString = false;
    bool optionsDone = false;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is swallowed; a later one is taken as KEY or VALUE.
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && arg == "--string") {
            asString = true;
        } else if (!optionsDone && arg.starts_with("--")) {
            return usage(err, "unknown option " + arg);
        } else {
            // A word with a single dash lands here too, so -5 works as a value without a preceding
            // "--".
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage(err, "set takes KEY and VALUE");
    if (asString) {
        store.setString(positional[0], positional[1]);
    } else {
        const auto number = parseSettingInt(positional[1]);
        if (!number) {
            return usage(err, quoteText(positional[1]) +
                                  " is not a 32-bit integer (use --string to store text)");
        }
        store.setInt(positional[0], *number);
    }
    return commit(store, err);
}

}  // namespace

std::optional<std::int32_t> parseSettingInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parse must use up the whole text: "12x" yields 12 but stops at the x, so it is refused.
    // 2147483648 fails through ec, and a leading '+' or space is not accepted by from_chars.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

int runSettingsTool(const std::vector<std::string>& args, const std::filesystem::path& storePath,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "missing command");
    const std::string& command = args[0];
    if (command == "help" || command == "--help") {
        out << kUsage;
        return kSettingsToolOk;
    }
    const bool known = command == "get" || command == "set" || command == "delete" ||
                       command == "dump";
    if (!known) return usage(err, "unknown command " + quoteText(command));
    // The count includes the command word itself. The words of set are counted in runSet, since
    // its options make the number vary.
    if ((command == "get" || command == "delete") && args.size() != 2) {
        return usage(err, command + " takes one KEY");
    }
    if (command == "dump" && args.size() != 1) return usage(err, "dump takes no arguments");

    SettingsStore store(storePath, [&err](const std::string& message) { err << message << "\n"; });
    // A store that could not be opened falls back to memory, where commits only clear the pending
    // changes. Going on would let set and delete report success with nothing saved.
    if (!store.isPersistent()) return kSettingsToolFailed;

    if (command == "get") {
        // value() returns either type, whereas getInt or getString would give the default for a
        // key of the other type.
        const auto value = store.value(args[1]);
        if (!value) {
            err << "settings: no key " << formatKey(args[1]) << "\n";
            return kSettingsToolFailed;
        }
        out << formatValue(*value) << "\n";
        return kSettingsToolOk;
    }
    if (command == "dump") {
        for (const SettingEntry& entry : store.entries()) {
            out << formatKey(entry.key) << "=" << formatValue(entry.value) << "\n";
        }
        return kSettingsToolOk;
    }
    if (command == "delete") {
        // There is no lookup first, so unlike get this branch does not itself report an absent
        // key.
        store.deleteKey(args[1]);
        return commit(store, err);
    }
    return runSet(args, store, err);
}

}  // namespace bv::storage
