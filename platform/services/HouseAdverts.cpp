/*
 * Runs one full-screen advert at a time, and a banner, as UI objects in the current world, timed
 * in real seconds. Show builds the advert, and its view component then calls Tick once a frame.
 * Time running out, the close button and the back key all end in Finish, which removes the
 * objects, starts the next load wait and reports the result. The objects are held through Refs, so
 * one destroyed elsewhere reads as null.
 */
#include "platform/services/HouseAdverts.h"

#include <cstdio>
#include <random>

#include "platform/core/Context.h"
#include "platform/render/Atlas.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {

// Drives the advert on screen once a frame, time scale or not.
class HouseAdvertView : public Component {
public:
    // Null once the advert has ended or its service is gone; the view and the back key listener
    // then do nothing.
    HouseAdverts* owner = nullptr;

protected:
    void Update() override {
        if (owner) owner->Tick();
    }
};

namespace {
constexpr int kAdvertSortingOrder = 1000;  // above every canvas of the game
constexpr int kBannerSortingOrder = 900;
constexpr float kBannerWidth = 728, kBannerHeight = 90;

Sprite FindSprite(World& world, const char* id) {
    const Atlas* atlas = world.services().atlas();
    return atlas ? atlas->Find(id) : nullptr;
}

// With anchors {0, 0} and {1, 1} the size is added to the parent's, so zero fills it; with equal
// anchors it is the whole size.
GameObject* UiObject(World& world, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size) {
    GameObject* o = world.CreateObject(name, parent, true);
    o->rect.anchorMin = anchorMin;
    o->rect.anchorMax = anchorMax;
    o->rect.anchoredPosition = position;
    o->rect.size = size;
    return o;
}

GameObject* RootCanvas(World& world, const char* name, int sortingOrder) {
    GameObject* root = UiObject(world, name, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    world.DontDestroyOnLoad(root);
    return root;
}

// A separate generator, so adverts never shift the game's own random sequence.
struct FailureGenerator {
    // The fixed seed gives each new generator the same sequence of draws.
    std::minstd_rand g{20240611u};
};
std::minstd_rand& FailureDraws() { return Context::Current().Get<FailureGenerator>().g; }
}  // namespace

HouseAdverts::~HouseAdverts() {
    // The view points back at this service, so that link is cut first. An advert still running
    // here ends without a call to its callback.
    if (auto* view = view_.get()) view->owner = nullptr;
    if (auto* o = advert_.get()) o->world().Destroy(o);
    if (auto* o = banner_.get()) o->world().Destroy(o);
}

float HouseAdverts::Now() { return World::HasCurrent() ? static_cast<float>(World::Current().time().realtimeSinceStartup) : 0.0f; }

void HouseAdverts::Initialize(const std::string& gameId, bool testMode) {
    // Only the first call starts the load wait: with loadSeconds 1, a call at 10 s means ready at
    // 11 s, and another at 10.5 s leaves that unchanged.
    if (!initialized_) readyAt_ = Now() + timings_.loadSeconds;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
}

void HouseAdverts::DropVanished() {
    // The world that held the advert is gone (a test's world, for one): nobody is left to tell.
    if (showing_ && !advert_.get()) {
        // With the view gone no Tick can end this advert, so without the reset IsReady would go on
        // refusing both video placements.
        showing_ = false;
        options_ = {};
    }
}

bool HouseAdverts::IsReady(const AdPlacement& placement) {
    DropVanished();
    const std::string id = placement.value_or(kVideo);
    if (id != kVideo && id != kRewardedVideo && id != kBanner) return false;
    if (!initialized_ || Now() < readyAt_) return false;
    return id == kBanner || !showing_;
}

void HouseAdverts::Show(const AdPlacement& placement, AdShowOptions options) {
    const std::string id = placement.value_or(kVideo);
    const bool canShow = IsReady(placement) && id != kBanner && World::HasCurrent();
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    // The draw is made only when the advert could be shown. A rate of 0 never fails, as no draw is
    // below 0; 0.25 fails about one show in four.
    if (!canShow || draw(FailureDraws()) < timings_.failureRate) {
        if (options.resultCallback) options.resultCallback(AdResult::Failed);
        return;
    }
    options_ = std::move(options);
    // These are set before BuildAdvert because the Tick at its end already reads them.
    showing_ = true;
    length_ = id == kRewardedVideo ? timings_.rewardedSeconds : timings_.videoSeconds;
    startedAt_ = Now();
    BuildAdvert(id);
}

void HouseAdverts::BuildAdvert(const std::string& placement) {
    World& world = World::Current();
    GameObject* root = RootCanvas(world, "HouseAdvert", kAdvertSortingOrder);
    advert_ = root->ref();
    auto* view = root->AddComponent<HouseAdvertView>();
    view->owner = this;
    view_ = view->ref<HouseAdvertView>();

    // The advert's art fills the screen and catches every touch meant for the game below.
    GameObject* art = UiObject(world, "Art", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* image = art->AddComponent<Image>();
    image->sprite = FindSprite(world, placement == kRewardedVideo ? "ads/house_ad_2" : "ads/house_ad_1");
    // Without art a plain colour still covers the game.
    if (!image->sprite) image->color = {0.33f, 0.72f, 1.0f, 1.0f};

    GameObject* ring = UiObject(world, "Countdown", root, {1, 1}, {1, 1}, {-110, -110}, {140, 140});
    ring->AddComponent<Image>()->sprite = FindSprite(world, "ads/countdown_ring");
    GameObject* number = UiObject(world, "Seconds", ring, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = number->AddComponent<Text>();
    text->fontSize = 64;
    countdown_ = text->ref<Text>();

    // Beside the countdown, clear of the art's "AD" tag in the top-left corner.
    GameObject* close = UiObject(world, "Close", root, {1, 1}, {1, 1}, {-270, -110}, {120, 120});
    close->AddComponent<Image>()->sprite = FindSprite(world, "ui/button_close");
    close->AddComponent<Button>()->onClick.AddListener(close->life(), [this] { Close(); });
    close_ = close->ref();
    // Before UI input and every component's update, so nothing behind the advert reads the key.
    world.afterInput.AddListener(root->life(), [view = view_, &world] {
        if (auto* v = view.get(); v && v->owner) v->owner->TakeBackKey(world);
    });
    // Sets the number and the close button before the first frame. A length of 0 finishes the
    // advert here, so the callback runs inside Show.
    Tick();
}

void HouseAdverts::TakeBackKey(World& world) {
    if (!showing_ || !world.input().backKeyDown()) return;
    // Taken even while the advert may not be closed yet, so an early press does not reach the game
    // behind.
    world.input().TakeBackKey();
    if (closable()) Close();
}

bool HouseAdverts::closable() const { return showing_ && Now() - startedAt_ >= timings_.closableAfterSeconds; }

float HouseAdverts::remaining() const {
    if (!showing_) return 0;
    float left = startedAt_ + length_ - Now();
    return left > 0 ? left : 0;
}

void HouseAdverts::Tick() {
    if (!showing_) return;
    float left = remaining();
    if (left <= 0) {
        Finish(AdResult::Finished);
        return;
    }
    if (auto* t = countdown_.get()) {
        char seconds[16];
        // Rounds up: 4.2 s left shows 5, and 0.3 s shows 1.
        std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(left + 0.999f));
        t->text = seconds;
    }
    if (auto* c = close_.get()) c->SetActive(closable());
}

// Does not ask closable(): Tick hides the button until then and TakeBackKey checks first, but a
// direct call ends the advert at once.
void HouseAdverts::Close() {
    if (showing_) Finish(remaining() > 0 ? AdResult::Skipped : AdResult::Finished);
}

void HouseAdverts::Finish(AdResult result) {
    showing_ = false;
    readyAt_ = Now() + timings_.loadSeconds;  // the next advert loads after this one
    if (auto* view = view_.get()) view->owner = nullptr;
    if (auto* o = advert_.get()) o->world().Destroy(o);
    advert_ = {};
    // The callback runs last, from a local copy, so it meets a service already at rest and may
    // call Show again. That call fails unless loadSeconds lets it be ready at once.
    AdShowOptions done = std::move(options_);
    options_ = {};
    if (done.resultCallback) done.resultCallback(result);
}

bool HouseAdverts::IsShowing() const { return showing_ && advert_.get(); }

// Read when the banner is built; one already built stays where it is until it is destroyed and
// shown again.
void HouseAdverts::SetBannerPosition(BannerPosition position) { bannerPosition_ = position; }

// Shares readyAt_ with the videos, so this turns false again for loadSeconds after each advert
// ends.
bool HouseAdverts::IsBannerLoaded() const { return initialized_ && Now() >= readyAt_; }

void HouseAdverts::ShowBanner(const std::string& placement) {
    if (placement != kBanner || !World::HasCurrent()) return;
    if (auto* b = banner_.get()) {
        b->SetActive(true);
        return;
    }
    World& world = World::Current();
    GameObject* root = RootCanvas(world, "HouseBanner", kBannerSortingOrder);
    const bool bottom = bannerPosition_ == BannerPosition::BottomCenter;
    const Vec2 anchor{0.5f, bottom ? 0.0f : 1.0f};
    GameObject* strip = UiObject(world, "Banner", root, anchor, anchor, {0, 0}, {kBannerWidth, kBannerHeight});
    // The pivot matches the anchor, so the strip lies just inside the edge: at the bottom it spans
    // 0 to 90 upwards.
    strip->rect.pivot = anchor;
    auto* image = strip->AddComponent<Image>();
    image->sprite = FindSprite(world, "ads/banner");
    image->raycastTarget = false;
    banner_ = root->ref();
}

void HouseAdverts::HideBanner(bool destroy) {
    auto* b = banner_.get();
    if (!b) return;
    if (destroy) {
        b->world().Destroy(b);
        // Cleared at once, so the next ShowBanner builds a new banner instead of reactivating the
        // one being destroyed.
        banner_ = {};
    } else {
        b->SetActive(false);
    }
}

bool HouseAdverts::bannerVisible() const {
    auto* b = banner_.get();
    return b && b->activeSelf() && !b->destroying();
}

}  // namespace platform
