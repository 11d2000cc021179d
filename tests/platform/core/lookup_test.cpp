// Look-ups by type and tag answer as a walk of the scenes in creation order would, from the
// runtime's indexes: what is found follows every change of components, tags, activity and
// scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace bv {
namespace {

// An interface some components carry beside their component base.
struct Shouts {
  // Not a component type itself, so a look-up by Shouts has to find it through the component that
  // also derives from it.
  virtual ~Shouts() = default;
  virtual std::string shout() const = 0;
};

class Marker : public Behaviour {
  BV_COMPONENT(Marker, Behaviour)
 public:
  // Not listed in any reflect function here; a copy made by instantiate starts with an empty
  // label.
  std::string label;
};

class LoudMarker final : public Marker, public Shouts {
  BV_COMPONENT(LoudMarker, Marker)
 public:
  std::string shout() const override { return label + "!"; }
};

class Plain final : public Component {
  BV_COMPONENT(Plain, Component)
};

// Writes each hit as "object:label", for example "B:b2", so one comparison checks both the owner
// and the order. T must be Marker or derive from it for the cast to compile.
template <class T>
std::vector<std::string> labels(const std::vector<T*>& found) {
  std::vector<std::string> out;
  for (T* m : found) out.push_back(m->gameObject().name() + ":" + static_cast<Marker*>(m)->label);
  return out;
}

std::vector<std::string> names(const std::vector<GameObject*>& found) {
  std::vector<std::string> out;
  for (GameObject* o : found) out.push_back(o->name());
  return out;
}

// The reference stays owned by the object; callers use it to disable or destroy the marker later.
Marker& mark(GameObject& o, const std::string& label) {
  auto* m = o.addComponent<Marker>();
  m->label = label;
  return *m;
}

TEST(Lookups, TypeLookUpsAnswerInSceneOrderWhateverTheOrderOfAdding) {
  Runtime runtime;
  GameObject& a = runtime.createObject("A");
  GameObject& b = runtime.createObject("B");
  // A child of A but created after B. Results follow creation order and not the hierarchy, so C
  // comes last.
  GameObject& c = runtime.createObject("C", &a.transform());
  mark(c, "c1");
  mark(b, "b1");
  // Two markers on one object keep the order in which they were added: b1, then b2.
  auto* loud = b.addComponent<LoudMarker>();
  loud->label = "b2";
  mark(a, "a1");  // added last, found first: A was made first
  a.addComponent<Plain>();
  EXPECT_EQ(labels(runtime.findObjectsOfType<Marker>()),
            (std::vector<std::string>{"A:a1", "B:b1", "B:b2", "C:c1"}));
  EXPECT_EQ(runtime.findObjectOfType<Marker>()->label, "a1");
  // Derived types and interfaces are found through their bases, as a cast would find them.
  std::vector<Shouts*> shouters = runtime.findObjectsOfType<Shouts>();
  // Stops here on an empty result, since the next line reads the first element.
  ASSERT_EQ(shouters.size(), 1u);
  EXPECT_EQ(shouters[0]->shout(), "b2!");
  EXPECT_EQ(runtime.findObjectsOfType<LoudMarker>().size(), 1u);
  EXPECT_EQ(runtime.findObjectsOfType<Plain>().size(), 1u);
  // Three objects give three transforms, though none was added by hand.
  EXPECT_EQ(runtime.findObjectsOfType<Transform>().size(), 3u);
}

TEST(Lookups, TypeLookUpsFollowActivityDestructionAndTemplates) {
  Runtime runtime;
  GameObject& a = runtime.createObject("A");
  GameObject& b = runtime.createObject("B");
  GameObject& child = runtime.createObject("Child", &b.transform());
  Marker& ma = mark(a, "a");
  Marker& mb = mark(b, "b");
  mark(child, "child");
  // One step of a running story: change acts on the state the earlier steps left. active is what a
  // plain look-up must then return, all what it returns when inactive and disabled markers count
  // too.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> active, all;
  };
  // The order of the rows matters. When b is switched off, a's marker is still disabled from the
  // row before, so no active marker is left. The rows that destroy something advance a frame,
  // because destroy alone leaves the object findable until then.
  const Case cases[] = {
      {"all on", [] {}, {"A:a", "B:b", "Child:child"}, {"A:a", "B:b", "Child:child"}},
      {"a's marker disabled", [&] { ma.setEnabled(false); }, {"B:b", "Child:child"},
       {"A:a", "B:b", "Child:child"}},
      {"b switched off, its child with it", [&] { b.setActive(false); }, {}, {"A:a", "B:b", "Child:child"}},
      {"both back", [&] { ma.setEnabled(true), b.setActive(true); }, {"A:a", "B:b", "Child:child"},
       {"A:a", "B:b", "Child:child"}},
      {"b's marker destroyed", [&] { runtime.destroy(&mb), runtime.advanceFrames(1); },
       {"A:a", "Child:child"}, {"A:a", "Child:child"}},
      {"the child destroyed", [&] { runtime.destroy(&child), runtime.advanceFrames(1); }, {"A:a"}, {"A:a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(labels(runtime.findObjectsOfType<Marker>()), c.active);
    EXPECT_EQ(labels(runtime.findObjectsOfType<Marker>(true)), c.all);
  }
  // An object that carries two markers answers findObjectOfType with its first, as before.
  GameObject& twice = runtime.createObject("Twice");
  // With A gone, Twice is the only object left that can carry a marker.
  runtime.destroy(&a);
  runtime.advanceFrames(1);
  mark(twice, "first").setEnabled(false);
  mark(twice, "second");
  // Only the first marker of an object is considered: it is disabled, so the answer is null
  // although the second one is enabled.
  EXPECT_EQ(runtime.findObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(runtime.findObjectOfType<Marker>(true)->label, "first");
  // Templates are never found; their copies are.
  GameObject& original = runtime.createObject("Original");
  mark(original, "template");
  // Moving the object to the template scene takes its marker out of the look-ups, even those that
  // include inactive objects.
  runtime.setScene(original, &runtime.templateScene());
  EXPECT_EQ(labels(runtime.findObjectsOfType<Marker>(true)), (std::vector<std::string>{"Twice:first", "Twice:second"}));
  // The copy lands in an ordinary scene under the same name, so it is found while its template
  // stays hidden.
  runtime.instantiate(original);
  EXPECT_EQ(labels(runtime.findObjectsOfType<Marker>(true)),
            (std::vector<std::string>{"Twice:first", "Twice:second", "Original:"}));  // labels are not copied
}

TEST(Lookups, TagLookUpsFollowRetaggingActivityAndDestruction) {
  Runtime runtime;
  GameObject& a = runtime.createObject("A");
  GameObject& b = runtime.createObject("B");
  GameObject& c = runtime.createObject("C");
  // C is tagged before A, yet A must come first, because order of creation decides and not order
  // of tagging.
  c.setTag("Enemy");
  a.setTag("Enemy");
  EXPECT_EQ(names(runtime.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(runtime.findWithTag("Enemy"), &a);
  // B never had a tag set, so it answers to the default one.
  EXPECT_EQ(names(runtime.findGameObjectsWithTag("Untagged")), (std::vector<std::string>{"B"}));
  a.setTag("Player");
  b.setTag("Enemy");
  EXPECT_EQ(names(runtime.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(runtime.findWithTag("Player"), &a);
  // B is now the first enemy but inactive, so the look-up must pass over it to C.
  b.setActive(false);
  EXPECT_EQ(runtime.findWithTag("Enemy"), &c);
  // A copy carries its original's tag.
  GameObject& copy = runtime.instantiate(c);
  runtime.destroy(&c);
  runtime.advanceFrames(1);
  // Compares pointers rather than names, to tell the copy from the original it was made from.
  EXPECT_EQ(runtime.findGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&copy}));
  EXPECT_EQ(runtime.findWithTag("Nobody"), nullptr);
}

}  // namespace
}  // namespace bv
