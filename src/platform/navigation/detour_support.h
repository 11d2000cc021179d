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

// The walkable polygon nearest `center` within the box of `halfExtents` and the nearest point
// on it (Detour coordinates), as dtNavMeshQuery::findNearestPoly finds them; 0 when there is
// none. A point on or near the mesh is answered from a small box first, so a chased target or
// an agent's feet cost a few polygons instead of every polygon of a wide search box.
dtPolyRef findNearestPoly(const dtNavMeshQuery& query, const float* center,
                          const float* halfExtents, float* nearest);

}  // namespace bv::navigation
