// Any byte string must either read into a graph or give an "nrbf: " error: no crash, no
// sanitizer report, no runaway memory. Reading back the graph exercises the accessors.

#include "platform/storage/nrbf_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace nrbf = bv::storage::nrbf;
    const nrbf::ReadResult result = nrbf::read(std::span(data, size));
    if (!result) {
        if (result.error.rfind("nrbf: ", 0) != 0) std::abort();
        return 0;
    }
    const nrbf::Graph& graph = *result.graph;
    if (graph.root() == nullptr) std::abort();
    std::size_t seen = graph.reachableFrom(graph.rootId()).size();
    seen += graph.toText().size();
    for (const nrbf::Object& object : graph.objects()) {
        if (const auto* c = std::get_if<nrbf::ClassObject>(&object)) {
            for (std::size_t i = 0; i < c->memberCount(); ++i) {
                const nrbf::Value* value = c->member(c->memberName(i));
                if (value == nullptr) std::abort();
                seen += graph.string(*value) != nullptr;
                seen += graph.classObject(*value) != nullptr;
                seen += graph.array(*value) != nullptr;
            }
        }
    }
    return seen == 0 ? 1 : 0;
}
