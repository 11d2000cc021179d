#pragma once
// Posing a skinned mesh: a skeleton's nodes at one moment of a clip, as the matrices that
// take each vertex from its bind pose to where its joint has moved (joint world times
// inverse bind). CPU only; the front end uploads the matrices and skins on the GPU.

#include <string>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/render/model.h"

namespace bv::render {

// The clip a state of an animator plays: the state's name in lower case ("Walk" -> "walk"),
// with "dead" playing "die" and "attack" "shoot" where the skeleton has no clip of that name;
// else "idle"; null when the skeleton has none of them.
const ModelClip* clipForState(const Skeleton& skeleton, const std::string& stateName);

// `time` in seconds into the clip: wrapped when the clip loops, held at its end when not.
// A null clip gives the rest pose. `out` gets one matrix per joint.
void samplePose(const Skeleton& skeleton, const ModelClip* clip, float time,
                std::vector<Matrix4x4>& out);

}  // namespace bv::render
