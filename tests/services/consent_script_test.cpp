// ConsentScript, the alternative consent dialog: its own key "ConsentAccepted", accepted only
// when exactly 1, and a refusal that is never stored.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/storage/settings_service.h"
#include "services/consent_script.h"
#include "services/custom_analytics.h"
#include "services/remote_values.h"
#include "services/service_statics.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

enum class Answer { None, Yes, No };

struct ConsentScriptCase {
  const char* name;
  int stored;  // "ConsentAccepted" before the start; -1: absent
  Answer answer;
  bool dialogAfter;
  bool consentValue;  // read at start; not checked after an answer
  int storedAfter;  // -1: still absent
  bool servicesStarted;
  bool analyticsOn;
};

class ConsentScriptTest : public ServicesRuntimeTest,
                          public ::testing::WithParamInterface<ConsentScriptCase> {
 protected:
  ConsentScriptTest() {
    runtime().createObject("RemoteValues").addComponent<RemoteValues>();
    GameObject& owner = runtime().createObject("Consent");
    consent = owner.addComponent<ConsentScript>();
    dialog = &runtime().createObject("Dialog", &owner.transform());
    dialog->setActive(false);
  }

  storage::Settings& settings() { return runtime().service<storage::Settings>(); }

  // The dependency check's continuation has run to its end (it holds the links' lock).
  void settleContinuation() {
    ASSERT_TRUE(waitFor([&] { return remote->fetchCount() == 1; }));
    std::lock_guard lock(runtime().service<ServiceStatics>().links->mutex);
  }

  ConsentScript* consent = nullptr;
  GameObject* dialog = nullptr;
};

TEST_P(ConsentScriptTest, OwnKeyExactlyOneAndRefusalNotStored) {
  const ConsentScriptCase& c = GetParam();
  if (c.stored >= 0) settings().setInt("ConsentAccepted", c.stored);
  runtime().advanceFrames(1);  // start
  if (c.answer == Answer::Yes) consent->Yes();
  if (c.answer == Answer::No) consent->No();

  EXPECT_EQ(dialog->activeSelf(), c.dialogAfter);
  if (c.answer == Answer::None) {
    EXPECT_EQ(ConsentScript::consentValue(runtime()), c.consentValue);
  }
  EXPECT_EQ(settings().getInt("ConsentAccepted", -1), c.storedAfter);
  EXPECT_FALSE(settings().hasKey("IsConsentAccept"));  // the other dialog's key is not touched
  if (c.servicesStarted) {
    settleContinuation();
  } else {
    runtime().advanceFrames(2);
    EXPECT_EQ(remote->fetchCount(), 0);
  }
  EXPECT_EQ(CustomAnalytics::IsFireBaseOkToUse(runtime()), c.analyticsOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentScriptTest,
    ::testing::Values(
        ConsentScriptCase{"FirstRunShowsTheDialog", -1, Answer::None, true, false, -1, false, false},
        ConsentScriptCase{"StoredAcceptanceStartsAtOnce", 1, Answer::None, false, true, 1, true, true},
        ConsentScriptCase{"OnlyExactlyOneCountsAsAccepted", 2, Answer::None, true, false, 2, false, false},
        ConsentScriptCase{"YesStoresItsOwnKey", -1, Answer::Yes, false, false, 1, true, true},
        ConsentScriptCase{"NoStartsWithoutConsentAndStoresNothing", 0, Answer::No, false, false, 0, true,
                          false}),
    [](const ::testing::TestParamInfo<ConsentScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bv::test
