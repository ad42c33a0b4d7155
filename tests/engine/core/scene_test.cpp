/*
 * Loads small registered scenes through a TestHost and checks when their objects appear, start and
 * die. The fixture registers two builder functions, and loading one by name or build index runs
 * its builder; Seeker then records whether it found its partner on creation and when it started.
 * LoadSceneNow acts within the call, while LoadScene waits for the end of the frame, so tests run
 * a frame before they look at its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Looks for a partner in OnCreate: only works if the whole scene exists first.
struct Seeker : Component {
  bool foundPartner = false;
  std::vector<std::string>* journal = nullptr;
  void OnCreate() override;
  void OnStart() override {
    if (journal) journal->push_back("start:" + object().name);
  }
};
struct Partner : Component {};
// Defined down here because the lookup by type needs Partner declared first.
void Seeker::OnCreate() { foundPartner = engine().FindObjectOfType<Partner>() != nullptr; }

struct Survivor : Component {
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration order gives the build index: "Start" gets 0 and "Level" gets 1.
    host.engine().RegisterScene("Start", [](Engine& e) { e.CreateObject("start-object"); });
    host.engine().RegisterScene("Level", [this](Engine& e) {
      ++builds;
      auto* s = e.CreateObject("seeker")->AddComponent<Seeker>();
      s->journal = &journal;
      e.CreateObject("partner")->AddComponent<Partner>();
    });
  }
  // builds and journal come before host so that they are destroyed after it; the scene builder and
  // Seeker keep pointing at them.
  int builds = 0;
  std::vector<std::string> journal;
  TestHost host;
};

TEST_F(SceneTest, WholeSceneExistsBeforeAnyCreationStep) {
  ASSERT_TRUE(host.engine().LoadSceneNow("Level"));
  auto* seeker = host.engine().FindObjectOfType<Seeker>();
  ASSERT_NE(seeker, nullptr);
  EXPECT_TRUE(seeker->foundPartner);
  EXPECT_EQ(host.engine().activeScene().name(), "Level");
  EXPECT_EQ(host.engine().activeScene().buildIndex(), 1);
}

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndDisposesLevelObjects) {
  host.engine().LoadSceneNow("Level");
  // A Ref can be asked whether its target still lives; a raw pointer would dangle after the
  // reload.
  Ref<Seeker> old(host.engine().FindObjectOfType<Seeker>());
  Object* keeper = host.Create("keeper");
  auto* survivor = keeper->AddComponent<Survivor>();
  host.engine().DontDestroyOnLoad(keeper);
  Object* levelBound = host.Create("level-bound");
  Ref<Object> levelRef(levelBound);

  host.Seconds(1);
  EXPECT_NEAR(host.time().timeSinceSceneLoad(), 1.0, 1e-4);

  ASSERT_TRUE(host.engine().LoadScene(host.engine().activeScene().buildIndex()));
  EXPECT_TRUE(old) << "nothing happens before the frame ends";
  host.Frames(1);
  EXPECT_FALSE(old);
  EXPECT_FALSE(levelRef);
  // One build from LoadSceneNow and one from the reload.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(survivor->destroyed, 0);
  EXPECT_EQ(keeper->scene(), &host.engine().persistentScene());
  EXPECT_NEAR(host.time().timeSinceSceneLoad(), 0.0, 1e-6) << "restarts at the load";

  journal.clear();
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"start:seeker"})) << "the new scene starts on the next frame";
}

TEST_F(SceneTest, ObjectsSeeTheirSceneUnloadingWhileDestroyed) {
  host.engine().LoadSceneNow("Level");
  struct Probe : Component {
    bool* loaded;
    explicit Probe(bool* l) : loaded(l) {}
    void OnDestroy() override { *loaded = object().scene()->isLoaded(); }
  };
  // Starts true, so only a Probe that really ran and saw the scene unloading can turn it false.
  bool loadedDuringUnload = true;
  host.Create("probe")->AddComponent<Probe>(&loadedDuringUnload);
  bool loadedDuringPlay = false;
  Object* ordinary = host.Create("ordinary");
  ordinary->AddComponent<Probe>(&loadedDuringPlay);
  host.engine().Destroy(ordinary);
  host.Frames(1);
  EXPECT_TRUE(loadedDuringPlay);

  host.engine().LoadScene("Start");
  host.Frames(1);
  EXPECT_FALSE(loadedDuringUnload);
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
  EXPECT_FALSE(host.engine().LoadScene("Nowhere"));
  EXPECT_FALSE(host.engine().LoadScene(7));
  EXPECT_TRUE(host.log().Contains(LogLevel::Error, "Nowhere"));
}

}  // namespace
}  // namespace engine
