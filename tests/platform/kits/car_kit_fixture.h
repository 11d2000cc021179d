/*
 * Builds the scene that driving tests share: an input service with the driving axes and buttons, a
 * slab of ground and a complete four-wheeled car. A test calls the builders it needs, advances the
 * runtime so that the car settles, and then moves the sticks through the scripted source. The
 * runtime owns the objects made here, so the references returned stay valid only until the object
 * is destroyed or the fixture ends.
 */
#pragma once
// A runtime with the driving axes configured, flat ground and builders for the car kit's
// vehicles, shared by the car and drone kit tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/car_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bv::kits::testing {

class CarKitTest : public ::testing::Test {
 protected:
  // None of the axes and buttons gets a key, so the tests work them by name through the script. At
  // 60 frames a second a rate of 1000 allows about 16.7 a frame, more than the full range from -1
  // to 1.
  CarKitTest() {
    input::InputConfig config;
    for (const char* name : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) {
      input::AxisConfig axis;
      axis.name = name;
      axis.sensitivity = 1000.0f;  // the value follows the stick at once
      axis.gravity = 1000.0f;
      config.axes.push_back(axis);
    }
    for (const char* name : {"Brake", "Reverse"}) config.buttons.push_back({name, {}});
    runtime.setService(std::make_unique<input::Input>(runtime, config));
  }

  input::ScriptedInput& sticks() { return runtime.service<input::Input>().scripted(); }

  // The given centre is that of the top face, not of the box: with the defaults the box sits at y
  // = -0.5 and its surface at 0.
  GameObject& ground(Vector3 centre = {}, Vector3 size = {2000, 1, 2000},
                     const std::string& name = "Ground") {
    GameObject& g = runtime.createObject(name);
    g.setTag("Road");
    g.transform().setPosition(centre - Vector3{0, size.y * 0.5f, 0});
    g.addComponent<BoxCollider>()->setSize(size);
    return g;
  }

  // A 1200 kg car with rear-wheel drive and front steering, resting on its wheels at `at`.
  CarController& car(Vector3 at = {0, 0.9f, 0}, float headingDegrees = 0.0f,
                     const std::string& name = "Car") {
    GameObject& c = runtime.createObject(name);
    c.setTag("ItsCar");
    c.transform().setPosition(at);
    c.transform().setEulerAngles({0, headingDegrees, 0});
    auto* body = c.addComponent<Rigidbody>();
    body->setMass(1200.0f);
    body->setAngularDrag(0.5f);
    auto* chassis = c.addComponent<BoxCollider>();
    chassis->setSize({1.8f, 0.6f, 4.0f});
    // Raised so that the box's underside is at 0.2 - 0.3 = -0.1, above the wheel mounts at -0.2.
    chassis->setCenter({0, 0.2f, 0});
    auto* controller = c.addComponent<CarController>();
    controller->maxSpeed = 80.0f;
    int index = 0;
    // The order is front left, front right, rear left, rear right, with +Z as forward. The index
    // tests below depend on it: 0 and 1 steer, 2 and 3 drive.
    for (Vector3 p : {Vector3{-0.8f, -0.2f, 1.3f}, Vector3{0.8f, -0.2f, 1.3f},
                      Vector3{-0.8f, -0.2f, -1.3f}, Vector3{0.8f, -0.2f, -1.3f}}) {
      GameObject& w = runtime.createObject("Wheel" + std::to_string(index), &c.transform());
      w.transform().setLocalPosition(p);
      auto* collider = w.addComponent<WheelCollider>();
      collider->setRadius(0.35f);
      GameObject& model = runtime.createObject("Model", &w.transform());
      CarWheel wheel;
      wheel.collider = Ref<WheelCollider>(collider);
      wheel.model = Ref<Transform>(&model.transform());
      wheel.steer = index < 2;
      wheel.drive = index >= 2;
      controller->wheels.push_back(wheel);
      ++index;
    }
    return *controller;
  }

  Runtime runtime;
};

// The speed is signed and negative in reverse, so an upper limit on it alone would also pass for a
// car backing away fast.
inline float levelSpeed(const VehicleController& v) { return std::fabs(v.speed()); }

}  // namespace bv::kits::testing
