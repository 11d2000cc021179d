#include "app/autopilot/street_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {
constexpr const char* kRoadLoop = "City/RoadLoop";
// A point this close to a street's middle is on it (a car parked at the kerb of a 10 m street
// stands about 6.5 m off).
constexpr float kOnStreet = 7.0f;
// Turning round costs about this much more than driving on.
constexpr float kTurnRoundMetres = 40.0f;
// Closer than this, the chased car is driven at whatever the streets.
constexpr float kCloseMetres = 20.0f;
// A turn at a crossing starts this far before its middle (a car's turning circle at turning
// speed is about 14 m across), aiming as far into the new street.
constexpr float kTurnInMetres = 8.0f;
constexpr float kTurnDoneMetres = 4.0f;

// Sorted, with values within a metre of each other counted once.
std::vector<float> distinctLines(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  std::vector<float> lines;
  for (float v : values) {
    if (lines.empty() || v - lines.back() > 1.0f) lines.push_back(v);
  }
  return lines;
}

float manhattan(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) + std::abs(a.z - b.z); }
}  // namespace

std::optional<StreetGrid> StreetGrid::read(const Runtime& runtime) {
  GameObject* loop = runtime.find(kRoadLoop);
  if (!loop) return std::nullopt;
  std::vector<float> xs, zs;
  for (Transform* waypoint : loop->transform().children()) {
    xs.push_back(waypoint->position().x);
    zs.push_back(waypoint->position().z);
  }
  if (xs.size() < 4) return std::nullopt;
  StreetGrid grid(distinctLines(std::move(xs)), distinctLines(std::move(zs)));
  if (grid.xs_.size() < 2 || grid.zs_.size() < 2) return std::nullopt;
  return grid;
}

StreetGrid::StreetGrid(std::vector<float> streetsX, std::vector<float> streetsZ)
    : xs_(std::move(streetsX)), zs_(std::move(streetsZ)) {}

Vector3 StreetGrid::at(Crossing c) const { return {xs_[static_cast<size_t>(c.i)], 0.0f, zs_[static_cast<size_t>(c.j)]}; }

int StreetGrid::nearestLine(const std::vector<float>& lines, float value, float* off) {
  int best = 0;
  *off = std::numeric_limits<float>::max();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (std::abs(lines[k] - value) < *off) {
      *off = std::abs(lines[k] - value);
      best = static_cast<int>(k);
    }
  }
  return best;
}

StreetGrid::Crossing StreetGrid::nearestCrossing(Vector3 p) const {
  float off = 0;
  return {nearestLine(xs_, p.x, &off), nearestLine(zs_, p.z, &off)};
}

bool StreetGrid::onOneStreet(Vector3 a, Vector3 b) const {
  float offA = 0, offB = 0;
  if (nearestLine(xs_, a.x, &offA) == nearestLine(xs_, b.x, &offB) && offA < kOnStreet && offB < kOnStreet)
    return true;
  return nearestLine(zs_, a.z, &offA) == nearestLine(zs_, b.z, &offB) && offA < kOnStreet && offB < kOnStreet;
}

StreetGrid::Crossing StreetGrid::choose(Vector3 position, Vector3 forward, Crossing from, Vector3 goal) const {
  std::vector<Crossing> options;
  auto add = [&](int ci, int cj) {
    if (ci >= 0 && cj >= 0 && ci < static_cast<int>(xs_.size()) && cj < static_cast<int>(zs_.size()))
      options.push_back({ci, cj});
  };
  if (from.valid()) {
    add(from.i - 1, from.j);
    add(from.i + 1, from.j);
    add(from.i, from.j - 1);
    add(from.i, from.j + 1);
  } else {
    float offX = 0, offZ = 0;
    const int i = nearestLine(xs_, position.x, &offX);
    const int j = nearestLine(zs_, position.z, &offZ);
    if (offX <= offZ) {  // on a north-south street
      const int below = position.z < zs_[static_cast<size_t>(j)] ? j - 1 : j;
      add(i, below);
      add(i, below + 1);
    } else {  // on an east-west street
      const int west = position.x < xs_[static_cast<size_t>(i)] ? i - 1 : i;
      add(west, j);
      add(west + 1, j);
    }
  }
  const Vector3 start = from.valid() ? at(from) : position;
  Crossing best;
  float bestCost = std::numeric_limits<float>::max();
  for (const Crossing& c : options) {
    Vector3 way = at(c) - start;
    way.y = 0;
    float cost = way.magnitude() + manhattan(at(c), goal);
    if (Vector3::dot(way, forward) < -0.1f * way.magnitude()) cost += kTurnRoundMetres;
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return best;
}

Vector3 StreetGrid::next(Vector3 position, Vector3 forward, Vector3 target) {
  forward.y = 0;
  forward = forward.magnitude() > 1e-3f ? forward.normalized() : Vector3{0, 0, 1};
  Vector3 to = target - position;
  to.y = 0;
  // On one street with it and facing it, or close: straight there.
  const bool ahead = Vector3::dot(to, forward) > 0.5f * to.magnitude();
  if ((onOneStreet(position, target) && ahead) || to.magnitude() < kCloseMetres) {
    heading_ = turning_ = {};
    return target;
  }
  Vector3 goal = at(nearestCrossing(target));
  if (!heading_.valid()) heading_ = choose(position, forward, {}, goal);
  if (!heading_.valid()) return target;
  Vector3 toCrossing = at(heading_) - position;
  toCrossing.y = 0;
  if (!turning_.valid() && toCrossing.magnitude() < kTurnInMetres) {
    // Nearly there: on to the next crossing, turning into its street from here.
    const Crossing after = choose(position, toCrossing.magnitude() > 0.5f ? toCrossing.normalized() : forward,
                                  heading_, goal);
    if (after.valid()) {
      Vector3 way = at(after) - at(heading_);
      const bool straightOn = std::abs(Vector3::dot(way.normalized(), forward)) > 0.9f;
      if (!straightOn) turning_ = heading_;
      heading_ = after;
    }
  }
  if (turning_.valid()) {
    Vector3 into = at(heading_) - at(turning_);
    into.y = 0;
    into = into.normalized();
    // Into the new street: the turn is done once the car is a few metres along it.
    if (Vector3::dot(position - at(turning_), into) > kTurnDoneMetres) {
      turning_ = {};
    } else {
      Vector3 sweep = at(turning_) + into * kTurnInMetres * 0.95f;
      sweep.y = position.y;
      return sweep;
    }
  }
  Vector3 crossing = at(heading_);
  crossing.y = position.y;
  return crossing;
}

}  // namespace bv::app::autopilot
