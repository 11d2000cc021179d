#pragma once
// A runtime on the repository's data folder (project configuration and the vehicle prefabs)
// with the gameplay types registered, and helpers to load a scene and drive the sticks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/register_level_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/ui/ui_types.h"
#include "vehicles/register_vehicle_types.h"

namespace bv::test {

inline RuntimeOptions repositoryData() {
  RuntimeOptions options;
  const char* source = std::getenv("BV_SOURCE_DIR");
  options.dataRoot = std::string(source ? source : ".") + "/data";
  return options;
}

class VehiclesTest : public ::testing::Test {
 protected:
  VehiclesTest() : runtime(repositoryData()) {
    physics::registerPhysicsTypes();
    render::registerRenderTypes();
    audio::registerAudioTypes();
    ui::registerUiTypes();
    level::registerLevelTypes();
    vehicles::registerVehicleTypes();
  }

  void load(const char* scene, int mode = 1) {
    GameManager::Instance(runtime).currentMode = mode;
    ASSERT_TRUE(runtime.loadSceneJson(Json::parse(scene), "vehicles_test.json"))
        << (runtime.log().captured().empty() ? "" : runtime.log().captured().back().text);
  }
  GameObject& object(const std::string& path) {
    GameObject* o = runtime.findIncludingInactive(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  input::ScriptedInput& sticks() { return runtime.service<input::Input>().scripted(); }
  // The four stick axes follow the scripted value at once (no smoothing), so a test can
  // count physics steps of input.
  void snappySticks() {
    input::InputConfig config;
    for (const char* name : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) {
      input::AxisConfig axis;
      axis.name = name;
      axis.sensitivity = 1e6f;
      axis.gravity = 1e6f;
      config.axes.push_back(axis);
    }
    runtime.setService(std::make_unique<input::Input>(runtime, config));
  }

  Runtime runtime;
};

}  // namespace bv::test
