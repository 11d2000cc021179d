#pragma once
// The puzzle as a scene holds it: an orthographic camera looking at the board, an inactive
// piece template (a quad with a 2D collider), the solved-picture display with its pictures
// and reveal, the sound player and the level text; a plain collider beside the board that is
// not a piece. Helpers tap what a player would tap: a point on the screen.

#include <string>

#include "level/game_manager.h"
#include "level/register_level_types.h"
#include "platform/animation/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_render_types.h"
#include "puzzle/game_manager_puzzle.h"
#include "puzzle/register_puzzle_types.h"

namespace bv::puzzle::test {

// `pictures` solved-picture children; the board sits at (10, 20, 5), the camera 10 in front.
inline Json puzzleObjects(int pictures = 20) {
  Json children = Json::array();
  for (int p = 1; p <= pictures; ++p) {
    children.push_back({{"name", "Picture" + std::to_string(p)}, {"active", false},
                        {"components", Json::array({{{"type", "MeshRenderer"},
                          {"materials", Json::array({{{"type", "Material"}, {"name", "picture" + std::to_string(p)}}})}}})}});
  }
  Json objects = Json::parse(R"([
    {"name": "PuzzleCamera", "tag": "MainCamera", "position": [10, 20, -5],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1.25}]},
    {"name": "Puzzle", "position": [10, 20, 5], "components": [
       {"type": "GameManagerPuzzle", "gameTransform": "Puzzle/Board", "piecePrefab": "Puzzle/PieceTemplate",
        "finalImage": "Puzzle/FinalImage", "myAudio": "Puzzle", "levelNo": "Puzzle/LevelNo",
        "wrongClick": {"type": "AudioClip", "name": "wrong", "length": 0.2},
        "Slide": {"type": "AudioClip", "name": "slide", "length": 0.2}},
       {"type": "AudioSource", "playOnAwake": false}],
     "children": [
       {"name": "Board"},
       {"name": "PieceTemplate", "active": false, "components": [
          {"type": "MeshFilter", "mesh": {"type": "Mesh", "primitive": "Quad"}},
          {"type": "MeshRenderer", "materials": [{"type": "Material", "name": "template"}]},
          {"type": "BoxCollider2D"}]},
       {"name": "LevelNo", "components": [{"type": "TextMesh"}]},
       {"name": "FinalImage", "active": false, "components": [
          {"type": "AudioSource", "clip": {"type": "AudioClip", "name": "reveal", "length": 3}},
          {"type": "Animation", "clip": {"type": "AnimationClip", "name": "Reveal", "length": 1.5,
             "events": [{"time": 1.5, "function": "RevealEnd"}]}},
          {"type": "PuzzleRevealEnd", "onRevealEnd": [
             {"target": "Puzzle", "component": "GameManagerPuzzle", "method": "OnLevelComplete"}]}]}]},
    {"name": "Sign", "position": [11.5, 20, 5], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]}
  ])");
  objects[1]["children"][3]["children"] = children;
  return objects;
}

inline void registerPuzzleSceneTypes() {
  physics::registerPhysicsTypes();
  render::registerRenderTypes();
  audio::registerAudioTypes();
  animation::registerAnimationTypes();
  registerPuzzleTypes();
  level::registerLevelTypes();  // the prefab asks the level's start calls to switch the player off
}

// Taps and inspection of a loaded puzzle.
class PuzzleDriver {
 public:
  explicit PuzzleDriver(Runtime& runtime) : runtime_(runtime) {}

  GameManagerPuzzle& puzzle() { return *runtime_.findObjectOfType<GameManagerPuzzle>(); }
  audio::AudioSource& player() { return *puzzle().myAudio; }

  // A tap at a world point: pressed for the next frame, released in the one after.
  void tapWorld(Vector3 world) {
    Vector3 screen = render::Camera::main(runtime_)->worldToScreenPoint(world);
    runtime_.service<input::Input>().scripted().tap({screen.x, screen.y});
    runtime_.advanceFrames(2);
  }
  void tapCell(int cell) { tapWorld(puzzle().pieces[static_cast<size_t>(cell)]->position()); }
  // Lets the sounds of the last tap end.
  void settle() { runtime_.advance(0.3); }

 private:
  Runtime& runtime_;
};

}  // namespace bv::puzzle::test
