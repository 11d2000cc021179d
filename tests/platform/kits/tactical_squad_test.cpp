/*
 * Checks that squad members keep formation behind their captain. The captain gives its members
 * slots in list order, and while the runtime advances, a follower heads for the place that its
 * slot has relative to the captain's position and facing. The first two tests move followers
 * without a navigation mesh; the last loads a scene and lets navigation agents walk there over a
 * mesh.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/kits/register_tactical_types.h"
#include "platform/kits/tactical_formation_follower.h"
#include "platform/kits/tactical_squad_captain.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"

namespace bv::kits {
namespace {

class TacticalSquadTest : public ::testing::Test {
 protected:
  TacticalSquadTest() { registerTacticalTypes(); }

  FormationFollower& follower(Vector3 at) {
    GameObject& o = runtime.createObject("Member");
    o.transform().setPosition(at);
    return *o.addComponent<FormationFollower>();
  }

  Runtime runtime;
};

TEST_F(TacticalSquadTest, MembersTakeTheirSlotsBehindTheCaptainAndTurnWithIt) {
  GameObject& lead = runtime.createObject("Captain");
  SquadCaptain* captain = lead.addComponent<SquadCaptain>();
  captain->spacing = 2;
  captain->columns = 2;
  std::vector<FormationFollower*> members{&follower({20, 0, 0}), &follower({-20, 0, 5}),
                                          &follower({0, 0, 30})};
  captain->setSquadMembers({members[0], members[1], members[2]});
  EXPECT_EQ(members[2]->captain(), captain);
  EXPECT_EQ(members[2]->slot(), 2);

  // With two columns, slot 2 falls in row 2 / 2 = 1, column 2 % 2 = 0: x is -1 and z is -(1 + 1) *
  // 2 = -4.
  runtime.advance(30);
  // Rows of two, 2 m apart, the first 2 m behind; the third member alone in row two.
  EXPECT_LT(Vector3::distance(members[0]->transform().position(), {-1, 0, -2}), 0.01f);
  EXPECT_LT(Vector3::distance(members[1]->transform().position(), {1, 0, -2}), 0.01f);
  EXPECT_LT(Vector3::distance(members[2]->transform().position(), {-1, 0, -4}), 0.01f);

  lead.transform().setEulerAngles({0, 90, 0});  // now facing +x: behind is -x
  runtime.advance(30);
  // A quarter turn about y takes a local (x, z) to (z, -x), so the slot at (-1, -2) moves to (-2,
  // 1) and the one at (-1, -4) to (-4, 1).
  EXPECT_LT(Vector3::distance(members[0]->transform().position(), {-2, 0, 1}), 0.01f);
  EXPECT_LT(Vector3::distance(members[2]->transform().position(), {-4, 0, 1}), 0.01f);
}

TEST_F(TacticalSquadTest, ANewMemberListReleasesTheOldMembersAndAnInactiveCaptainHoldsThem) {
  GameObject& lead = runtime.createObject("Captain");
  SquadCaptain* captain = lead.addComponent<SquadCaptain>();
  FormationFollower& first = follower({10, 0, 10});
  FormationFollower& second = follower({-10, 0, 10});
  captain->setSquadMembers({&first});
  // The list is replaced, not extended: the dropped member loses its captain, and the new one gets
  // slot 0 rather than 1.
  captain->setSquadMembers({&second});
  EXPECT_EQ(first.captain(), nullptr);
  EXPECT_EQ(second.slot(), 0);

  lead.setActive(false);
  runtime.advance(2);
  // Both comparisons are exact, since neither follower may move at all: one has an inactive
  // captain, the other has none.
  EXPECT_EQ(second.transform().position(), (Vector3{-10, 0, 10}));
  EXPECT_EQ(first.transform().position(), (Vector3{10, 0, 10}));

  // Destroyed at once, so that the follower's link can be checked without a frame in between.
  runtime.destroyImmediate(&lead);
  EXPECT_EQ(second.captain(), nullptr);
}

TEST_F(TacticalSquadTest, SceneMembersWalkToTheirSlotsOverTheNavigationMesh) {
  // The scene names components by type, so the navigation types have to be registered before it
  // loads; the fixture registers just the tactical ones.
  navigation::registerNavigationTypes();
  // The captain refers to A and B, which come later in the list, so its members can be resolved
  // only once those objects exist. The floor is 1 m thick around y = -0.5, which puts its top at
  // 0.
  const char* scene = R"({"objects": [
    {"name": "Floor", "static": true, "position": [0, -0.5, 0],
     "components": [{"type": "NavMeshSource", "size": [40, 1, 40]}]},
    {"name": "Captain", "position": [0, 0, 5],
     "components": [{"type": "SquadCaptain", "squadMembers": ["A", "B"], "spacing": 2}]},
    {"name": "A", "position": [-10, 0, -10],
     "components": [{"type": "NavMeshAgent", "speed": 4}, {"type": "FormationFollower"}]},
    {"name": "B", "position": [10, 0, -10],
     "components": [{"type": "NavMeshAgent", "speed": 4}, {"type": "FormationFollower"}]}
  ]})";
  ASSERT_TRUE(runtime.loadSceneJson(Json::parse(scene), "squad.json"));
  // The way from (-10, -10) to (-1, 3) is about 15.8 m, some 4 s at 4 m/s, so 10 s leave room for
  // starting and braking.
  runtime.advance(10);
  const Vector3 a = runtime.find("A")->transform().position();
  const Vector3 b = runtime.find("B")->transform().position();
  // With the captain at z = 5 the first row is at 5 - 2 = 3. Height is left out, as a baked
  // surface need not lie exactly on the floor.
  EXPECT_LT(Vector3::distance({a.x, 0, a.z}, {-1, 0, 3}), 0.3f);
  EXPECT_LT(Vector3::distance({b.x, 0, b.z}, {1, 0, 3}), 0.3f);
}

}  // namespace
}  // namespace bv::kits
