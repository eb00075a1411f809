// Tests of the yes/no dialog, the rate-us dialog's stored choice and the quit handler's back-key paths.
#include <string>
#include <vector>

#include "frontend/ConfirmDialog.h"
#include "frontend/QuitAppHandler.h"
#include "progression/RateUsDialog.h"
#include "platform/services/Preferences.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {
using platform::GameObject;

// Dialogs here are built in code, not loaded from a scene. Their buttons become children of an
// object named Dialog, so tests press them by paths such as Dialog/Yes, and the stored choice is
// read back through the static Preferences.
class DialogsTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        platform::Preferences::Reload();
    }
    // A dialog object with buttons named after the answers, its component woken and started.
    template <class D>
    D& MakeDialog(std::initializer_list<const char*> buttons, std::vector<platform::Ref<platform::Button>*> (*fields)(D&)) {
        // Build leaves the world in building mode, so the component added next stays asleep until
        // Wake. The button fields must be filled in between, before the dialog's own start-up code
        // runs.
        GameObject* root = Build("Dialog", nullptr, true);
        D* d = root->AddComponent<D>();
        std::vector<platform::Ref<platform::Button>*> slots = fields(*d);
        std::size_t i = 0;
        for (const char* name : buttons) {
            // Names and fields are paired by position: the first name fills the first slot that
            // the fields callback returns. The two lists must keep the same order, and there must
            // be at least as many slots as names.
            GameObject* b = world->CreateObject(name, root, true);
            *slots[i++] = b->AddComponent<platform::Button>()->ref<platform::Button>();
        }
        Wake(root);
        Step();
        return *d;
    }
    ConfirmDialog& Confirm() {
        return MakeDialog<ConfirmDialog>({"Yes", "No"}, [](ConfirmDialog& d) {
            return std::vector<platform::Ref<platform::Button>*>{&d.yesButton, &d.noButton};
        });
    }
    RateUsDialog& RateUs() {
        RateUsDialog& d = MakeDialog<RateUsDialog>({"Later", "Never", "Rate"}, [](RateUsDialog& r) {
            return std::vector<platform::Ref<platform::Button>*>{&r.askLaterButton, &r.dontAskButton, &r.rateUsButton};
        });
        play.thwackeryUrl = "https://play.google.com/store/apps/details?id=com.thwackery";
        apple.thwackeryUrl = "https://apps.apple.com/app/thwackery/id1";
        // The store objects are attached after MakeDialog has already woken and started the
        // dialog, so it has to read them when an answer is clicked, not at start. They are fixture
        // members because the dialog keeps only pointers to them.
        d.playStore = &play;
        d.appStore = &apple;
        return d;
    }
    PlayStoreVarsObject play;
    AppStoreVarsObject apple;
};

TEST_F(DialogsTest, ConfirmRunsTheHandlersOfTheAnswerThenLogs) {
    ConfirmDialog& d = Confirm();
    std::vector<std::string> ran;
    d.onYesComplete.AddListener([&] { ran.push_back("yes"); });
    d.onNoComplete.AddListener([&] { ran.push_back("no"); });
    Click("Dialog/No");
    Click("Dialog/Yes");
    // The order follows the clicks, No first, which also shows that the first answer does not
    // unhook the other button.
    EXPECT_EQ(ran, (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"No button pressed", "Yes button pressed"}));
}

TEST_F(DialogsTest, ClearedHandlersRunNoOwnerCodeButTheAnswerIsStillLogged) {
    ConfirmDialog& d = Confirm();
    int calls = 0;
    d.onYesComplete.AddListener([&] { ++calls; });
    d.onNoComplete.AddListener([&] { ++calls; });
    // Clearing drops the owner's listeners but not the dialog's own button wiring, which is why
    // the log line still appears below.
    d.ClearEventHandlers();
    Click("Dialog/Yes");
    Click("Dialog/No");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.contains("Yes button pressed"));
}

TEST_F(DialogsTest, RateUsFirstRunAsksAndLogsTheDefault) {
    RateUsDialog& d = RateUs();
    EXPECT_TRUE(d.HasToRateUs());
    EXPECT_TRUE(log.contains("option: 4"));
    // With nothing stored the dialog falls back to option 4 and asks, but only reading the default
    // must not write the key.
    EXPECT_FALSE(platform::Preferences::HasKey("rateUsUserOption"));
}

TEST_F(DialogsTest, RateUsAnswersAreStoredBeforeTheHandlersRun) {
    struct Case {
        const char* button;
        int stored;
        bool asksAgain;
        const char* line;
    } cases[] = {{"Dialog/Never", 5, false, "Dont Ask button pressed"},
                 {"Dialog/Rate", 3, false, "Rate Us button pressed"},
                 {"Dialog/Later", 4, true, "Ask later button pressed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The test framework calls SetUp once per test, so each case calls it again before
        // building its own dialog.
        SetUp();
        RateUsDialog& d = RateUs();
        // No answer stores -1, so the check fails if the handler never runs, and also if it runs
        // while the key is still missing.
        int seenInHandler = -1;
        auto record = [&] { seenInHandler = platform::Preferences::GetInt("rateUsUserOption", -1); };
        d.onAskLaterComplete.AddListener(record);
        d.onDontAskComplete.AddListener(record);
        d.onRateUsComplete.AddListener(record);
        Click(c.button);
        EXPECT_EQ(seenInHandler, c.stored);
        platform::Preferences::Reload();  // flushed to disk, not only held in memory
        EXPECT_EQ(platform::Preferences::GetInt("rateUsUserOption", -1), c.stored);
        EXPECT_EQ(d.HasToRateUs(), c.asksAgain);
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST_F(DialogsTest, AnyStoredValueButRemindStopsTheQuestion) {
    // The remind value 4 is left out on purpose. Numbers outside the dialog's own answers, such as
    // 42 and -1, must also count as a reason not to ask.
    for (int stored : {0, 1, 3, 5, 6, 42, -1}) {
        SCOPED_TRACE(stored);
        platform::Preferences::SetInt("rateUsUserOption", stored);
        EXPECT_FALSE(RateUs().HasToRateUs());
    }
}

TEST_F(DialogsTest, RatingOpensTheStorePageOfThePlatform) {
    // Desktop shares the Play page with Android, while Headless and Browser open nothing. The
    // choice is stored as 3 in all five cases, whether or not a page opens.
    struct Case {
        platform::RuntimePlatform platform;
        std::string opened;
    } cases[] = {{platform::RuntimePlatform::Android, "https://play.google.com/store/apps/details?id=com.thwackery"},
                 {platform::RuntimePlatform::IPhone, "https://apps.apple.com/app/thwackery/id1"},
                 {platform::RuntimePlatform::Desktop, "https://play.google.com/store/apps/details?id=com.thwackery"},
                 {platform::RuntimePlatform::Headless, ""},
                 {platform::RuntimePlatform::Browser, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        SetUp();
        RateUs();
        // The platform is set after the dialog has started, so the page must be chosen at the
        // moment of the click.
        platform::App::SetPlatform(c.platform);
        std::string opened;
        platform::App::SetUrlOpener([&](const std::string& url) { opened = url; });
        Click("Dialog/Rate");
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(platform::Preferences::GetInt("rateUsUserOption", -1), 3);
    }
    // The opener is static and captures a string local to the loop body, so it must be removed
    // before later code can call it.
    platform::App::SetUrlOpener(nullptr);
}

class QuitAppHandlerTest : public FrontendFixture {
protected:
    void LoadTitle() {
        LoadScene("Start");
        Step();
    }
    std::vector<std::string> Confirmations() const {
        std::vector<std::string> out;
        // The answer is read as the event's last parameter and must be a string, since std::get
        // throws on another type. A new parameter added after it would break this helper.
        for (const auto& s : analytics->OfKind("custom"))
            if (s.name == "OnConfirmationQuit") out.push_back(std::get<std::string>(s.params.back().second));
        return out;
    }
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& s : analytics->OfKind("custom")) n += s.name == name;
        return n;
    }
};

TEST_F(QuitAppHandlerTest, BackTwiceShowsTheDialogOnceAndNoHidesItWithTheSameWiring) {
    LoadTitle();
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "hidden");
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "shown");
    // A second press while the dialog is open neither closes it nor adds another answer.
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "shown");
    Click("Canvas/QuitDialog/Panel/NoButton");
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "hidden");
    Back();
    Step();
    Click("Canvas/QuitDialog/Panel/NoButton");
    // Exactly two entries prove the wiring is not repeated on each showing. If every opening added
    // its listeners again, the second click would report twice and the list would hold three.
    EXPECT_EQ(Confirmations(), (std::vector<std::string>{"no", "no"}));
    EXPECT_FALSE(platform::App::quitRequested());
}

// One dialog at a time: with the title's settings open, the back key closes them; only the next press asks.
TEST_F(QuitAppHandlerTest, BackWithTheSettingsOpenClosesThemBeforeItAsksToQuit) {
    LoadTitle();
    Touch(ScreenPointOf(Obj("Canvas/SafeArea/SettingsButton")));
    Step();
    ASSERT_EQ(Shown("Canvas/Settings"), "shown");
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/Settings"), "hidden");
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "hidden");
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "shown");
    EXPECT_EQ(Shown("Canvas/Settings"), "hidden");
}

TEST_F(QuitAppHandlerTest, YesReportsThenAsksToQuitAndTheQuitIsReported) {
    LoadTitle();
    // This installs the run-wide hook by hand. Together with the handler in the loaded scene it
    // accounts for the two Quit reports counted below.
    QuitAppHandler::RunOnStart();
    Back();
    Step();
    Click("Canvas/QuitDialog/Panel/YesButton");
    EXPECT_EQ(Confirmations(), std::vector<std::string>{"yes"});
    EXPECT_TRUE(platform::App::quitRequested());
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "hidden");
    // Answering yes only sets the request flag, so the test raises the quitting event itself to
    // get the reports.
    platform::App::quitting().Invoke();
    EXPECT_EQ(Sent("Quit"), 2);  // the run's hook and the scene's own handler
    // The latest custom event is the Quit report, and its parameters are checked by position, so
    // their order matters as well as their names.
    auto details = analytics->OfKind("custom").back().params;
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].first, "time");
    EXPECT_EQ(details[1].first, "deviceId");
    EXPECT_EQ(details[2].first, "version");
}

TEST_F(QuitAppHandlerTest, GoingToTheBackgroundReportsPauseAndComingBackNothing) {
    LoadTitle();
    platform::App::pauseChanged().Invoke(true);
    // False means the app has returned to the foreground. The count stays at one, so only the true
    // call reports.
    platform::App::pauseChanged().Invoke(false);
    EXPECT_EQ(Sent("Pause"), 1);
}

TEST_F(QuitAppHandlerTest, APlatformWithoutABackKeyNeverShowsTheDialog) {
    // The platform is chosen before the title loads, so the handler sees it even if it looks only
    // once at start.
    platform::App::SetPlatform(platform::RuntimePlatform::IPhone);
    LoadTitle();
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/QuitDialog"), "hidden");
}

}  // namespace
}  // namespace thwackery::testing
