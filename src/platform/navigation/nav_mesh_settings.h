#pragma once
// Bake settings. The defaults suit human-scale agents (0.5 m radius, 2 m tall) on city scenes:
// a 0.25 m voxel keeps 1 m gaps between obstacles passable after the 0.5 m erosion.

namespace bv::navigation {

struct NavMeshBuildSettings {
  float cellSize = 0.25f;       // horizontal voxel size, metres
  float cellHeight = 0.2f;      // vertical voxel size, metres
  float agentRadius = 0.5f;     // walkable area is shrunk by this much away from walls
  float agentHeight = 2.0f;     // minimum clearance under ceilings
  float agentMaxClimb = 0.4f;   // highest step walked over
  float agentMaxSlope = 45.0f;  // degrees; steeper surfaces are not walkable
  // Tile side in cells; 0 bakes the whole scene as one tile. Tiles keep each polygon mesh
  // under Detour's 65,535-vertex limit and bound the bake memory, so large scenes need them.
  int tileSize = 128;
  float minRegionSize = 8.0f;         // cells; smaller isolated walkable islands are dropped
  float mergeRegionSize = 20.0f;      // cells; smaller regions merge into neighbours
  float maxEdgeLength = 12.0f;        // metres; long border edges are split
  float maxEdgeError = 1.3f;          // cells; how far simplified borders may stray
  float detailSampleDistance = 6.0f;  // in cell sizes; below 0.9 no height detail is sampled
  float detailSampleMaxError = 1.0f;  // in cell heights
  // Tiles are baked on this many threads; 0 picks the core count, at most 8.
  int threads = 0;

  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace bv::navigation
