#include "platform/navigation/detour_support.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>

namespace bv::navigation {

namespace {
constexpr float kNearHalfExtent = 1.0f;
}

dtPolyRef findNearestPoly(const dtNavMeshQuery& query, const float* center,
                          const float* halfExtents, float* nearest) {
  const float near[3] = {std::min(halfExtents[0], kNearHalfExtent),
                         std::min(halfExtents[1], kNearHalfExtent),
                         std::min(halfExtents[2], kNearHalfExtent)};
  if (near[0] < halfExtents[0] || near[1] < halfExtents[1] || near[2] < halfExtents[2]) {
    dtPolyRef ref = 0;
    query.findNearestPoly(center, near, &walkableFilter(), &ref, nearest);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (ref != 0 &&
        dtStatusSucceed(query.getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &poly))) {
      // Detour ranks a polygon under the point by its height above it less the climb, any
      // other by its distance. A polygon ranked before the one found is therefore closer than
      // (distance + climb) in every axis: within the small box, so the small box's answer is
      // the wide box's answer too.
      const float reach = dtVdist(center, nearest) + tile->header->walkableClimb;
      if (reach <= std::min({near[0], near[1], near[2]})) return ref;
    }
  }
  dtPolyRef ref = 0;
  query.findNearestPoly(center, halfExtents, &walkableFilter(), &ref, nearest);
  return ref;
}

}  // namespace bv::navigation
