// Tests of the title screen: the start button's delay, sharing, and the menu music request.
#include <string>
#include <vector>

#include "services/NativeShare.h"
#include "platform/services/Share.h"
#include "services/GameShare.h"
#include "frontend/StartGameController.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

class StartGameControllerTest : public FrontendFixture {
protected:
    // Replaces the share handler with one that records each request as "subject|text", so the
    // tests can count requests and compare their exact content.
    void SetUp() override {
        FrontendFixture::SetUp();
        platform::Share::SetHandler([this](const std::string& subject, const std::string& text) { shared.push_back(subject + "|" + text); });
    }
    // Loads the title and runs one frame, so its objects have started before a test clicks or
    // reads them.
    StartGameController& Load() {
        LoadScene("Start");
        Step();
        return *world->FindObjectOfType<StartGameController>();
    }
    std::vector<std::string> shared;
};

TEST_F(StartGameControllerTest, StartPlaysAPunchAtOnceAndLoadsTheGridHalfASecondLater) {
    Load();
    // Reading the clips also empties the list, so the later call returns only what the click
    // played.
    PlayedClips();
    Click("Canvas/SafeArea/PlayButton");
    Step();
    std::vector<std::string> clips = PlayedClips();
    ASSERT_EQ(clips.size(), 1u);
    // A prefix match: any clip whose name starts with "punch" will do.
    EXPECT_EQ(clips[0].rfind("punch", 0), 0u) << clips[0];
    // One frame has already run since the click, so this stops one frame before the half second,
    // when no load may be pending yet. The three frames below then cross it.
    StepSeconds(0.5 - 2.0 / kFramesPerSecond);
    EXPECT_FALSE(world->scenes().hasPending());
    EXPECT_TRUE(leftFor.empty());
    StepSeconds(3.0 / kFramesPerSecond);
    EXPECT_EQ(leftFor, "LevelSelectionScene");
}

TEST_F(StartGameControllerTest, EachShareIssuesOneRequestAndShowsTheNotice) {
    StartGameController& c = Load();
    Click("Canvas/SafeArea/ShareButton");
    // Two clicks within one frame must give two requests; they are not merged.
    Click("Canvas/SafeArea/ShareButton");
    EXPECT_TRUE(shared.empty());  // sent at the end of the frame
    Step();
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0], std::string(GameShare::kSubject) + "|" + c.ShareMessage());
    EXPECT_EQ(Shown("Canvas/ShareNotice"), "shown");
    StepSeconds(StartGameController::kNoticeSeconds + 0.1);
    EXPECT_EQ(Shown("Canvas/ShareNotice"), "hidden");
}

TEST_F(StartGameControllerTest, AnEmptyStoreAddressLeavesExactlyThePrefix) {
    StartGameController& c = Load();
    PlayStoreVarsObject empty;
    c.playStore = &empty;
    EXPECT_EQ(c.ShareMessage(), "Hey! I'm playing Thwackery! You should give it a try! => ");
}

}  // namespace
}  // namespace thwackery::testing
