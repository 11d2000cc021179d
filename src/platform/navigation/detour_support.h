#pragma once
// Internal to the navigation module: what the builder, the mesh queries and the agents must
// agree on when talking to Detour.

#include <DetourNavMeshQuery.h>

namespace bv::navigation {

// Every baked polygon carries this flag; queries include only flagged polygons.
inline constexpr unsigned short kWalkablePolyFlag = 0x01;

inline const dtQueryFilter& walkableFilter() {
  static const dtQueryFilter filter = [] {
    dtQueryFilter f;
    f.setIncludeFlags(kWalkablePolyFlag);
    f.setExcludeFlags(0);
    return f;
  }();
  return filter;
}

}  // namespace bv::navigation
