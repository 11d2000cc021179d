/*
 * Loads scenes and prefabs from JSON and checks both the objects that result and the exact message
 * for input that is refused. The fixture writes a small data folder with an asset and two prefabs,
 * points the runtime at it and deletes it afterwards. Everything has a field of each kind the
 * tests need, so one scene text exercises reading, reference resolving and dumping. A refused load
 * must leave the loaded scene as it was, which the tests check by counting objects. The last tests
 * cover copying with references, the build list, loading in the background and the registered
 * instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene_loader.h"
#include "recorder.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// A minimal asset: clip.json names this type and gives its length, and a field of type
// AssetRef<Clip> refers to it by file name.
class Clip : public Asset {
  BV_ASSET(Clip, Asset)
 public:
  float length = 0;
  static void reflect(TypeBuilder<Clip>& t) { t.field("length", &Clip::length); }
};

enum class Mode { Walk, Run };
// The names stand in the order of the enumerators, so "Run" reads as Mode::Run. Two names also
// bound the numbers accepted: 0 and 1 are in range, 999 is refused.
inline std::array<const char*, 2> bvEnumNames(Mode) { return {"Walk", "Run"}; }

// A plain record without an object of its own. In a list field it shows that references are
// resolved inside nested elements too.
struct Waypoint {
  BV_RECORD(Waypoint)
  Vector3 point;
  Ref<GameObject> marker;
  static void reflect(TypeBuilder<Waypoint>& t) {
    t.field("point", &Waypoint::point).field("marker", &Waypoint::marker);
  }
};

class Everything : public Behaviour {
  BV_COMPONENT(Everything, Behaviour)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Mode mode = Mode::Walk;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  AssetRef<Clip> clip;
  std::vector<Waypoint> route;
  std::vector<int> numbers;
  // Holds bindings of target, component, method and argument that are read from the scene and
  // called by invoke.
  Event onDone;
  // A scene gives only an object path here; the loader looks up the Recorder on that object and
  // reports an error if it has none.
  Ref<Recorder> recorder;
  // These names are the keys a scene file may use for this component. A key that is not listed is
  // an error and is not skipped, so a new member needs an entry here before a scene can set it.
  static void reflect(TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("speed", &Everything::speed)
        .field("text", &Everything::text)
        .field("mode", &Everything::mode)
        .field("offset", &Everything::offset)
        .field("turn", &Everything::turn)
        .field("tint", &Everything::tint)
        .field("clip", &Everything::clip)
        .field("route", &Everything::route)
        .field("numbers", &Everything::numbers)
        .field("onDone", &Everything::onDone)
        .field("recorder", &Everything::recorder);
  }
};

class Scenes : public ::testing::Test, public RuntimeTest {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("bv_scene_test_" + std::to_string(::getpid()));
  // The types must be registered before a scene names them, and the folders must exist before
  // write is called, since opening a file does not create its directory.
  void SetUp() override {
    registerType<Clip>();
    registerType<Everything>();
    fs::create_directories(root / "prefabs");
    runtime.assets().setDataRoot(root);
    write("clip.json", R"({"type": "Clip", "length": 2.5})");
    // The buddy path "Enemy" is relative to the prefab, so in an instance it must lead to that
    // instance's root, even when the instance has another name.
    write("prefabs/enemy.json", R"({"objects": [{"name": "Enemy", "children": [
        {"name": "Body", "components": [{"type": "Recorder", "label": "body", "buddy": "Enemy"}]}]}]})");
    // Everything with its default values, used as the target of repeated overrides.
    write("prefabs/switch.json", R"({"objects": [{"name": "Switch", "components": [{"type": "Everything"}]}]})");
  }
  void TearDown() override { fs::remove_all(root); }
  // Replaces any earlier file at that path. The temporary stream closes at the end of the
  // statement, so the text is on disk before a load reads it.
  void write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
  // Parsed anew on each call, so a test can load it without sharing state. Panel is inactive,
  // Logic refers to objects by path, and the enemy instance changes the name, the position and one
  // field of its prefab.
  Json sceneText() {
    return Json::parse(R"({"objects": [
      {"name": "Canvas", "layer": 5, "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "children": [{"name": "Panel", "active": false, "components": [
         {"type": "Recorder", "label": "panel", "buddy": "Canvas", "targets": ["Canvas", "Canvas/Panel"]}]}]},
      {"name": "Logic", "components": [{"type": "Everything", "flag": true, "count": 3, "speed": 1.5,
        "text": "hi", "mode": "Run", "offset": [1, 0, 0], "turn": [0, 0, 90], "tint": "#ff000080",
        "clip": "clip.json", "route": [{"point": [1, 1, 1], "marker": "Canvas"}], "numbers": [1, 2],
        "onDone": [{"target": "Canvas/Panel", "component": "Recorder", "method": "Damage", "argument": 4}],
        "recorder": "Canvas/Panel"}]},
      {"prefab": "prefabs/enemy.json", "name": "Enemy1", "position": [5, 0, 0],
       "overrides": [{"path": "Body", "type": "Recorder", "fields": {"label": "enemy1"}}]}
    ]})");
  }
};

TEST_F(Scenes, LoadsEveryFieldKindAndRoundTrips) {
  // Stops the test on failure, because the lines below follow pointers that only a loaded scene
  // provides.
  ASSERT_TRUE(runtime.loadSceneJson(sceneText(), "test.json")) << runtime.log().captured().back().text;
  auto* e = runtime.find("Logic")->getComponent<Everything>();
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, 3);
  EXPECT_EQ(e->mode, Mode::Run);
  // The last two digits of "#ff000080" are the alpha: hexadecimal 80 is 128, hence 128/255.
  EXPECT_TRUE(e->tint == Color(1, 0, 0, 128 / 255.0f));
  ASSERT_TRUE(e->clip);
  EXPECT_FLOAT_EQ(e->clip->length, 2.5f);
  EXPECT_EQ(e->route.at(0).marker.get(), runtime.find("Canvas"));
  // Panel is inactive, so the ordinary find would not return it. References to it must resolve all
  // the same.
  GameObject* panel = runtime.findIncludingInactive("Canvas/Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(e->recorder.get(), panel->getComponent<Recorder>());
  // Calls the binding on Panel's Recorder with the argument 4 from the file, an integer that
  // arrives at a float parameter.
  e->onDone.invoke({}, &runtime.log());
  EXPECT_FLOAT_EQ(panel->getComponent<Recorder>()->lastDamage, 4.0f);
  // The override replaced the prefab's label "body" on this instance.
  EXPECT_EQ(runtime.find("Enemy1/Body")->getComponent<Recorder>()->label, "enemy1");
  // The prefab said "Enemy", but the instance is called Enemy1: the reference followed the object
  // and not the name.
  EXPECT_EQ(runtime.find("Enemy1/Body")->getComponent<Recorder>()->buddy.get(), runtime.find("Enemy1"));
  EXPECT_TRUE(runtime.find("Canvas")->transform().position() == Vector3(1, 2, 3));

  // Compares dumps rather than the original text, since a dump need not repeat the text it came
  // from. What counts is that loading a dump and dumping again gives the same JSON.
  Json first = dumpScene(runtime, runtime.activeScene());
  ASSERT_TRUE(runtime.loadSceneJson(first, "again.json"));
  // Asks for the active scene again, because the load in between replaced it. For the same reason
  // e and panel are no longer used here.
  EXPECT_EQ(dumpScene(runtime, runtime.activeScene()), first);
}

TEST_F(Scenes, MalformedFilesGiveClearErrorsAndLeaveTheSceneAlone) {
  // A good scene goes in first, so a failed load has something to damage; the last line of the
  // test looks for it.
  ASSERT_TRUE(runtime.loadSceneJson(sceneText(), "good.json"));
  // error only has to occur within a logged message, so a row can leave out the parts it does not
  // care about.
  struct Case {
    const char* json;
    const char* error;
  };
  // A message leads from the file to the object path, the component, the field and the element,
  // then gives the reason: "bad.json: A: Recorder.targets[1]: ..." points at the second target.
  // The large numbers are chosen to catch silent conversion: 4294967296 is 2 to the power of 32
  // and would become 0 if cut to 32 bits, and 1e39 fits a double but lies beyond the largest
  // float, about 3.4e38.
  const Case cases[] = {
      {R"({"things": []})", "bad.json: expected {\"objects\": [...]}"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "bad.json: A: components[0]: unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
       "bad.json: A: Recorder.colour: unknown field 'colour' of Recorder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 5}]}]})",
       "bad.json: A: Recorder.label: expected a string, found an integer"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "buddy": "A/Nobody"}]}]}]})",
       "bad.json: A/B: Recorder.buddy: broken reference: no object 'A/Nobody'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "targets": ["A", 3]}]}]})",
       "bad.json: A: Recorder.targets[1]: expected an object path or {\"prefab\": file}, found an integer"},
      {R"({"objects": [{"prefab": "prefabs/missing.json"}]})", "missing prefab 'prefabs/missing.json'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "onDone": [{"target": "A", "component": "Everything", "method": "Explode"}]}]}]})",
       "bad.json: A: Everything.onDone[0]: Everything has no operation 'Explode'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "clip": "none.json"}]}]})",
       "bad.json: A: Everything.clip: none.json: missing asset file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "recorder": "A"}]}]})",
       "bad.json: A: Everything.recorder: object 'A' has no Recorder"},
      // Wrong value types are named errors, never an abort.
      {R"({"objects": [{"name": 5}]})", "bad.json: name: expected a string, found an integer"},
      {R"({"objects": [{"name": "A", "static": "yes"}]})", "bad.json: A: static: expected true or false, found a string"},
      {R"({"objects": [{"name": "A", "persistent": 1}]})", "bad.json: A: persistent: expected true or false, found an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "onDone": [{"target": "A", "component": 5, "method": "SetActive"}]}]}]})",
       "bad.json: A: Everything.onDone[0]: component: expected a type name, found an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "onDone": [{"target": "A", "method": "SetActive", "dynamic": "no"}]}]}]})",
       "bad.json: A: Everything.onDone[0]: dynamic: expected true or false, found a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "onDone": [{"target": "A", "method": "SetActive", "when": 1}]}]}]})",
       "bad.json: A: Everything.onDone[0]: unknown binding property 'when'"},
      {R"({"objects": [{"prefab": "prefabs/enemy.json", "overrides": [5]}]})",
       "bad.json: Enemy: overrides[0]: expected an object, found an integer"},
      {R"({"objects": [{"prefab": "prefabs/enemy.json", "overrides": [{"path": 5}]}]})",
       "bad.json: Enemy: overrides[0].path: expected a string, found an integer"},
      {R"({"objects": [{"prefab": "prefabs/enemy.json", "overrides": [{"path": "Body", "type": 5}]}]})",
       "bad.json: Enemy/Body: overrides[0].type: expected a component type name, found an integer"},
      {R"({"objects": [{"prefab": "prefabs/enemy.json", "overrides": [{"path": "Body", "colour": 1}]}]})",
       "bad.json: Enemy/Body: colour: unknown override property 'colour'"},
      {R"({"objects": [{"prefab": "prefabs/enemy.json", "children": []}]})",
       "bad.json: Enemy: children: unknown prefab instance property 'children'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "clip": {"type": "Clip", "name": 5}}]}]})",
       "bad.json: A: Everything.clip: inline asset: name: expected a string, found an integer"},
      // Numbers are range-checked against the field, never cut or rounded to infinity.
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "bad.json: A: layer: expected a layer number 0 to 31"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": 4294967296}]}]})",
       "bad.json: A: Everything.count: expected an integer from -2147483648 to 2147483647, found 4294967296"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": 1e39}]}]})",
       "bad.json: A: Everything.speed: expected a finite number within the range of a float, found 1e+39"},
      {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
       "bad.json: A: Transform.position: expected a finite number within the range of a float"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "mode": 999}]}]})",
       "bad.json: A: Everything.mode: expected an integer from 0 to 1, found 999"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "tint": "#-1-1-1"}]}]})",
       "bad.json: A: Everything.tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found '#-1-1-1'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "onDone": [{"target": "A", "method": "SetActive", "argument": 4294967296}]}]}]})",
       "bad.json: A: Everything.onDone[0]: expected an integer from -2147483648 to 2147483647, found 4294967296"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "recorder": {"prefab": "prefabs/enemy.json", "x": 1}}]}]})",
       "bad.json: A: Everything.recorder: expected an object path or {\"prefab\": file}, found an object"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by an earlier row could satisfy the check of this one.
    runtime.log().clearCapture();
    // The good scene's objects. The count must be the same after the refusal, so neither a partly
    // built scene nor a cleared one passes.
    size_t before = runtime.objectsInScenes().size();
    EXPECT_FALSE(runtime.loadSceneJson(Json::parse(c.json), "bad.json")) << c.json;
    EXPECT_TRUE(runtime.log().contains(c.error)) << "wanted: " << c.error << "\ngot: "
        << (runtime.log().captured().empty() ? "" : runtime.log().captured().front().text);
    EXPECT_EQ(runtime.objectsInScenes().size(), before) << "half-loaded: " << c.json;
  }
  write("broken.json", "{ not json");
  // Broken text goes through the file route, because Json::parse in the test itself would meet the
  // error before the loader did.
  EXPECT_FALSE(runtime.loadSceneFile("broken.json"));
  EXPECT_TRUE(runtime.log().contains("not valid JSON"));
  // After all these refusals the scene loaded at the start is still in place.
  EXPECT_TRUE(runtime.find("Logic"));
}

TEST_F(Scenes, HostileFilesAreRefusedWithTheReason) {
  std::string deepObjects = R"({"name": "X"})";
  // Wraps the object 70 times, which makes 71 nested objects, beyond the limit of 64.
  for (int i = 0; i < 70; ++i) deepObjects = R"({"name": "X", "children": [)" + deepObjects + "]}";
  // Deeper than the file reader allows too; as JSON already in memory it meets the object limit.
  EXPECT_FALSE(runtime.loadSceneJson(Json::parse(R"({"objects": [)" + deepObjects + "]}"), "deep.json"));
  // The message gives the path down to the place where the limit was passed.
  EXPECT_TRUE(runtime.log().contains("deep.json: X/X/X"));
  EXPECT_TRUE(runtime.log().contains("children: objects nested deeper than 64"));
  // The brackets are balanced, so only their depth can be the reason for the refusal.
  write("deep_arrays.json", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "numbers": )" +
                                std::string(100000, '[') + std::string(100000, ']') + "}]}]}");
  // 1e400 is beyond even a double and fails in the parser. That differs from 1e39 in the test
  // above, which parses and is then refused by the float field.
  write("huge_number.json", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": 1e400}]}]})");
  // A folder with a file's name: it exists, but it cannot be read as a scene.
  fs::create_directories(root / "folder.json");
  // 64 nested objects (with a component) are what a scene may hold: the file reader lets them
  // through and the loader takes them; one more is the loader's refusal, not the reader's.
  for (const int depth : {64, 65}) {
    std::string nested = R"({"name": "X", "components": [{"type": "Everything", "numbers": [1]}]})";
    // The loop starts at 1 because the innermost object already counts. For depth 64 that is 63
    // wraps at two JSON levels each, plus two levels outside and four for the innermost object
    // with its component and list: 132 levels, below the reader's 144. Depth 65 reaches 134, so it
    // passes the reader too and it is the loader that has to refuse it.
    for (int i = 1; i < depth; ++i) nested = R"({"name": "X", "children": [)" + nested + "]}";
    write("nested" + std::to_string(depth) + ".json", R"({"objects": [)" + nested + "]}");
  }

  // Two prefabs that contain each other; following them without a check would never end.
  write("prefabs/a.json", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/b.json"}]}]})");
  write("prefabs/b.json", R"({"objects": [{"name": "B", "children": [{"prefab": "prefabs/a.json"}]}]})");
  // Here the cycle runs through a reference in a field and not through a child, and it must be
  // found as well.
  write("prefabs/self.json", R"({"objects": [{"name": "S", "components": [{"type": "Recorder", "buddy": {"prefab": "prefabs/self.json"}}]}]})");
  write("cycle.json", R"({"objects": [{"prefab": "prefabs/a.json"}]})");
  write("self.json", R"({"objects": [{"prefab": "prefabs/self.json"}]})");
  struct Case {
    const char* file;
    const char* error;
  };
  const Case cases[] = {
      {"deep_arrays.json", "deep_arrays.json: nested deeper than 144 levels"},
      {"nested65.json", "children: objects nested deeper than 64"},
      {"huge_number.json", "huge_number.json: not valid JSON"},
      {"folder.json", "folder.json: not a regular file"},
      {"cycle.json", "prefab cycle prefabs/a.json \u2192 prefabs/b.json \u2192 prefabs/a.json"},
      {"self.json", "prefab cycle prefabs/self.json \u2192 prefabs/self.json"},
  };
  for (const Case& c : cases) {
    runtime.log().clearCapture();
    EXPECT_FALSE(runtime.loadSceneFile(c.file)) << c.file;
    EXPECT_TRUE(runtime.log().contains(c.error)) << "wanted: " << c.error << "\ngot: "
        << (runtime.log().captured().empty() ? "" : runtime.log().captured().front().text);
  }
  // Nothing was loaded before in this test, so each refusal must have left the scenes empty.
  EXPECT_TRUE(runtime.objectsInScenes().empty());
  // Exactly at the limit is still allowed.
  EXPECT_TRUE(runtime.loadSceneFile("nested64.json")) << runtime.log().captured().back().text;
}

// Two overrides of one event, the second with more bindings: the second replaces the first
// and the references of both resolve without touching freed memory (run under ASan).
TEST_F(Scenes, RepeatedOverridesOfOneFieldReadItOnce) {
  // Lamp stands after the instance that refers to it, so references can only be resolved once the
  // objects exist. The overrides have no path and so apply to the prefab's root. The second one
  // has three elements where the first had one, so the lists grow while references of the first
  // are still waiting to be resolved.
  Json scene = Json::parse(R"({"objects": [
      {"prefab": "prefabs/switch.json", "overrides": [
        {"type": "Everything", "fields": {"onDone": [{"target": "Lamp", "method": "SetActive", "argument": false}],
                                          "route": [{"marker": "Lamp"}]}},
        {"type": "Everything", "fields": {"onDone": [{"target": "Lamp", "method": "SetActive", "argument": true},
                                                     {"target": "Lamp", "method": "SetActive", "argument": false},
                                                     {"target": "Lamp", "method": "SetActive", "argument": true}],
                                          "route": [{"marker": "Lamp"}, {"marker": "Lamp"}, {"marker": "Lamp"}]}}]},
      {"name": "Lamp"}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "switch_scene.json")) << runtime.log().captured().back().text;
  auto* e = runtime.find("Switch")->getComponent<Everything>();
  // Three and not four: a later override replaces the list and does not append to it.
  ASSERT_EQ(e->onDone.bindings.size(), 3u);
  ASSERT_EQ(e->route.size(), 3u);
  // Each element must have its target, not only the first, which both overrides set.
  for (const EventBinding& b : e->onDone.bindings) EXPECT_EQ(b.target.get(), runtime.find("Lamp"));
  for (const Waypoint& w : e->route) EXPECT_EQ(w.marker.get(), runtime.find("Lamp"));
}

TEST_F(Scenes, MalformedBuildListsListNoScene) {
  struct Case {
    const char* json;
    const char* error;
  };
  // One wrong entry discards the whole list: "a.json", 7, "b.json" gives no scene at all rather
  // than two, since dropping an entry would shift the index of those behind it.
  const Case cases[] = {
      {R"({"scenes": ["a.json", 7, "b.json"]})", "Build list: scenes[1]: expected a scene file name, found an integer"},
      {R"({"scenes": ["a.json", ""]})", "Build list: scenes[1]: expected a scene file name, found a string"},
      {R"({"scenes": ["a.json"], "extra": 1})", "Build list: unknown key 'extra'"},
      {R"({"scenes": "a.json"})", "Build list: expected {\"scenes\": [file, ...]}"},
      {R"([1e400])", "build.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    write("build.json", c.json);
    // A new runtime for each row has an empty log and has not seen the list of the row before.
    Runtime fresh(RuntimeOptions{root, false});
    EXPECT_EQ(fresh.sceneCountInBuildSettings(), 0) << c.json;
    EXPECT_TRUE(fresh.log().contains(c.error)) << c.json << " gave "
        << (fresh.log().captured().empty() ? "" : fresh.log().captured().front().text);
  }
  // The file has to go first, because a directory cannot be created where a file of that name
  // exists.
  fs::remove(root / "build.json");
  fs::create_directories(root / "build.json");
  Runtime fresh(RuntimeOptions{root, false});
  EXPECT_EQ(fresh.sceneCountInBuildSettings(), 0);
  EXPECT_TRUE(fresh.log().contains("build.json: not a regular file"));
}

TEST_F(Scenes, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject& outside = runtime.createObject("Outside");
  GameObject& original = runtime.createObject("Original");
  GameObject& child = runtime.createObject("Child", &original.transform());
  Recorder& r = addRecorder(original, "orig");
  Recorder& c = addRecorder(child, "child");
  r.buddy = &child;           // inside the copied hierarchy
  r.other = &c;               // a component inside
  // One target outside the copied hierarchy and one inside it, to show that only the second is
  // redirected.
  r.targets = {&outside, &original};
  // Drops the callbacks of the originals, so the log below holds those of the copy alone.
  calls.clear();
  GameObject& copy = runtime.instantiate(original, Vector3(3, 0, 0), Quaternion::identity());
  auto* copied = copy.getComponent<Recorder>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->label, "orig");
  // Must be the copy's own child. If it still pointed at the original's child, the two objects
  // would act on each other.
  EXPECT_EQ(copied->buddy.get(), &copy.transform().getChild(0)->gameObject());
  EXPECT_EQ(copied->other.get(), copy.transform().getChild(0)->gameObject().getComponent<Recorder>());
  // The object outside was not copied, so the copy shares it with the original.
  EXPECT_EQ(copied->targets[0].get(), &outside);
  EXPECT_EQ(copied->targets[1].get(), &copy);
  EXPECT_EQ(copied->damageTaken, 0);
  EXPECT_TRUE(copy.transform().position() == Vector3(3, 0, 0));
  // awake already logs the copied label, so fields are filled in before the callbacks run; a
  // recorder added by hand would log "r" here. The parent comes before its child.
  EXPECT_EQ(calls.joined(), "orig.awake orig.onEnable child.awake child.onEnable");

  // Returns the template and not an object in the scene; it has to be instantiated before find can
  // see it.
  GameObject* prefab = runtime.prefab("prefabs/enemy.json");
  ASSERT_TRUE(prefab);
  EXPECT_FALSE(runtime.find("Enemy")) << "templates are never found";
  // The second argument is the parent, so the copy appears under Outside with the prefab's name.
  GameObject& enemy = runtime.instantiate(*prefab, &outside.transform());
  EXPECT_EQ(enemy.transform().find("Body")->gameObject().getComponent<Recorder>()->buddy.get(), &enemy);
  EXPECT_EQ(runtime.find("Outside/Enemy"), &enemy);
}

TEST_F(Scenes, BuildListBackgroundLoadAndPersistentObjects) {
  // Keeper is marked persistent and must survive the change of scene, while InA must not.
  write("a.json", R"({"objects": [{"name": "InA"}, {"name": "Keeper", "persistent": true}]})");
  write("b.json", R"({"objects": [{"name": "InB"}]})");
  write("build.json", R"({"scenes": ["a.json", "b.json"]})");
  EXPECT_EQ(runtime.sceneCountInBuildSettings(), 2);
  ASSERT_TRUE(runtime.loadSceneNow(0));
  auto op = runtime.loadSceneAsync(1);
  // Set before any frame runs, so the load can finish its work but not switch scenes.
  op->allowSceneActivation = false;
  runtime.advanceFrames(3);
  // A finished load that waits for permission stays at 0.9, however many frames pass, and the old
  // scene remains in use.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_TRUE(runtime.find("InA"));
  op->allowSceneActivation = true;
  // One frame is enough to activate, as the loading itself was already done.
  runtime.advanceFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(runtime.find("InA"));
  EXPECT_TRUE(runtime.find("InB"));
  EXPECT_TRUE(runtime.find("Keeper"));
  // The index is the position in the build list: b.json is the second entry, so 1.
  EXPECT_EQ(runtime.activeScene().buildIndex, 1);
}

TEST_F(Scenes, InstanceIsTheRegisteredOneElseTheFirstFound) {
  GameObject& a = runtime.createObject("A");
  GameObject& b = runtime.createObject("B");
  Recorder& ra = addRecorder(a, "a");
  Recorder& rb = addRecorder(b, "b");
  // Nothing is registered yet, so the first recorder in scene order answers.
  EXPECT_EQ(runtime.instance<Recorder>(), &ra);
  runtime.registerInstance(&rb);
  EXPECT_EQ(runtime.instance<Recorder>(), &rb);
  runtime.destroy(&b);
  runtime.advanceFrames(1);
  // The registered one was destroyed, so the answer falls back to the look-up and not to a dead
  // object.
  EXPECT_EQ(runtime.instance<Recorder>(), &ra);
}

}  // namespace
}  // namespace bv::test
