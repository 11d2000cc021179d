// bv_effects_gen DATA: writes the short-lived effects: the sprite sheet every effect draws
// from (textures/effects/sheet.png and its texture asset), the effect prefabs the content
// places (prefabs/effects/*.json: muzzle flashes per gun, muzzle smoke, sparkles, gate and
// finish glow, exhaust, a boat's wake, blood, the player's hit spray) and the impact and explosion
// prefabs the guns and grenades create (prefabs/player_impact_*.json,
// prefabs/player_explosion.json, prefabs/player_tracer.json), and the HUD's feedback pictures
// with their sprites (textures/effects/hud_*). Timings (durations, lifetimes, rates, counts)
// are those the game was tuned with; the generator only decides the look.
// bv_effects_gen --check DATA: exit status 1 when a written file is missing or differs, or an
// effect prefab is left over.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "effect_sheet.h"
#include "picture_file.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using bv::tools::EffectSprite;

namespace {

constexpr const char* kSheetAsset = "textures/effects/sheet.json";

Json rgba(double r, double g, double b, double a) { return Json::array({r, g, b, a}); }

// When and how many particles: the timings of the effect as tuned.
struct Timing {
  bool loop = false;
  bool playOnAwake = true;
  double duration = 0.05;
  double lifetime = 0.1;
  double rate = 0.0;
  int maxParticles = 1000;
  int burst = 0;
};

// What each particle looks like and how it moves.
struct Look {
  EffectSprite sprite = EffectSprite::Glow;
  const char* blend = "Alpha";
  const char* shape = "Billboard";
  double startSize = 0.1, endSize = 0.1;
  Json startColor = rgba(1, 1, 1, 1), endColor = rgba(1, 1, 1, 0);
  double speed = 0.0, spread = 180.0, gravity = 0.0, radius = 0.0;
  Json direction = Json::array({0, 1, 0});
  // A soft round dot worked out by the front end instead of a cell of the sheet: glows, which
  // are the biggest sprites, cost far less to fill that way.
  bool dot = false;
};

Json particleSystem(const Timing& t, const Look& l) {
  Json ps = {{"type", "ParticleSystem"},
             {"loop", t.loop},
             {"playOnAwake", t.playOnAwake},
             {"duration", t.duration},
             {"startLifetime", t.lifetime},
             {"emissionRate", t.rate},
             {"maxParticles", t.maxParticles}};
  if (t.burst > 0) ps["burst"] = t.burst;
  ps["direction"] = l.direction;
  ps["spread"] = l.spread;
  ps["startSpeed"] = l.speed;
  ps["gravity"] = l.gravity;
  ps["emitRadius"] = l.radius;
  ps["startSize"] = l.startSize;
  ps["endSize"] = l.endSize;
  ps["startColor"] = l.startColor;
  ps["endColor"] = l.endColor;
  ps["blend"] = l.blend;
  ps["shape"] = l.shape;
  if (l.dot) return ps;
  ps["texture"] = kSheetAsset;
  ps["sheetColumns"] = bv::tools::kEffectSheetColumns;
  ps["sheetRows"] = bv::tools::kEffectSheetRows;
  ps["sheetCell"] = static_cast<int>(l.sprite);
  return ps;
}

Json object(const std::string& name, Json components, Json children = Json::array()) {
  Json o = {{"name", name}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

Json child(const std::string& name, Json position, Json components) {
  Json o = {{"name", name}, {"position", std::move(position)}, {"components", std::move(components)}};
  return o;
}

Json prefab(Json root) { return Json{{"objects", Json::array({std::move(root)})}}; }

Json audioClip(const std::string& name, double length) {
  return {{"type", "AudioClip"}, {"name", name}, {"length", length}};
}

// A sound heard where the effect is: played once when the effect appears, quieter with distance.
Json spatialSound(const std::string& clip, double length, double volume, double minDistance, double maxDistance) {
  return {{"type", "AudioSource"}, {"clip", audioClip(clip, length)}, {"volume", volume},
          {"playOnAwake", true}, {"spatialBlend", 1.0}, {"minDistance", minDistance},
          {"maxDistance", maxDistance}};
}

// ---- muzzle flashes ------------------------------------------------------------------------

struct Gun {
  const char* file;
  double flash;  // size of the star, metres
  int stars;     // stars laid over each other per shot
  Json color;
  bool sparks;   // a spray of sparks (scatter guns, heavy guns)
};

const std::vector<Gun>& guns() {
  static const std::vector<Gun> kGuns = {
      {"pistol", 0.10, 2, rgba(1.0, 0.86, 0.55, 1), false},
      {"assaultrifle", 0.15, 3, rgba(1.0, 0.8, 0.42, 1), false},
      {"shotgun", 0.22, 4, rgba(1.0, 0.72, 0.32, 1), true},
      {"submachinegun", 0.11, 2, rgba(1.0, 0.9, 0.6, 1), false},
      {"sniperrifle", 0.19, 3, rgba(1.0, 0.94, 0.72, 1), false},
      {"machinegun", 0.17, 3, rgba(1.0, 0.76, 0.36, 1), true},
      {"revolver", 0.13, 3, rgba(1.0, 0.82, 0.48, 1), false},
  };
  return kGuns;
}

// Shown by the gun for one shot (its object is switched on, then off): the stars burst out
// on activation and last while it is on.
Json muzzleFlash(const Gun& gun) {
  Timing t{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.06, .rate = 0, .maxParticles = 8, .burst = gun.stars};
  Look star{.sprite = EffectSprite::Flash, .blend = "Additive", .startSize = gun.flash, .endSize = gun.flash * 1.3,
            .startColor = gun.color, .endColor = gun.color};
  Look glow{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = gun.flash * 1.4, .endSize = gun.flash * 1.5,
            .startColor = rgba(1.0, 0.7, 0.35, 0.55), .endColor = rgba(1.0, 0.6, 0.3, 0.4), .dot = true};
  Timing one = t;
  one.burst = 1;
  Json children = Json::array({object("Glow", Json::array({particleSystem(one, glow)}))});
  // The flash lights its surroundings for as long as it is on (the street at night, the
  // arms and gun always), brighter for the bigger guns.
  children.push_back(object("Light", Json::array({Json{{"type", "Light"}, {"lightType", "Point"}, {"color", gun.color},
                                                       {"intensity", std::round(gun.flash * 120.0) / 10.0}, {"range", 9.0}}})));
  if (gun.sparks) {
    Timing s = t;
    s.burst = 6;
    s.maxParticles = 12;
    Look spark{.sprite = EffectSprite::Spark, .blend = "Additive", .shape = "Stretched", .startSize = 0.05, .endSize = 0.03,
               .startColor = rgba(1, 0.85, 0.5, 1), .endColor = rgba(1, 0.5, 0.2, 0.6), .speed = 6, .spread = 14,
               .direction = Json::array({0, 0, 1})};
    children.push_back(object("Sparks", Json::array({particleSystem(s, spark)})));
  }
  return prefab(object("Muzzle", Json::array({particleSystem(t, star)}), children));
}

// One puff per shot from the muzzle (the gun emits it), drifting forward and up.
Json muzzleSmoke() {
  Timing t{.loop = false, .playOnAwake = false, .duration = 5, .lifetime = 0.6, .rate = 0, .maxParticles = 20};
  Look l{.sprite = EffectSprite::Smoke, .startSize = 0.03, .endSize = 0.16, .startColor = rgba(0.8, 0.8, 0.78, 0.35),
         .endColor = rgba(0.85, 0.85, 0.85, 0), .speed = 0.35, .spread = 25, .gravity = -0.25,
         .direction = Json::array({0, 0, 1})};
  return prefab(object("MuzzleSmoke", Json::array({particleSystem(t, l)})));
}

// ---- impacts ----------------------------------------------------------------------------------

struct Surface {
  const char* name;   // the impact's template name
  bool decal;         // leaves a mark on what was hit
  Json decalColor;
  Look burst;
  const char* sound;  // clip played where the shot landed
  double soundLength;
};

Look dust(Json color, double size) {
  return Look{.sprite = EffectSprite::Smoke, .startSize = size * 0.3, .endSize = size,
              .startColor = std::move(color), .endColor = rgba(0.7, 0.68, 0.64, 0), .speed = 1.4, .spread = 35,
              .gravity = 0.6};
}

Look chips(Json color, EffectSprite sprite, double size, double speed) {
  Json end = color;
  end[3] = 0.0;
  return Look{.sprite = sprite, .startSize = size, .endSize = size * 0.8, .startColor = std::move(color),
              .endColor = std::move(end), .speed = speed, .spread = 45, .gravity = 7};
}

const std::vector<Surface>& surfaces() {
  static const std::vector<Surface> kSurfaces = {
      {"normal", true, rgba(0.25, 0.2, 0.15, 0.9), dust(rgba(0.5, 0.4, 0.28, 0.85), 0.7), "impact_ground", 0.3},
      {"concrete", true, rgba(0.3, 0.3, 0.3, 0.95), dust(rgba(0.72, 0.7, 0.66, 0.85), 0.65), "impact_concrete", 0.3},
      {"wood", true, rgba(0.3, 0.2, 0.1, 0.95), chips(rgba(0.55, 0.38, 0.2, 1), EffectSprite::Splat, 0.09, 2.2),
       "impact_wood", 0.3},
      {"blood", false, rgba(0, 0, 0, 0), chips(rgba(0.72, 0.04, 0.04, 0.95), EffectSprite::Splat, 0.2, 1.8),
       "impact_flesh", 0.3},
      {"water", false, rgba(0, 0, 0, 0), chips(rgba(0.85, 0.92, 1.0, 0.85), EffectSprite::Splat, 0.13, 3.2),
       "splash_small", 0.5},
      {"metal", true, rgba(0.2, 0.2, 0.22, 0.9),
       Look{.sprite = EffectSprite::Spark, .blend = "Additive", .shape = "Stretched", .startSize = 0.14,
            .endSize = 0.07, .startColor = rgba(1, 0.85, 0.45, 1), .endColor = rgba(1, 0.4, 0.1, 0), .speed = 5,
            .spread = 60, .gravity = 6},
       "ricochet", 0.5},
      {"glass", true, rgba(0.6, 0.7, 0.75, 0.7), chips(rgba(0.8, 0.95, 1.0, 0.9), EffectSprite::Twinkle, 0.1, 2.6),
       "glass_hit", 0.4},
      {"melee", false, rgba(0, 0, 0, 0), dust(rgba(0.6, 0.58, 0.55, 0.7), 0.3), "melee_hit", 0.25},
      {"nodecal", false, rgba(0, 0, 0, 0), dust(rgba(0.65, 0.62, 0.58, 0.8), 0.55), "impact_concrete", 0.3},
  };
  return kSurfaces;
}

// Made at the hit point with its up axis on the surface normal; the gun removes it after
// its impact lifetime (10 s), which is also how long the mark stays.
Json impact(const Surface& s) {
  Json components = Json::array();
  if (s.decal) {
    Timing mark{.loop = false, .playOnAwake = true, .duration = 0.01, .lifetime = 10, .rate = 0, .maxParticles = 1, .burst = 1};
    Json end = s.decalColor;
    end[3] = 0.3;
    Look hole{.sprite = EffectSprite::Hole, .shape = "Flat", .startSize = 0.16, .endSize = 0.16,
              .startColor = s.decalColor, .endColor = end};
    components.push_back(particleSystem(mark, hole));
  }
  components.push_back(spatialSound(s.sound, s.soundLength, 0.8, 2, 40));
  // The puff, as tuned: 40 a second for 0.3 s, each 0.4 s, at most 12.
  Timing puff{.loop = false, .playOnAwake = true, .duration = 0.3, .lifetime = 0.4, .rate = 40, .maxParticles = 12, .burst = 3};
  Json children = Json::array({object("Burst", Json::array({particleSystem(puff, s.burst)}))});
  std::string name = s.name;
  if (name == "concrete" || name == "normal") {
    Timing flick{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.15, .rate = 0, .maxParticles = 4, .burst = 3};
    Look spark{.sprite = EffectSprite::Spark, .blend = "Additive", .shape = "Stretched", .startSize = 0.1,
               .endSize = 0.05, .startColor = rgba(1, 0.8, 0.5, 1), .endColor = rgba(1, 0.5, 0.2, 0), .speed = 4,
               .spread = 50, .gravity = 5};
    children.push_back(object("Sparks", Json::array({particleSystem(flick, spark)})));
  }
  if (name == "metal") {
    Timing flash{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.08, .rate = 0, .maxParticles = 1, .burst = 1};
    Look glow{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = 0.5, .endSize = 0.25,
              .startColor = rgba(1, 0.9, 0.6, 0.9), .endColor = rgba(1, 0.7, 0.4, 0), .dot = true};
    children.push_back(object("Flash", Json::array({particleSystem(flash, glow)})));
  }
  if (name == "water") {
    Timing ripple{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.8, .rate = 0, .maxParticles = 2, .burst = 2};
    Look ring{.sprite = EffectSprite::Ring, .shape = "Flat", .startSize = 0.15, .endSize = 1.6,
              .startColor = rgba(0.9, 0.95, 1, 0.7), .endColor = rgba(0.9, 0.95, 1, 0)};
    children.push_back(object("Ripple", Json::array({particleSystem(ripple, ring)})));
  }
  if (name == "blood") {
    Timing mist{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.35, .rate = 0, .maxParticles = 3, .burst = 3};
    // Bright and big enough to read on a dark hide 10 to 20 m away.
    Look cloud{.sprite = EffectSprite::Smoke, .startSize = 0.3, .endSize = 0.9,
               .startColor = rgba(0.75, 0.05, 0.04, 0.75), .endColor = rgba(0.55, 0.02, 0.02, 0), .speed = 0.6, .spread = 60};
    children.push_back(object("Mist", Json::array({particleSystem(mist, cloud)})));
  }
  std::string root = std::string("Impact_") + s.name;
  return prefab(object(root, components, children));
}

// ---- the tracer --------------------------------------------------------------------------------

// A streak from the muzzle to the hit, faint where it leaves the gun (it passes right by the
// eye) and bright towards the far end; the gun removes it after its tracer lifetime.
Json tracer() {
  Json line = {{"type", "LineRenderer"},          {"startWidth", 0.006},
               {"endWidth", 0.03},                {"startColor", rgba(1, 0.92, 0.65, 0.12)},
               {"endColor", rgba(1, 0.85, 0.5, 0.85)}, {"useWorldSpace", true},
               {"materials", Json::array({{{"type", "Material"}, {"name", "tracer"}, {"color", rgba(1, 0.85, 0.4, 1)}}})}};
  return prefab(object("Tracer", Json::array({line})));
}

// ---- enemies' fire ---------------------------------------------------------------------------

// A gunman's or guard's shot as the player sees and hears it: a rifle's flash at the gun, big
// enough to catch the eye 10 to 30 m off, with its report heard from there; removed after a
// moment.
Json enemyShot() {
  Json flash = muzzleFlash(Gun{"enemy", 0.45, 3, rgba(1.0, 0.8, 0.42, 1), false});
  Json& root = flash["objects"][0];
  root["name"] = "EnemyShot";
  root["components"].push_back(spatialSound("assaultrifle_shot", 0.4, 0.9, 3, 80));
  return flash;
}

// The shot's streak: bright where it leaves the gun, faint where it reaches the player, so it
// reads as coming from the shooter and does not flash over the player's view.
Json enemyTracer() {
  Json line = {{"type", "LineRenderer"},          {"startWidth", 0.035},
               {"endWidth", 0.01},                {"startColor", rgba(1, 0.85, 0.5, 0.9)},
               {"endColor", rgba(1, 0.92, 0.65, 0.1)}, {"useWorldSpace", true},
               {"materials", Json::array({{{"type", "Material"}, {"name", "tracer"}, {"color", rgba(1, 0.85, 0.4, 1)}}})}};
  return prefab(object("EnemyTracer", Json::array({line})));
}

// A bullet passing close to the player: the crack and whizz, heard where it passed.
Json nearMiss() { return prefab(object("NearMiss", Json::array({spatialSound("near_miss", 0.35, 1.0, 1, 12)}))); }

// ---- the grenade's explosion --------------------------------------------------------------

Json explosion() {
  Json force = {{"type", "explosionForce"}, {"radius", 5}, {"power", 200}, {"damage", 150}, {"waitTime", 5},
                {"isPlayerFired", true},
                {"explodeSounds", Json::array({audioClip("explosion_a", 2.0), audioClip("explosion_b", 2.2),
                                               audioClip("explosion_c", 1.8)})}};
  Json source = {{"type", "AudioSource"}, {"playOnAwake", false}, {"spatialBlend", 1.0}, {"minDistance", 5},
                 {"maxDistance", 120}};
  // Smoke for 1 s, each puff 1.5 s, as tuned; it billows up and thins. Fewer, denser puffs
  // than the 80 a second it was tuned with: the same cloud at under half the fill.
  Timing smokeTiming{.loop = false, .playOnAwake = true, .duration = 1.0, .lifetime = 1.5, .rate = 32, .maxParticles = 1000};
  Look smoke{.sprite = EffectSprite::Smoke, .startSize = 0.8, .endSize = 3.2, .startColor = rgba(0.22, 0.2, 0.19, 0.85),
             .endColor = rgba(0.45, 0.44, 0.43, 0), .speed = 2.6, .spread = 75, .gravity = -1.2, .radius = 0.8};
  Timing quick{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.6, .rate = 0, .maxParticles = 40, .burst = 7};
  Look fire{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = 1.1, .endSize = 2.4,
            .startColor = rgba(1, 0.72, 0.3, 1), .endColor = rgba(1, 0.25, 0.05, 0), .speed = 4.5, .spread = 70,
            .gravity = -3, .radius = 0.4, .dot = true};
  Timing flashTiming{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.18, .rate = 0, .maxParticles = 1, .burst = 1};
  Look flash{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = 3.0, .endSize = 3.6,
             .startColor = rgba(1, 0.9, 0.7, 0.9), .endColor = rgba(1, 0.6, 0.3, 0), .dot = true};
  Timing ringTiming{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.45, .rate = 0, .maxParticles = 1, .burst = 1};
  Look ring{.sprite = EffectSprite::Ring, .blend = "Additive", .shape = "Flat", .startSize = 1, .endSize = 13,
            .startColor = rgba(1, 0.9, 0.75, 0.9), .endColor = rgba(1, 0.75, 0.5, 0)};
  Timing debrisTiming{.loop = false, .playOnAwake = true, .duration = 0.05, .lifetime = 0.9, .rate = 0, .maxParticles = 30, .burst = 24};
  Look debris{.sprite = EffectSprite::Spark, .blend = "Additive", .shape = "Stretched", .startSize = 0.3, .endSize = 0.15,
              .startColor = rgba(1, 0.8, 0.4, 1), .endColor = rgba(1, 0.4, 0.1, 0), .speed = 12, .spread = 80,
              .gravity = 9.8};
  Json children = Json::array({
      child("Fireball", Json::array({0, 1.2, 0}), Json::array({particleSystem(quick, fire)})),
      child("Flash", Json::array({0, 1.5, 0}), Json::array({particleSystem(flashTiming, flash)})),
      child("ShockRing", Json::array({0, 0.1, 0}), Json::array({particleSystem(ringTiming, ring)})),
      child("Debris", Json::array({0, 0.3, 0}), Json::array({particleSystem(debrisTiming, debris)})),
  });
  return prefab(object("Explosion", Json::array({force, source, particleSystem(smokeTiming, smoke)}), children));
}

// ---- glows, sparkles, exhaust, splashes, the player's hit spray ---------------------------

Json sparkle(const char* name, Json color, double radius) {
  Timing t{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 0.9, .rate = 9, .maxParticles = 12};
  Json end = color;
  end[3] = 0.0;
  Look l{.sprite = EffectSprite::Twinkle, .blend = "Additive", .startSize = 0.55, .endSize = 0.1,
         .startColor = std::move(color), .endColor = std::move(end), .speed = 0.25, .gravity = -0.2, .radius = radius};
  return prefab(object(name, Json::array({particleSystem(t, l)})));
}

// Motes rising along both posts of a gate, and a soft glow where they stand.
Json gateGlow(const char* name, double halfWidth, Json color) {
  Timing motes{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 1.6, .rate = 14, .maxParticles = 30};
  Json end = color;
  end[3] = 0.0;
  Look mote{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = 0.75, .endSize = 0.2, .startColor = color,
            .endColor = end, .speed = 1.6, .spread = 12, .gravity = -0.3, .radius = 0.35, .dot = true};
  Timing steady{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 1.0, .rate = 3, .maxParticles = 4};
  Json halo = color;
  halo[3] = 0.35;
  Look base{.sprite = EffectSprite::Glow, .blend = "Additive", .startSize = 1.8, .endSize = 2.1, .startColor = halo,
            .endColor = end, .radius = 0.1, .dot = true};
  Json children = Json::array();
  for (double side : {-1.0, 1.0}) {
    const char* post = side < 0 ? "Left" : "Right";
    children.push_back(child(post, Json::array({side * halfWidth, 0.2, 0}),
                             Json::array({particleSystem(motes, mote)})));
    children.push_back(child(std::string(post) + "Base", Json::array({side * halfWidth, 0.6, 0}),
                             Json::array({particleSystem(steady, base)})));
  }
  return prefab(object(name, Json::array(), children));
}

Json exhaust() {
  Timing t{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 0.8, .rate = 14, .maxParticles = 16};
  Look l{.sprite = EffectSprite::Smoke, .startSize = 0.15, .endSize = 0.8, .startColor = rgba(0.3, 0.3, 0.31, 0.5),
         .endColor = rgba(0.55, 0.55, 0.56, 0), .speed = 1.0, .spread = 20, .gravity = -0.4,
         .direction = Json::array({0, 0, -1})};
  return prefab(object("Exhaust", Json::array({particleSystem(t, l)})));
}

// A boat's wake: spray thrown up behind it and rings spreading on the water, while it runs.
Json boatWake() {
  Timing spray{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 0.7, .rate = 30, .maxParticles = 30};
  Look drop{.sprite = EffectSprite::Splat, .startSize = 0.2, .endSize = 0.35, .startColor = rgba(0.9, 0.95, 1, 0.7),
            .endColor = rgba(0.9, 0.95, 1, 0), .speed = 2.5, .spread = 35, .gravity = 6, .radius = 0.5,
            .direction = Json::array({0, 0.6, -1})};
  Timing rings{.loop = true, .playOnAwake = true, .duration = 1, .lifetime = 1.6, .rate = 4, .maxParticles = 8};
  Look ring{.sprite = EffectSprite::Ring, .shape = "Flat", .startSize = 0.8, .endSize = 3.5,
            .startColor = rgba(0.9, 0.95, 1, 0.45), .endColor = rgba(0.9, 0.95, 1, 0)};
  Json children = Json::array({object("Rings", Json::array({particleSystem(rings, ring)}))});
  return prefab(object("Wake", Json::array({particleSystem(spray, drop)}), children));
}

// The player's damage effect (played on every hit, as tuned: 30 a second for 0.3 s, each
// 0.5 s): a few drops falling in front of the eyes, below the aim point.
Json hitSpray() {
  Timing t{.loop = false, .playOnAwake = false, .duration = 0.3, .lifetime = 0.5, .rate = 30, .maxParticles = 1000};
  Look l{.sprite = EffectSprite::Splat, .startSize = 0.025, .endSize = 0.04, .startColor = rgba(0.6, 0.02, 0.02, 0.9),
         .endColor = rgba(0.5, 0.0, 0.0, 0), .speed = 0.9, .spread = 70, .gravity = 4, .direction = Json::array({0, 0, 1})};
  return prefab(object("DamageEffect", Json::array({particleSystem(t, l)})));
}

// A creature's or person's blood when hit or killed, as a template for their own emitters.
Json bloodSpurt() {
  Timing t{.loop = false, .playOnAwake = true, .duration = 1, .lifetime = 1, .rate = 10, .maxParticles = 1000, .burst = 8};
  Look l{.sprite = EffectSprite::Splat, .startSize = 0.12, .endSize = 0.2, .startColor = rgba(0.55, 0.02, 0.02, 0.95),
         .endColor = rgba(0.4, 0.0, 0.0, 0), .speed = 2.2, .spread = 60, .gravity = 8, .radius = 0.1};
  return prefab(object("Blood", Json::array({particleSystem(t, l)})));
}

// ---- files ----------------------------------------------------------------------------------

// The HUD's feedback pictures, each with a sprite asset the HUD's images use.
const std::vector<std::pair<const char*, bv::tools::HudPicture>>& hudPictures() {
  using bv::tools::HudPicture;
  static const std::vector<std::pair<const char*, HudPicture>> kPictures = {
      {"hud_edge_left", HudPicture::EdgeLeft},     {"hud_edge_right", HudPicture::EdgeRight},
      {"hud_edge_top", HudPicture::EdgeTop},       {"hud_edge_bottom", HudPicture::EdgeBottom},
      {"hud_vignette", HudPicture::Vignette},      {"hud_tick_rising", HudPicture::TickRising},
      {"hud_tick_falling", HudPicture::TickFalling},
  };
  return kPictures;
}

std::map<std::string, std::string> textFiles() {
  std::map<std::string, std::string> files;
  auto put = [&](const std::string& path, const Json& j) { files[path] = j.dump(1) + "\n"; };
  put(kSheetAsset, Json{{"type", "Texture"}, {"name", "effect_sheet"}, {"file", bv::tools::kEffectSheetFile}});
  for (const auto& [name, picture] : hudPictures()) {
    std::string png = std::string("textures/effects/") + name + ".png";
    // The sprite keeps two pixels in from the picture's border, so filtering never wraps the
    // strong edge of a picture round onto its clear one.
    const int inner = bv::tools::kHudPictureSize - 4;
    put(std::string("textures/effects/") + name + ".json",
        Json{{"type", "Sprite"}, {"name", name}, {"texture", {{"type", "Texture"}, {"file", png}}},
             {"rect", Json::array({2, 2, inner, inner})}});
  }
  for (const Gun& gun : guns()) put(std::string("prefabs/effects/muzzle_") + gun.file + ".json", muzzleFlash(gun));
  put("prefabs/effects/muzzle_smoke.json", muzzleSmoke());
  put("prefabs/effects/coin_sparkle.json", sparkle("CoinSparkle", rgba(1, 0.88, 0.35, 1), 0.45));
  put("prefabs/effects/pickup_sparkle.json", sparkle("PickupSparkle", rgba(0.5, 1, 0.5, 1), 0.7));
  put("prefabs/effects/gate_glow.json", gateGlow("GateGlow", 5.0, rgba(0.3, 0.9, 1, 0.8)));
  put("prefabs/effects/free_mode_gate_glow.json", gateGlow("GateGlow", 4.5, rgba(0.3, 0.9, 1, 0.8)));
  put("prefabs/effects/finish_glow.json", gateGlow("FinishGlow", 5.0, rgba(1, 0.95, 0.7, 0.85)));
  put("prefabs/effects/exhaust.json", exhaust());
  put("prefabs/effects/boat_wake.json", boatWake());
  put("prefabs/effects/hit_spray.json", hitSpray());
  put("prefabs/effects/blood_spurt.json", bloodSpurt());
  put("prefabs/effects/enemy_shot.json", enemyShot());
  put("prefabs/effects/enemy_tracer.json", enemyTracer());
  put("prefabs/effects/near_miss.json", nearMiss());
  for (const Surface& s : surfaces()) put(std::string("prefabs/player_impact_") + s.name + ".json", impact(s));
  put("prefabs/player_explosion.json", explosion());
  put("prefabs/player_tracer.json", tracer());
  return files;
}

struct Picture {
  std::string file;
  int width, height;
  std::vector<std::uint8_t> rgba;
};

std::vector<Picture> pictures() {
  using bv::tools::HudPicture;
  std::vector<Picture> out;
  out.push_back({bv::tools::kEffectSheetFile, bv::tools::kEffectSheetWidth, bv::tools::kEffectSheetHeight,
                 bv::tools::paintEffectSheet()});
  for (const auto& [name, picture] : hudPictures()) {
    out.push_back({std::string("textures/effects/") + name + ".png", bv::tools::kHudPictureSize,
                   bv::tools::kHudPictureSize, bv::tools::paintHudPicture(picture)});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::fprintf(stderr, "usage: bv_effects_gen [--check] DATA\n");
    return 2;
  }
  const fs::path root = argv[argc - 1];
  const std::map<std::string, std::string> files = textFiles();
  const std::vector<Picture> images = pictures();

  if (check) {
    int stale = 0;
    for (const auto& [path, text] : files) {
      if (bv::tools::readTextFile(root / path) != text) {
        std::fprintf(stderr, "bv_effects_gen: %s is missing or stale\n", path.c_str());
        ++stale;
      }
    }
    for (const Picture& picture : images) {
      if (!bv::tools::picturePixelsMatch(root / picture.file, picture.width, picture.height, picture.rgba)) {
        std::fprintf(stderr, "bv_effects_gen: %s is missing or stale\n", picture.file.c_str());
        ++stale;
      }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / "prefabs/effects", ec)) {
      std::string rel = "prefabs/effects/" + entry.path().filename().string();
      if (!files.count(rel)) {
        std::fprintf(stderr, "bv_effects_gen: %s is left over\n", rel.c_str());
        ++stale;
      }
    }
    if (stale) std::fprintf(stderr, "bv_effects_gen: rerun build/release/tools/bv_effects_gen data\n");
    return stale ? 1 : 0;
  }

  fs::create_directories(root / "prefabs/effects");
  fs::create_directories(root / "textures/effects");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "prefabs/effects", ec)) {
    if (!files.count("prefabs/effects/" + entry.path().filename().string())) fs::remove(entry.path());
  }
  for (const auto& [path, text] : files) {
    std::ofstream out(root / path, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "bv_effects_gen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  for (const Picture& picture : images) {
    fs::path file = root / picture.file;
    if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
      std::fprintf(stderr, "bv_effects_gen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("bv_effects_gen: wrote %zu files and %zu pictures under %s\n", files.size(), images.size(),
              root.string().c_str());
  return 0;
}
