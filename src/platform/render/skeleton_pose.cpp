/*
 * Computes joint matrices for a skinned mesh in three passes: rest values are copied per node, the
 * clip's tracks overwrite the ones they animate, and local transforms are then chained into world
 * matrices. Nothing is kept between calls, so a pose depends only on the arguments.
 */
#include "platform/render/skeleton_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace bv::render {

namespace {

// The value of a track at `time`: linear between the keys around it, held before the first
// and after the last.
Vector4 sampleTrack(const ModelTrack& track, float time, bool rotation) {
  // Needs at least one key and one value per time. With keys at 0, 1 and 3, time 2 finds i = 2 and
  // k = 0.5. The two early returns keep i - 1 and i inside the list.
  const std::vector<float>& t = track.times;
  if (time <= t.front()) return track.values.front();
  if (time >= t.back()) return track.values.back();
  auto upper = std::upper_bound(t.begin(), t.end(), time);
  std::size_t i = static_cast<std::size_t>(upper - t.begin());
  float span = t[i] - t[i - 1];
  float k = span > 0.0f ? (time - t[i - 1]) / span : 0.0f;
  const Vector4& a = track.values[i - 1];
  const Vector4& b = track.values[i];
  if (rotation) {
    Quaternion q = Quaternion::slerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, k);
    return {q.x, q.y, q.z, q.w};
  }
  return a + (b - a) * k;
}

}  // namespace

const ModelClip* clipForState(const Skeleton& skeleton, const std::string& stateName) {
  std::string name = stateName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // An exact match wins over the substitutes: "Death" tries "death", then "die", then "idle".
  if (const ModelClip* clip = skeleton.clip(name)) return clip;
  if (name == "dead" || name == "death") {
    if (const ModelClip* clip = skeleton.clip("die")) return clip;
  }
  if (name == "attack") {
    if (const ModelClip* clip = skeleton.clip("shoot")) return clip;
  }
  return skeleton.clip("idle");
}

void samplePose(const Skeleton& skeleton, const ModelClip* clip, float time, std::vector<Matrix4x4>& out) {
  std::size_t n = skeleton.nodes.size();
  std::vector<Vector3> position(n), scale(n);
  std::vector<Quaternion> rotation(n);
  for (std::size_t i = 0; i < n; ++i) {
    position[i] = skeleton.nodes[i].position;
    rotation[i] = skeleton.nodes[i].rotation;
    scale[i] = skeleton.nodes[i].scale;
  }
  if (clip && clip->length > 0.0f) {
    // With a length of 2, time 5 becomes 1 in a looping clip and 2 in any other; negative times
    // become 0.
    float t = clip->loop ? std::fmod(std::max(time, 0.0f), clip->length) : std::clamp(time, 0.0f, clip->length);
    for (const ModelTrack& track : clip->tracks) {
      if (track.node < 0 || static_cast<std::size_t>(track.node) >= n) continue;
      auto node = static_cast<std::size_t>(track.node);
      Vector4 v = sampleTrack(track, t, track.property == ModelTrack::Property::Rotation);
      switch (track.property) {
        case ModelTrack::Property::Position: position[node] = v.xyz(); break;
        case ModelTrack::Property::Rotation: rotation[node] = Quaternion{v.x, v.y, v.z, v.w}.normalized(); break;
        case ModelTrack::Property::Scale: scale[node] = v.xyz(); break;
      }
    }
  }
  // Parents come before their children in a model's node list.
  std::vector<Matrix4x4> world(n);
  // One pass is enough because a parent's world matrix is ready before its children read it; a
  // parent listed later would still be unset.
  for (std::size_t i = 0; i < n; ++i) {
    Matrix4x4 local = Matrix4x4::trs(position[i], rotation[i], scale[i]);
    int parent = skeleton.nodes[i].parent;
    world[i] = parent < 0 ? local : world[static_cast<std::size_t>(parent)] * local;
  }
  // Each joint must be a valid node index with an inverse bind matrix at the same position.
  out.resize(skeleton.joints.size());
  for (std::size_t j = 0; j < skeleton.joints.size(); ++j) {
    out[j] = world[static_cast<std::size_t>(skeleton.joints[j])] * skeleton.inverseBind[j];
  }
}

}  // namespace bv::render
