#pragma once
// The vehicles' looks, built to the sizes of their colliders. Every vehicle has a painted body
// (modelled in white, so its paint material gives it its colour) and its trim in fixed colours
// (lights, bumpers, seats) and its windows see-through; wheels, rotors and propellers are shared meshes that their
// objects turn.

#include <optional>
#include <string>

#include "model_builder.h"

namespace bv::vehicles {

enum class Kind { Bike, Car, Jeep, Truck, CityCar, Boat, Helicopter, Drone };

struct Look {
  models::MeshBuilder body;
  models::MeshBuilder trim;
  models::MeshBuilder glass;  // the windows, drawn see-through (empty when there are none)
};

// `item` (1 to 5) picks the item's own silhouette within its kind.
Look vehicleLook(Kind kind, int item, double width, double height, double length);
// A tyre with its rim, 1 across and 1 wide along x (its object's scale sizes it).
models::MeshBuilder wheel();
// Four blades of `radius` round a hub, turning about y (about x for a tail rotor).
models::MeshBuilder rotor(double radius, bool tail);
// A rider sitting astride, hands forward on the bars; clothes in white for the rider's tint.
models::MeshBuilder rider();
// A driver sitting upright from the hips (the origin), hands forward on the wheel; clothes in
// white for the rider's tint.
models::MeshBuilder driver();
// Where a driver's hips go in the vehicle's look of this size (cars, jeeps, trucks, city cars,
// boats).
std::optional<Vector3> driverSeat(Kind kind, int item, double width, double height, double length);

}  // namespace bv::vehicles
