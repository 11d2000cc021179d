#pragma once
// A flat bounding-volume tree over the static colliders, for ray and box queries. Nodes sit
// in one array in depth-first order (a node's first child follows it), so a query walks
// memory forwards; a ray visits the nearer child first and skips any box that starts beyond
// the nearest hit so far. Static colliders change rarely (a scene load, a door moved by a
// script): the tree is rebuilt whole on the first query after a change.
//
// The tree only picks candidates; every candidate is tested exactly by the caller, so the
// answers are those of a test of every collider.

#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class btCollisionObject;

namespace bv::physics {

class StaticTree {
 public:
  struct Item {
    float lo[3], hi[3];
    const btCollisionObject* object;
  };

  void build(std::vector<Item> items);
  bool empty() const { return nodes_.empty(); }

  // Visits the items whose boxes the ray from `from` along unit `dir` enters within
  // reach(), nearer boxes first; reach() may shrink as hits are found.
  template <class Visit, class Reach>
  void ray(const btVector3& from, const btVector3& dir, float length, Visit&& visit, Reach&& reach) const;
  // Visits the items whose boxes overlap [lo, hi].
  template <class Visit>
  void box(const btVector3& lo, const btVector3& hi, Visit&& visit) const;

 private:
  struct Node {
    float lo[3], hi[3];
    std::int32_t first;  // leaf: first item; inner: index of the second child
    std::int32_t count;  // items in a leaf; 0 for an inner node
  };
  int buildRange(int begin, int end);
  static bool slab(const float lo[3], const float hi[3], const float origin[3], const float inverse[3],
                   float limit, float& enter);

  std::vector<Node> nodes_;
  std::vector<Item> items_;
};

inline bool StaticTree::slab(const float lo[3], const float hi[3], const float origin[3],
                             const float inverse[3], float limit, float& enter) {
  float t0 = 0.0f, t1 = limit;
  for (int a = 0; a < 3; ++a) {
    float near = (lo[a] - origin[a]) * inverse[a];
    float far = (hi[a] - origin[a]) * inverse[a];
    if (near > far) std::swap(near, far);
    t0 = near > t0 ? near : t0;
    t1 = far < t1 ? far : t1;
    if (t0 > t1) return false;
  }
  enter = t0;
  return true;
}

template <class Visit, class Reach>
void StaticTree::ray(const btVector3& from, const btVector3& dir, float length, Visit&& visit,
                     Reach&& reach) const {
  if (nodes_.empty()) return;
  const float origin[3] = {from.x(), from.y(), from.z()};
  // The segment's own box rejects most boxes of a short ray (a ground probe, a look-ahead)
  // before the slab test.
  float segLo[3], segHi[3];
  for (int a = 0; a < 3; ++a) {
    const float end = origin[a] + dir[a] * length;
    segLo[a] = std::min(origin[a], end) - 1e-4f;
    segHi[a] = std::max(origin[a], end) + 1e-4f;
  }
  const bool shortRay = length <= 4.0f;
  auto inSegmentBox = [&](const float lo[3], const float hi[3]) {
    return !shortRay || !(lo[0] > segHi[0] || lo[1] > segHi[1] || lo[2] > segHi[2] || hi[0] < segLo[0] ||
             hi[1] < segLo[1] || hi[2] < segLo[2]);
  };
  float inverse[3];
  for (int a = 0; a < 3; ++a) inverse[a] = dir[a] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[a];
  // A little slack on the pruning: the box test rounds differently from the exact shape
  // tests, and a hit level with the nearest so far must still be tested (ties go by serial).
  auto limit = [&reach] {
    float r = reach();
    return r + 1e-4f * (1.0f + r);
  };
  struct Pending {
    std::int32_t node;
    float enter;
  };
  Pending stack[64];
  int top = 0;
  float enter = 0.0f;
  if (!slab(nodes_[0].lo, nodes_[0].hi, origin, inverse, limit(), enter)) return;
  stack[top++] = {0, enter};
  while (top > 0) {
    const Pending p = stack[--top];
    if (p.enter > limit()) continue;
    const Node& n = nodes_[static_cast<std::size_t>(p.node)];
    if (n.count > 0) {
      for (std::int32_t i = n.first; i < n.first + n.count; ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        float t = 0.0f;
        if (inSegmentBox(item.lo, item.hi) && slab(item.lo, item.hi, origin, inverse, limit(), t)) visit(item);
      }
      continue;
    }
    const std::int32_t a = p.node + 1, b = n.first;
    float ta = 0.0f, tb = 0.0f;
    const float l = limit();
    const Node& na = nodes_[static_cast<std::size_t>(a)];
    const Node& nb = nodes_[static_cast<std::size_t>(b)];
    bool hitA = inSegmentBox(na.lo, na.hi) && slab(na.lo, na.hi, origin, inverse, l, ta);
    bool hitB = inSegmentBox(nb.lo, nb.hi) && slab(nb.lo, nb.hi, origin, inverse, l, tb);
    // The farther child goes on the stack first, so the nearer is walked first.
    if (hitA && hitB) {
      if (ta <= tb) {
        stack[top++] = {b, tb};
        stack[top++] = {a, ta};
      } else {
        stack[top++] = {a, ta};
        stack[top++] = {b, tb};
      }
    } else if (hitA) {
      stack[top++] = {a, ta};
    } else if (hitB) {
      stack[top++] = {b, tb};
    }
  }
}

template <class Visit>
void StaticTree::box(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
  if (nodes_.empty()) return;
  auto overlaps = [&](const float l[3], const float h[3]) {
    return !(l[0] > hi.x() || l[1] > hi.y() || l[2] > hi.z() || h[0] < lo.x() || h[1] < lo.y() ||
             h[2] < lo.z());
  };
  std::int32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!overlaps(n.lo, n.hi)) continue;
    if (n.count > 0) {
      for (std::int32_t i = n.first; i < n.first + n.count; ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        if (overlaps(item.lo, item.hi)) visit(item);
      }
      continue;
    }
    stack[top++] = n.first;
    stack[top++] = static_cast<std::int32_t>(&n - nodes_.data()) + 1;
  }
}

}  // namespace bv::physics
