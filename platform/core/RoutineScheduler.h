// RoutineScheduler: the world's timed routines. Starts a routine (it runs to its first wait at once), resumes each
// by the kind of its wait in the frame's routine phases, and stops them by handle or by owner.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace platform {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& clock) : clock_(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // An owner that is destroyed or inactive cannot start one: the routine is dropped with a warning.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    std::size_t running() const;

private:
    friend class World;
    struct RunningRoutine {
        unsigned long id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint64_t waitFrame = 0;  // frame in which the current wait began
        bool waitedInEndPhase = false;
        double waitUntil = 0;        // Seconds: game time at which the wait ends
        bool running = false;        // inside resume() right now
        bool stopRequested = false;  // stop once it suspends
        bool finished = false;
    };
    // The frame's routine phases: after the Updates, and at the end of the frame.
    void Run(bool endOfFrame);
    void Step(RunningRoutine& r);
    void Finish(RunningRoutine& r);
    void Compact();
    void DestroyAll();  // frees every routine without resuming it (the world going away)

    const TimeState& clock_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<std::unique_ptr<RunningRoutine>> spare_;  // finished entries, reused by Start
    unsigned long nextId_ = 1;
    int depth_ = 0;  // nested resumes: a routine's step may start or stop others
    bool inEndOfFrame_ = false;
};

}  // namespace platform
