#pragma once

// Reads a binary object-graph stream (the format published as MS-NRBF) into a Graph.
//
// Safety: the reader only records data. Every count and length is checked against the bytes
// that remain before anything is allocated, nesting of inline records is bounded, and the
// total number of values is capped (null runs can describe many elements in a few bytes).
// A truncated or malformed stream yields an error naming the record kind and the offset of
// the record's first byte, e.g. "nrbf: truncated ClassWithMembersAndTypes at offset 123".
// Nothing throws out of these functions.

#include "platform/storage/nrbf_graph.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace bv::storage::nrbf {

struct ReaderLimits {
    std::size_t maxDepth = 64;              // inline records inside records
    std::size_t maxValues = 1u << 20;       // members plus array elements, whole stream
    std::size_t maxFileBytes = 64u << 20;   // readFile only
};

struct ReadResult {
    std::optional<Graph> graph;
    std::string error;  // empty on success
    explicit operator bool() const { return graph.has_value(); }
};

ReadResult read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {});
ReadResult readFile(const std::filesystem::path& path, const ReaderLimits& limits = {});

}  // namespace bv::storage::nrbf
