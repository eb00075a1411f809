// Route: the soak player's way through the screens around the levels. Each frame it looks at the active
// scene and its open panels and taps the next button, as a player would: skip the intro, play from the
// title, pick the next level in the grid, close the tutorial, pause now and then (resume, restart or
// exit), set off the dynamite when it is offered, and on the results go on, replay, watch an advert for
// a bonus or go home. The levels come in order, 1 to the last and around again (a replay or an exit
// plays a level once more); a level the grid still shows locked is started the way its block starts it.
// The bot (app/Bot.h) plays the lawn itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace platform {
class World;
class GameObject;
}

namespace soak {

class Route {
public:
    explicit Route(int32_t lastLevel) : lastLevel_(lastLevel) {}

    // The pointer events of this frame: a tap goes down now and lifts on the next frame.
    std::vector<platform::PointerEvent> Next(platform::World& world, double dt);

    int32_t levelsStarted() const { return levelsStarted_; }
    int32_t lapsCompleted() const { return laps_; }
    // Seconds since the scene last changed; a long stay means the route is stuck.
    double secondsInScene() const { return inScene_; }
    long taps() const { return taps_; }
    // The last button tapped, for messages.
    const std::string& lastTap() const { return lastTap_; }

private:
    bool Tap(platform::World& world, const std::string& path, std::vector<platform::PointerEvent>& out);
    bool Tap(platform::GameObject& o, const std::string& what, std::vector<platform::PointerEvent>& out);
    bool Active(platform::World& world, const std::string& path) const;
    void OnScene(const std::string& scene);
    void InGrid(platform::World& world, std::vector<platform::PointerEvent>& out);
    void InLevel(platform::World& world, std::vector<platform::PointerEvent>& out);
    void OnResults(platform::World& world, std::vector<platform::PointerEvent>& out);
    void Advance();

    int32_t lastLevel_;
    int32_t wanted_ = 1;        // the level the route plays next
    int32_t levelsStarted_ = 0;
    int32_t laps_ = 0;
    int32_t visit_ = 0;         // level scenes entered, for choosing the pause action
    int32_t results_ = 0;       // results screens seen, for choosing the way on
    int32_t gridVisits_ = 0;
    int32_t losses_ = 0;
    bool paused_ = false;       // this level visit has had its pause
    bool retried_ = false;      // the wanted level has been replayed after a loss
    std::string scene_;
    double inScene_ = 0;
    double idle_ = 0;           // seconds since the last tap
    std::vector<platform::PointerEvent> lifts_;
    long taps_ = 0;
    std::string lastTap_;
};

}  // namespace soak
