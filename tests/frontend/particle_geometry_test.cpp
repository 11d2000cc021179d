// Particles as the front end draws them: places worked out from age and emission index,
// alpha sorted back to front before the additive light, one run per texture and blend,
// storage reused from frame to frame, skid marks on the road with smoke over fresh ones.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/particle_geometry.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/kits/register_car_types.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/render/particle_system.h"
#include "platform/render/register_render_types.h"
#include "platform/render/texture.h"

namespace bv::frontend {
namespace {

class ParticleGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::registerRenderTypes();
    runtime.time().setTargetFrameRate(50);
  }
  render::ParticleSystem& burst(const char* name, Vector3 at, int count) {
    GameObject& object = runtime.createObject(name);
    object.transform().setPosition(at);
    auto* system = object.addComponent<render::ParticleSystem>();
    system->loop = false;
    system->emissionRate = 0.0f;
    system->startLifetime = 1.0f;
    system->burst = count;
    system->stop(false, true);
    system->play(false);
    return *system;
  }
  ParticleGeometry build() {
    collectParticleEmitters(runtime, emitters);
    ParticleGeometry out;
    builder.build(emitters, collectSkidmarks(runtime), camera, out);
    return out;
  }
  Runtime runtime;
  std::vector<ParticleEmitterItem> emitters;
  ParticleGeometryBuilder builder;
  // At the origin looking along +Z.
  ParticleCamera camera{Vector3::zero(), Vector3::forward(), Vector3::right(), Vector3::up()};
};

TEST_F(ParticleGeometryTest, AParticleFliesAlongItsAxisAndFallsWithGravity) {
  render::ParticleSystem& s = burst("Shot", {0, 0, 10}, 1);
  s.spread = 0.0f;
  s.startSpeed = 4.0f;
  s.speedVariation = 0.0f;
  s.gravity = 2.0f;
  s.direction = Vector3::right();
  s.startSize = s.endSize = 0.0001f;  // the quad's centre is what is measured
  runtime.advanceFrames(25);          // 0.5 s old
  ParticleGeometry g = build();
  ASSERT_EQ(1u, g.quadCount());
  Vector3 centre = (g.vertices[0].position + g.vertices[4].position) * 0.5f;
  EXPECT_NEAR(2.0f, centre.x, 1e-3f);    // 4 m/s for 0.5 s
  EXPECT_NEAR(-0.25f, centre.y, 1e-3f);  // half of 2 m/s² times 0.25 s²
  EXPECT_NEAR(10.0f, centre.z, 1e-3f);
  // Half way through its life, half way between the colours.
  EXPECT_NEAR(0.5f, g.vertices[0].color.a, 0.03f);
}

TEST_F(ParticleGeometryTest, SmokeIsSortedBackToFrontAndFireAddsAfterItInOneRunPerTexture) {
  auto sheet = render::Texture::fromPixels(1, 1, {255, 255, 255, 255});
  render::ParticleSystem& near = burst("NearSmoke", {0, 0, 3}, 2);
  render::ParticleSystem& far = burst("FarSmoke", {0, 0, 30}, 2);
  render::ParticleSystem& fire = burst("Fire", {0, 0, 10}, 3);
  render::ParticleSystem& behind = burst("Behind", {0, 0, -5}, 3);
  for (render::ParticleSystem* s : {&near, &far, &fire, &behind}) s->texture = sheet;
  fire.blend = render::ParticleBlend::Additive;
  fire.texture = nullptr;
  runtime.advanceFrames(1);

  ParticleGeometry g = build();
  EXPECT_EQ(7u, g.quadCount());  // nothing behind the camera
  ASSERT_EQ(2u, g.runs.size());
  EXPECT_EQ(render::ParticleBlend::Alpha, g.runs[0].blend);
  EXPECT_EQ(sheet.get(), g.runs[0].texture);
  EXPECT_EQ(24u, g.runs[0].vertexCount);
  EXPECT_EQ(render::ParticleBlend::Additive, g.runs[1].blend);
  EXPECT_EQ(nullptr, g.runs[1].texture);
  // The far puffs come first.
  EXPECT_GT(g.vertices[0].position.z, 20.0f);
  EXPECT_LT(g.vertices[12].position.z, 5.0f);
}

TEST_F(ParticleGeometryTest, ASteadyEffectReusesItsStorage) {
  render::ParticleSystem& s = burst("Steady", {0, 0, 5}, 40);
  s.startLifetime = 100.0f;
  runtime.advanceFrames(1);
  collectParticleEmitters(runtime, emitters);
  ParticleGeometry g;
  builder.build(emitters, SkidmarkItem{}, camera, g);
  const ParticleVertex* storage = g.vertices.data();
  for (int frame = 0; frame < 5; ++frame) {
    runtime.advanceFrames(1);
    collectParticleEmitters(runtime, emitters);
    builder.build(emitters, SkidmarkItem{}, camera, g);
  }
  EXPECT_EQ(storage, g.vertices.data());
  EXPECT_EQ(40u, g.quadCount());
}

TEST_F(ParticleGeometryTest, SkidMarksLieOnTheRoadAndFreshOnesSmoke) {
  kits::registerCarKitTypes();
  kits::SkidmarksManager& marks = kits::SkidmarksManager::ensure(runtime);
  for (int i = 0; i < 16; ++i) marks.addMark({static_cast<float>(i) * 0.3f, 0.0f, 8.0f}, Vector3::up());
  ParticleGeometry fresh = build();
  EXPECT_EQ(18u, fresh.quadCount());  // sixteen marks, every eighth smoking
  for (const ParticleVertex& v : fresh.vertices) EXPECT_GE(v.position.y, 0.0f);
  runtime.advance(5.0);
  ParticleGeometry old = build();
  EXPECT_EQ(16u, old.quadCount());  // the smoke has cleared, the marks stay
  EXPECT_NEAR(0.02f, old.vertices[0].position.y, 1e-4f);
}

// A picture of `size` x `size` texels, clear but for a solid disc of `radius` texels in the middle.
std::shared_ptr<render::Texture> disc(int size, float radius) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2;
      float dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) / 2;
      pixels[static_cast<std::size_t>((y * size + x) * 4 + 3)] = dx * dx + dy * dy < radius * radius ? 255 : 0;
    }
  }
  return render::Texture::fromPixels(size, size, std::move(pixels));
}

// A cell's footprint is the box round its visible texels and a texel more (what filtering
// reaches); a solid cell keeps all of itself.
TEST(SpriteFootprintTest, CoversWhatShowsOfEachCell) {
  auto round = disc(32, 8.0f);
  SpriteFootprint fp = measureSpriteFootprint(*round, 1, 1, 0);
  EXPECT_NEAR((7.5f + 1.0f) / 16.0f, fp.halfU, 1e-4f);
  EXPECT_NEAR((7.5f + 1.0f) / 16.0f, fp.halfV, 1e-4f);
  auto solid = render::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
  fp = measureSpriteFootprint(*solid, 1, 1, 0);
  EXPECT_EQ(1.0f, fp.halfU);
  // The second cell of a sheet is measured on its own: an empty one shows nothing.
  auto sheet = render::Texture::fromPixels(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 0));
  EXPECT_EQ(0.0f, measureSpriteFootprint(*sheet, 2, 1, 1).halfU);
}

// The trimmed sprite keeps its texels where they were: each corner's picture coordinates are
// the ones the whole cell would have there.
TEST_F(ParticleGeometryTest, ASpriteIsDrawnOnlyAsBigAsWhatShowsOfIt) {
  render::ParticleSystem& s = burst("Spot", {0, 0, 10}, 1);
  s.texture = disc(32, 8.0f);
  s.startSize = s.endSize = 2.0f;
  runtime.advanceFrames(1);
  ParticleGeometry g = build();
  ASSERT_EQ(1u, g.quadCount());
  const Vector3 centre{0, 0, 10};
  auto scaleOf = [&](const ParticleVertex& v) {
    return (v.position - centre).magnitude() / Vector2{v.u - 0.5f, v.v - 0.5f}.magnitude();
  };
  float farthest = 0.0f;
  for (const ParticleVertex& v : g.vertices) {
    float reach = std::max(std::fabs(v.u - 0.5f), std::fabs(v.v - 0.5f)) * 2.0f;
    EXPECT_LE(reach, 8.5f / 16.0f + 1e-4f);
    farthest = std::max(farthest, reach);
    EXPECT_NEAR(scaleOf(g.vertices[0]), scaleOf(v), 1e-3f);  // the picture is not stretched
  }
  EXPECT_NEAR(8.5f / 16.0f, farthest, 1e-4f);
}

}  // namespace
}  // namespace bv::frontend
