// What the level shows and plays: the instructions panel, badges, voice-overs, the small
// widgets, the checkpoint markers, the bullet-camera hand-over and the lighting.

#include <gtest/gtest.h>

#include <functional>

#include "level/auto_close.h"
#include "level/bar_animation_script.h"
#include "level/controls_help.h"
#include "level/fill_bar.h"
#include "level/links/last_bullet_shot.h"
#include "level/type_writer_effect.h"
#include "level_fixture.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/kits/fps_touch_controls_by_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas_group.h"

namespace bv::test {
namespace {

// Drives the level controller and a few small widgets in a loaded scene and checks what the player
// would see or hear. Each test loads a mode and level; some pass a lambda that adds objects to the
// scene JSON and wires them into the manager's fields by name. The test then calls the controller
// directly and reads back active flags, texts, alphas and stored keys. Widgets are built by hand
// on inactive objects, so their fields are set before activation starts them. Timed effects are
// reached by advancing the runtime, sometimes with the time scale at zero to tell real time from
// game time.
TEST_F(LevelTest, OnePagePanelHidesTitleAndSkipAndClosesAtTheFirstNext) {
  load(1, 1);
  level().ShowInGameInstruction({Instructions{"Chase", "Catch the van"}});
  EXPECT_TRUE(active("Panels/Instructions"));
  EXPECT_EQ(text("Panels/Instructions/Text"), "Catch the van");
  EXPECT_FALSE(active("Panels/Instructions/TitleBar"));
  EXPECT_FALSE(active("Panels/Instructions/Skip"));
  EXPECT_EQ(object("HUD/Controls")->getComponent<ui::CanvasGroup>()->alpha(), 0.0f);

  // Freezing the clock first proves that closing the panel sets the scale back to 1; left alone,
  // the later check could pass on a scale nobody had touched.
  runtime().time().setTimeScale(0.0f);
  level().ShowNextInstruction();
  EXPECT_FALSE(active("Panels/Instructions"));
  // An index of -1 means no page is open.
  EXPECT_EQ(level().currentIns, -1);
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
  EXPECT_EQ(object("HUD/Controls")->getComponent<ui::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(LevelTest, SeveralPagesShowTitleAndSkipAndTurnPageByPage) {
  load(1, 1);
  level().ShowInGameInstruction({{"One", "first"}, {"Two", "second"}});
  EXPECT_TRUE(active("Panels/Instructions/TitleBar"));
  EXPECT_TRUE(active("Panels/Instructions/Skip"));
  EXPECT_EQ(text("Panels/Instructions/TitleBar/Title"), "One");
  level().ShowNextInstruction();
  EXPECT_EQ(text("Panels/Instructions/TitleBar/Title"), "Two");
  EXPECT_EQ(text("Panels/Instructions/Text"), "second");
  // Next on the last page closes the panel instead of wrapping round to the first page.
  level().ShowNextInstruction();
  EXPECT_FALSE(active("Panels/Instructions"));

  level().ShowInGameInstruction({});  // a mission without pages shows no empty panel
  EXPECT_FALSE(active("Panels/Instructions"));
}

TEST_F(LevelTest, FreeModeIntroductionFirstThenTheMissionCompletePopUpWithAds) {
  // Loading mode 4 opens the introduction by itself; the test makes no call for it.
  load(4, 1);
  EXPECT_TRUE(active("HUD/FreeModeHud"));
  EXPECT_TRUE(active("Panels/Instructions"));
  EXPECT_EQ(text("Panels/Instructions/Text"), "Find and select your mission");
  EXPECT_TRUE(active("Panels/Instructions/Continue2"));
  EXPECT_FALSE(active("Panels/Instructions/Continue1"));
  level().HideInGameInstruction2();
  EXPECT_FALSE(active("Panels/Instructions"));

  // The count is taken beforehand, so ads shown earlier do not matter and exactly one more must
  // come with the pop-up.
  const size_t shown = interstitialsShown();
  level().ShowInstructionForFreeMode();
  EXPECT_TRUE(active("Panels/FreeModePopUp"));
  EXPECT_FALSE(active("Panels/Instructions"));
  runtime().advance(1.1);
  EXPECT_EQ(interstitialsShown(), shown + 1);
}

TEST_F(LevelTest, FourQuickKillsWithThreeBadgesShowThreeAndCountThree) {
  load(1, 1, [](Json& scene, Json& manager) {
    Json badges = {{"name", "Badges"}, {"children", Json::array()}};
    for (int n = 0; n < 3; ++n) {
      // The badges start inactive, so one found active later was switched on by a kill.
      badges["children"].push_back({{"name", "B" + std::to_string(n)}, {"active", false},
                                    {"components", Json::array({Json{{"type", "Image"}}})}});
      manager["Badge"].push_back("Badges/B" + std::to_string(n));
    }
    scene["objects"].push_back(badges);
    manager["badgeSprite"] = Json::array({Json{{"type", "Sprite"}, {"name", "gold"}},
                                          Json{{"type", "Sprite"}, {"name", "silver"}}});
  });
  // No time passes between the kills, so no badge has hidden again when the fourth comes. That
  // kill finds all three in use and must neither show nor count anything.
  for (int kill = 0; kill < 4; ++kill) level().ShowBadgeOnEnemyKill();
  EXPECT_TRUE(active("Badges/B0") && active("Badges/B1") && active("Badges/B2"));
  // Only the sum is checked, because the split between the two sprites is left open: 2 + 1 and 3 +
  // 0 both pass.
  EXPECT_EQ(key("Badge0", 0) + key("Badge1", 0), 3);
  runtime().time().setTimeScale(0.0f);  // badges hide in real time
  runtime().advance(2.1);
  EXPECT_FALSE(active("Badges/B0") || active("Badges/B1") || active("Badges/B2"));
}

TEST_F(LevelTest, KillVoiceOverRequestedWhilePlayingIsIgnored) {
  load(1, 1, [](Json& scene, Json& manager) {
    // With playOnAwake off, a playing source can only be the result of the voice-over call.
    scene["objects"].push_back({{"name", "Voice"},
                                {"components", Json::array({Json{{"type", "AudioSource"}, {"playOnAwake", false}}})}});
    scene["objects"].push_back({{"name", "BgVoice"}});
    manager["enemyKilledVoiceOver"] = "Voice";
    manager["BgVoiceOver"] = "BgVoice";
    // Both clips last 2 seconds, so whichever is picked is still playing when the second request
    // comes at 1 second.
    manager["enemyKilledVoiceOverClips"] = Json::array({Json{{"type", "AudioClip"}, {"name", "a"}, {"length", 2}},
                                                        Json{{"type", "AudioClip"}, {"name", "b"}, {"length", 2}}});
  });
  auto& voice = *object("Voice")->getComponent<audio::AudioSource>();
  level().PlayEnemyKilledVoiceOver();
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_FALSE(active("BgVoice"));
  runtime().advance(1.0);
  level().PlayEnemyKilledVoiceOver();
  // A restart would put the position back near 0; the tolerance leaves room for frame steps.
  EXPECT_NEAR(voice.time(), 1.0f, 0.05f);  // not restarted
}

TEST_F(LevelTest, TypewriterTypesAgainAfterTheTextAndBarsStopWhenFull) {
  load(1, 1);
  GameObject& label = runtime().createObject("Label");
  label.setActive(false);
  label.addComponent<ui::Text>();
  // The text has to be set while the label is inactive, since activation starts the typing.
  label.addComponent<TypeWriterEffect>()->mystring = "GO!";
  label.setActive(true);
  runtime().advance(0.2);
  EXPECT_EQ(label.getComponent<ui::Text>()->text, "GO!");
  // ShowText does not clear the label: it types the string again behind what is there, so 0.06
  // seconds later two more letters follow the first "GO!".
  label.getComponent<TypeWriterEffect>()->ShowText();
  runtime().advance(0.06);
  EXPECT_EQ(label.getComponent<ui::Text>()->text, "GO!GO");
  runtime().advance(0.1);
  EXPECT_EQ(label.getComponent<ui::Text>()->text, "GO!GO!");

  // The limits lie below, at and above a full image. With 2.0 the fill stops at 1.0 and never
  // reaches the limit, yet the repeating call must still end.
  for (float limit : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(limit);
    GameObject& bar = runtime().createObject("Bar");
    bar.setActive(false);
    bar.addComponent<ui::Image>();
    bar.addComponent<BarAnimationScript>()->maxLimit = limit;
    bar.setActive(true);
    runtime().advance(3.0);
    const float fill = bar.getComponent<ui::Image>()->fillAmount();
    EXPECT_NEAR(fill, std::min(limit, 1.0f), 0.004f);
    EXPECT_FALSE(bar.getComponent<BarAnimationScript>()->isInvoking());
  }
}

TEST_F(LevelTest, AutoCloseInRealTimeAndThePercentageText) {
  load(1, 1);
  GameObject& popUp = runtime().createObject("PopUp");
  popUp.setActive(false);
  popUp.addComponent<AutoClose>()->closeTime = 1.0f;
  popUp.setActive(true);
  // At scale 0 game time stands still, so the pop-up can close only by counting real time.
  runtime().time().setTimeScale(0.0f);
  runtime().advance(1.1);
  EXPECT_FALSE(popUp.activeSelf());
  EXPECT_EQ(FillBAR::percentText(0.42f), "42 / 100");
  EXPECT_EQ(FillBAR::percentText(1.0f), "100 / 100");
  // A fraction of a percent is kept, 0.125 giving 12.5, while whole values print without decimals.
  EXPECT_EQ(FillBAR::percentText(0.125f), "12.5 / 100");
}

// The controls come up once in the first level of each mode (touch words without a desktop
// session), and in the pause menu every time.
TEST_F(LevelTest, ControlsShowOnceOnEachModesFirstLevelAndAlwaysInPause) {
  load(1, 1);
  auto makeHelp = [this](const std::string& name, bool always) {
    GameObject& box = runtime().createObject(name);
    // The box stays inactive until its flag is set and both children exist, because the helper
    // chooses between them when it is enabled.
    box.setActive(false);
    box.addComponent<ControlsHelp>()->always = always;
    runtime().createObject("Desktop", &box.transform());
    runtime().createObject("Touch", &box.transform());
    return &box;
  };
  GameObject* briefing = makeHelp("Briefing", false);
  GameObject* pause = makeHelp("Pause", true);
  // Switching the box off and on counts as one new showing. The result is true only with the touch
  // words alone; with both children hidden it is false.
  auto shows = [this](GameObject* box) {
    box->setActive(false);
    box->setActive(true);
    return active(box->name() + "/Touch") && !active(box->name() + "/Desktop");
  };
  struct Step { int mode, level; bool briefing; };
  // The order matters, since each step builds on the keys stored before it: mode 1 uses up its one
  // showing, mode 2 still has its own, and level 2 is not a first level.
  for (const Step& step : {Step{1, 1, true}, Step{1, 1, false}, Step{2, 1, true}, Step{2, 2, false}}) {
    game().currentMode = step.mode;
    game().CurrentLevel = step.level;
    EXPECT_EQ(shows(briefing), step.briefing) << step.mode << " " << step.level;
    EXPECT_TRUE(shows(pause));
  }
  EXPECT_EQ(key("ControlsShown1"), 1);
  EXPECT_EQ(key("ControlsShown2"), 1);
}

TEST_F(LevelTest, ThePlayersFirstInputPicksTouchControlsOrKeyHints) {
  load(1, 1);
  GameObject& help = runtime().createObject("Help");
  help.setActive(false);
  help.addComponent<ControlsHelp>()->always = true;
  runtime().createObject("Desktop", &help.transform());
  runtime().createObject("Touch", &help.transform());
  GameObject& pad = runtime().createObject("Pad");
  auto* group = pad.addComponent<ui::CanvasGroup>();
  pad.addComponent<kits::TouchControlsByInput>();
  auto& script = runtime().service<input::Input>().scripted();
  struct Step {
    const char* what;
    std::function<void()> input;
    bool touch;  // touch words and the touch controls, or the key hints alone
  };
  // The steps add up rather than start afresh. A touch overrides the earlier key, but the last key
  // does not override the earlier touch.
  for (const Step& step : {Step{"no input yet (no desktop)", [] {}, true},
                           Step{"a key", [&] { script.pressKey(input::Key::Space); }, false},
                           Step{"a touch", [&] { script.tap({10, 10}); }, true},
                           Step{"a key after the touch", [&] { script.pressKey(input::Key::Space); }, true}}) {
    step.input();
    runtime().advanceFrames(2);
    // The help picks its words on being enabled, so it needs this toggle after each input; the
    // pad's group follows without one.
    help.setActive(false);
    help.setActive(true);
    EXPECT_EQ(active("Help/Touch"), step.touch) << step.what;
    EXPECT_EQ(active("Help/Desktop"), !step.touch) << step.what;
    EXPECT_EQ(group->alpha(), step.touch ? 1.0f : 0.0f) << step.what;
    // Alpha alone is not enough: a transparent group that still blocks raycasts would swallow
    // input meant for what lies behind it.
    EXPECT_EQ(group->blocksRaycasts, step.touch) << step.what;
  }
}

TEST_F(LevelTest, CheckpointMarkersCycleThroughTheTemplatesUnderTheParent) {
  load(1, 1, [](Json& scene, Json& manager) {
    scene["objects"].push_back({{"name", "Templates"}, {"active", false},
                                {"children", Json::array({Json{{"name", "Red"}}, Json{{"name", "Blue"}}})}});
    scene["objects"].push_back({{"name", "Gate"}, {"components", Json::array({Json{{"type", "MeshRenderer"}}})}});
    manager["CheckPoints"] = Json::array({"Templates/Red", "Templates/Blue"});
  });
  Transform& gate = object("Gate")->transform();
  // Three calls over two templates give Red, Blue, Red, and earlier markers stay in place.
  for (int n = 0; n < 3; ++n) level().setCheckPoint(&gate);
  ASSERT_EQ(gate.childCount(), 3);
  EXPECT_EQ(gate.getChild(0)->gameObject().name(), "Red");
  EXPECT_EQ(gate.getChild(1)->gameObject().name(), "Blue");
  EXPECT_EQ(gate.getChild(2)->gameObject().name(), "Red");
  // Placing a marker also hides the gate's own mesh.
  EXPECT_FALSE(object("Gate")->getComponent<render::MeshRenderer>()->enabled());

  level().CheckPoints.clear();  // no templates: nothing placed
  level().setCheckPoint(&gate);
  EXPECT_EQ(gate.childCount(), 3);
}

// The bullet-camera rig as the controller sees it.
class BulletRigDouble : public Behaviour, public LastBulletShot {
  BV_COMPONENT(BulletRigDouble, Behaviour)
 public:
  GameObject* start = nullptr;
  Vector3 end;
  // Only records the call and never finishes the shot, so the level stays incomplete after the
  // hand-over.
  void ShootBullet(GameObject* startPostion, Vector3 endPostion, animation::Animator*, bool) override {
    start = startPostion;
    end = endPostion;
  }
};

TEST_F(LevelTest, LastKillFromAfarGoesToTheBulletCameraCloseOrWithoutARigItWinsAtOnce) {
  // Wires the object and the camera but adds no rig component; cases that need one add the double
  // after loading.
  auto withRig = [](Json& scene, Json& manager) {
    scene["objects"].push_back({{"name", "LastBullet"}, {"active", false}});
    scene["objects"].push_back({{"name", "FpsCamera"}});
    manager["LastBullet"] = "LastBullet";
    manager["FPS_Camera"] = "FpsCamera";
  };
  load(1, 1, withRig);
  auto* rig = object("LastBullet")->addComponent<BulletRigDouble>();
  // From the body at (10, 0, 5) this is about 26.9 units, well beyond the close range.
  level().SwitchToLastBulletEffect({0, 0, 30}, nullptr);
  EXPECT_TRUE(active("LastBullet"));
  EXPECT_FALSE(active("FpsCamera"));
  EXPECT_FALSE(active("PlayerRoot/PlayerMain"));
  // The player is handed over as the starting point although it has just been deactivated.
  EXPECT_EQ(rig->start, object("PlayerRoot/PlayerMain"));
  EXPECT_EQ(rig->end.z, 30.0f);
  EXPECT_FALSE(level().isComplete);

  // Measured from the walking body (at the spawn, (10, 0, 5)), not the root at the origin: 5
  // units from the root but 10 from the body is far, 6 units from the body is close.
  load(1, 1, withRig);
  object("LastBullet")->addComponent<BulletRigDouble>();
  level().SwitchToLastBulletEffect({0, 0, 5}, nullptr);
  EXPECT_FALSE(level().isComplete);
  EXPECT_TRUE(active("LastBullet"));

  load(1, 1, withRig);  // within 8 units of the body
  object("LastBullet")->addComponent<BulletRigDouble>();
  // The body is 6 units away but the root about 14.9, so measuring from the root would wrongly
  // start the bullet camera.
  level().SwitchToLastBulletEffect({10, 0, 11}, nullptr);
  EXPECT_TRUE(level().isComplete);
  EXPECT_FALSE(active("LastBullet"));

  load(1, 1, withRig);  // no rig on the object
  // The same far target as in the first case; only the absent rig makes the level complete at once
  // and keeps the player's camera on.
  level().SwitchToLastBulletEffect({0, 0, 30}, nullptr);
  EXPECT_TRUE(level().isComplete);
  EXPECT_TRUE(active("FpsCamera"));
  runtime().advance(0.8);
  // Winning level 1 stores 2.
  EXPECT_EQ(key("UnlockLevels0"), 2);
}

TEST_F(LevelTest, OddLevelsButSevenAreDayLevels) {
  load(1, 1, [](Json& scene, Json& manager) {
    scene["objects"].push_back({{"name", "Day"}});
    scene["objects"].push_back({{"name", "Night"}});
    manager["dayDirectionalLight"] = "Day";
    manager["nightDirectionalLight"] = "Night";
    manager["daySkyBox"] = Json{{"type", "Material"}, {"name", "day"}};
    manager["nightSkyBox"] = Json{{"type", "Material"}, {"name", "night"}};
  });
  auto& look = runtime().service<render::RenderSettings>();
  // 9 is included to show that 7 is a single exception and not the start of a run of night levels.
  for (int levelNo : {1, 2, 7, 9}) {
    SCOPED_TRACE(levelNo);
    game().CurrentLevel = levelNo;
    // The scene is not reloaded between passes, so each call must also undo the last: level 2
    // turns off the day light that level 1 turned on, and level 9 brings it back.
    level().CheckISNIghtModeLevel();
    const bool day = levelNo == 1 || levelNo == 9;
    EXPECT_EQ(active("Day"), day);
    EXPECT_EQ(active("Night"), !day);
    EXPECT_EQ(look.skybox, day ? level().daySkyBox : level().nightSkyBox);
    EXPECT_FLOAT_EQ(look.ambientSkyColor.r, day ? 0.82f : 0.6509434f);
  }
}

}  // namespace
}  // namespace bv::test
