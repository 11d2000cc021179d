/*
 * Builds the flat bounding-volume tree that the ray and box queries walk. One recursion works over
 * index ranges of the item array: each call bounds its range, then either makes it a leaf or
 * reorders it and splits it in two. Leaves refer to items by position, so items and nodes are
 * valid only together and are replaced together.
 */
#include "platform/physics/static_tree.h"

#include <algorithm>

namespace bv::physics {

namespace {
constexpr int kLeafItems = 4;
}

void StaticTree::build(std::vector<Item> items) {
  items_ = std::move(items);
  nodes_.clear();
  if (items_.empty()) return;
  nodes_.reserve(items_.size() / 2 * 2 + 1);
  buildRange(0, static_cast<int>(items_.size()));
}

// Splits at the median of the longest axis of the items' centres: balanced, so the depth
// stays about log2 of the count and the query stacks never overflow.
int StaticTree::buildRange(int begin, int end) {
  const int index = static_cast<int>(nodes_.size());
  // Claims the slot before the children are built, so the first child lands at index + 1, where
  // the queries look for it.
  nodes_.push_back({});
  Node node{};
  for (int a = 0; a < 3; ++a) {
    node.lo[a] = BT_LARGE_FLOAT;
    node.hi[a] = -BT_LARGE_FLOAT;
  }
  float centreLo[3] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  float centreHi[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  for (int i = begin; i < end; ++i) {
    const Item& item = items_[static_cast<std::size_t>(i)];
    for (int a = 0; a < 3; ++a) {
      node.lo[a] = std::min(node.lo[a], item.lo[a]);
      node.hi[a] = std::max(node.hi[a], item.hi[a]);
      const float c = 0.5f * (item.lo[a] + item.hi[a]);
      centreLo[a] = std::min(centreLo[a], c);
      centreHi[a] = std::max(centreHi[a], c);
    }
  }
  if (end - begin <= kLeafItems) {
    node.first = begin;
    node.count = end - begin;
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (centreHi[a] - centreLo[a] > centreHi[axis] - centreLo[axis]) axis = a;
  }
  // Splitting by count leaves neither half empty even when all centres coincide: 5 items give 2
  // and 3.
  const int middle = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [axis](const Item& x, const Item& y) {
                     return x.lo[axis] + x.hi[axis] < y.lo[axis] + y.hi[axis];
                   });
  buildRange(begin, middle);
  node.first = buildRange(middle, end);
  node.count = 0;
  nodes_[static_cast<std::size_t>(index)] = node;
  return index;
}

}  // namespace bv::physics
