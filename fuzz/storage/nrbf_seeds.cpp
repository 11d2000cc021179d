// Writes seed streams for fuzz_nrbf into the directory given as the only argument.

#include "platform/storage/nrbf_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace b = bv::test::nrbf;

// The status is 2 for a wrong argument count and 0 once the loop has gone through the seeds.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_nrbf_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Kept in a variable because the Save's date member points at it through b::ref instead of
    // holding it inline as the Badge does.
    const auto stamp = b::object("Stamp", {{"year", 2020}, {"month", 5}});
    const auto item = [](bool unlocked) { return b::object("Item", {{"isUnlock", unlocked}, {"count", 3}}); };
    // The first stream is a lone Item; the second is a Save that mixes scalars, strings, nulls,
    // arrays and nested objects in one graph.
    const std::vector<std::vector<std::uint8_t>> seeds = {
        b::serialize(item(true)),
        b::serialize(b::object("Save", {{"flag", true}, {"coins", 10}, {"ratio", 0.5},
                                        {"name", b::str("seed")}, {"none", b::NullString{}},
                                        {"items", b::classArray("Item", {item(true), nullptr, nullptr, item(false)})},
                                        {"objects", b::objectArray({item(false), nullptr})},
                                        {"tags", b::stringArray({"a", std::nullopt})},
                                        {"ints", b::int32Array({1, 2, 3})},
                                        {"date", b::ref(stamp)},
                                        {"inline", b::inlineValue(b::object("Badge", {{"kind", 1}}, "Other"))}})),
    };
    // The index becomes the file name, so these two seeds end up as seed0 and seed1. The directory
    // must already exist, since std::ofstream creates none.
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Binary mode keeps a 0x0A byte in the stream from being widened to a line ending on
        // platforms that translate text.
        std::ofstream out(dir + "/seed" + std::to_string(i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    return 0;
}
