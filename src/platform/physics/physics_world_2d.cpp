/*
 * Keeps rotated boxes on a plane in an array of slots and finds the frontmost enabled one under a
 * point. A handle pairs a slot index with the slot's generation, and find() checks both for each
 * call that takes a handle, so stale ones are ignored or read as defaults. Destroyed slots go to a
 * free list and are reused. Nothing is stepped or cached: a point query scans the slots and sees
 * the latest change.
 */
#include "platform/physics/physics_world_2d.h"

#include "platform/physics/finite_checks.h"

#include <cmath>

namespace bv::physics {

namespace {


// The layer range matters beyond tidiness: overlapPoint() shifts by the layer without checking it.
// Zero or negative sizes and scales are accepted.
bool validDesc(const Box2DDesc& d) {
  return finite(d.position) && std::isfinite(d.rotation) && std::isfinite(d.size.x) &&
         std::isfinite(d.size.y) && std::isfinite(d.offset.x) && std::isfinite(d.offset.y) &&
         std::isfinite(d.scale.x) && std::isfinite(d.scale.y) && d.layer >= 0 &&
         d.layer < kLayerCount;
}

bool contains(const Box2DDesc& d, Vector2 p) {
  // Into the collider's frame: undo translation, rotation, then scale.
  float radians = d.rotation * mathf::kDeg2Rad;
  float c = std::cos(radians);
  float s = std::sin(radians);
  float dx = p.x - d.position.x;
  float dy = p.y - d.position.y;
  // Rotates by the negative angle. For a box at the origin turned 90 degrees, c is 0 and s is 1,
  // so the point (0, 2) becomes (2, 0) and lies inside a 5 by 1 box.
  float lx = c * dx + s * dy;
  float ly = -s * dx + c * dy;
  float sx = std::fabs(d.scale.x);
  float sy = std::fabs(d.scale.y);
  float hx = std::fabs(d.size.x) * sx * 0.5f;
  float hy = std::fabs(d.size.y) * sy * 0.5f;
  // The offset keeps the sign of the scale while the half extents drop it, so a mirrored box moves
  // its centre: offset 1 with scale -2 gives -2.
  float cx = d.offset.x * d.scale.x;
  float cy = d.offset.y * d.scale.y;
  return std::fabs(lx - cx) <= hx && std::fabs(ly - cy) <= hy;
}

}  // namespace

Collider2DId PhysicsWorld2D::createBox(const Box2DDesc& desc) {
  if (!validDesc(desc)) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.desc = desc;
  slot.used = true;
  // Slots are reused, so the index says nothing about age; the serial records creation order.
  slot.serial = nextSerial_++;
  return {index, slot.generation};
}

void PhysicsWorld2D::destroy(Collider2DId id) {
  Slot* slot = find(id);
  if (!slot) return;
  slot->used = false;
  // Raising the generation makes old handles fail in find(). On overflow it skips 0, which marks
  // an invalid handle.
  slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
  free_.push_back(id.index);
}

const PhysicsWorld2D::Slot* PhysicsWorld2D::find(Collider2DId id) const {
  if (!id.valid() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.used && slot.generation == id.generation ? &slot : nullptr;
}

PhysicsWorld2D::Slot* PhysicsWorld2D::find(Collider2DId id) {
  return const_cast<Slot*>(static_cast<const PhysicsWorld2D*>(this)->find(id));
}

bool PhysicsWorld2D::isValid(Collider2DId id) const {
  return find(id) != nullptr;
}

Box2DDesc PhysicsWorld2D::box(Collider2DId id) const {
  const Slot* slot = find(id);
  return slot ? slot->desc : Box2DDesc{};
}

void PhysicsWorld2D::setBox(Collider2DId id, const Box2DDesc& desc) {
  Slot* slot = find(id);
  if (slot && validDesc(desc)) slot->desc = desc;
}

void PhysicsWorld2D::setPose(Collider2DId id, Vector3 position, float rotationDegrees) {
  Slot* slot = find(id);
  if (!slot || !finite(position) || !std::isfinite(rotationDegrees)) return;
  slot->desc.position = position;
  slot->desc.rotation = rotationDegrees;
}

void PhysicsWorld2D::setEnabled(Collider2DId id, bool enabled) {
  if (Slot* slot = find(id)) slot->desc.enabled = enabled;
}

std::optional<Hit2D> PhysicsWorld2D::overlapPoint(Vector2 point, std::uint32_t layerMask) const {
  const Slot* best = nullptr;
  std::uint32_t bestIndex = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (!slot.used || !slot.desc.enabled) continue;
    if ((layerMask & (1u << slot.desc.layer)) == 0) continue;
    if (!contains(slot.desc, point)) continue;
    // Smaller z wins, and at equal z the older box does: serial 4 beats serial 7 whichever slot
    // comes first.
    if (best && (slot.desc.position.z > best->desc.position.z ||
                 (slot.desc.position.z == best->desc.position.z && slot.serial > best->serial)))
      continue;
    best = &slot;
    bestIndex = i;
  }
  if (!best) return std::nullopt;
  return Hit2D{{bestIndex, best->generation}, best->desc.user};
}

}  // namespace bv::physics
