/*
 * Registers the component types of the two kits and of the vehicles in one call, so a caller needs
 * only registerVehicleTypes.
 */
#include "vehicles/register_vehicle_types.h"

#include "platform/core/reflect.h"
#include "platform/kits/register_car_types.h"
#include "platform/kits/register_drone_types.h"
#include "vehicles/ai_driven_car.h"
#include "vehicles/arrow_look_script.h"
#include "vehicles/bike_enter.h"
#include "vehicles/change_player_mode.h"
#include "vehicles/drag_mouse_orbit_for_boat.h"
#include "vehicles/drone_camera.h"
#include "vehicles/drone_collision.h"
#include "vehicles/drone_propelers.h"
#include "vehicles/heli_movement.h"
#include "vehicles/level_vehicle.h"
#include "vehicles/light_behavior_auto.h"
#include "vehicles/move_script.h"
#include "vehicles/on_camera_enable.h"
#include "vehicles/playaudio_bike.h"
#include "vehicles/player_reach.h"
#include "vehicles/rotate.h"
#include "vehicles/seated_driver.h"
#include "vehicles/set_biker.h"
#include "vehicles/set_hele_texture.h"
#include "vehicles/set_wheel_collider.h"
#include "vehicles/switch_main_cam.h"

namespace bv::vehicles {

void registerVehicleTypes() {
  // The kits go in ahead of the classes that build on them: DroneCamera derives from
  // kits::DroneCameraRig and DronePropelers from kits::DronePropellerSet.
  kits::registerCarKitTypes();
  kits::registerDroneKitTypes();
  // A new component needs both its include above and a line here. A wrong class name or a
  // forgotten include stops the build, but a forgotten line still compiles and simply leaves the
  // type out of this registration.
  registerType<AiDrivenCar>();
  registerType<ChangePlayerMode>();
  registerType<BikeEnter>();
  registerType<LevelVehicle>();
  registerType<PlayerReach>();
  registerType<SeatedDriver>();
  registerType<SetBiker>();
  registerType<setWheelCollider>();
  registerType<HeliMovement>();
  registerType<DroneCamera>();
  registerType<DronePropelers>();
  registerType<DroneCollision>();
  registerType<SwitchMainCam>();
  registerType<playaudioBike>();
  registerType<DragMouseOrbitForBoat>();
  registerType<OnCameraEnable>();
  registerType<ArrowLookScript>();
  registerType<setHeleTexture>();
  registerType<Rotate>();
  registerType<LightBehaviorAuto>();
  registerType<MoveScript>();
}

}  // namespace bv::vehicles
