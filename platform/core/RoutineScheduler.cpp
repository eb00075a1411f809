/*
 * Drives coroutines from their first step to the destruction of their frames. Start takes over the
 * frame and steps it at once; each Step records when the new wait began, and Run compares that
 * record with the clock to decide whom to step next. Finish destroys a frame but leaves its entry
 * in the list, marked, until Compact at the end of a Run moves it to the spares.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() { DestroyAll(); }

void RoutineScheduler::DestroyAll() {
    for (auto& r : routines_)
        if (r && r->handle) r->handle.destroy();
    routines_.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // From here the frame belongs to the scheduler, so the refusal below has to destroy it by
    // hand.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && (owner->dead_ || !owner->object_->activeInHierarchy())) {
        // Like the engine we follow, an inactive object cannot start routines.
        Debug::LogWarning(std::string(owner->typeName()) + " on " + owner->gameObject().Path() +
                          ": cannot start a routine while the object is inactive");
        h.destroy();
        return {};
    }
    // Finished entries are recycled so that starting a routine in play does not allocate.
    std::unique_ptr<RunningRoutine> r;
    if (!spare_.empty()) {
        r = std::move(spare_.back());
        spare_.pop_back();
        *r = RunningRoutine{};
    } else {
        r = std::make_unique<RunningRoutine>();
    }
    r->id = nextId_++;
    r->handle = h;
    r->owner = owner;
    // Entries are held by pointer, so this reference survives the list growing when the first step
    // starts further routines.
    RunningRoutine& ref = *r;
    routines_.push_back(std::move(r));
    Step(ref);
    return RoutineHandle{ref.id};
}

void RoutineScheduler::Step(RunningRoutine& r) {
    r.running = true;
    ++depth_;
    r.handle.resume();
    --depth_;
    r.running = false;
    auto& promise = r.handle.promise();
    // The promise stored the exception instead of letting it leave resume(), so the depth and
    // running flag above are already restored.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            World::LogFailure(r.owner, "routine", e);
        } catch (...) {
            Debug::LogWarning("a routine ended with an unknown error");
        }
        Finish(r);
        return;
    }
    if (r.handle.done() || r.stopRequested) {
        Finish(r);
        return;
    }
    r.waitFrame = clock_.frameCount;
    r.waitedInEndPhase = inEndOfFrame_;
    if (promise.wait.kind == RoutineWait::Kind::Seconds) r.waitUntil = clock_.time + promise.wait.seconds;
}

// A frame may only be destroyed while suspended. For a routine stopped from inside its own step
// this just leaves a request, and clears finished again so that the second call, made by Step
// after the suspension, gets past the first test.
void RoutineScheduler::Finish(RunningRoutine& r) {
    if (r.finished) return;
    r.finished = true;
    if (r.running) {
        r.stopRequested = true;  // destroyed once it suspends
        r.finished = false;
        return;
    }
    r.handle.destroy();
    r.handle = {};
}

// Ids start at 1, so an empty handle matches nothing.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id && !r->finished) Finish(*r);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& r : routines_)
        if (r->owner == owner && !r->finished) Finish(*r);
}

std::size_t RoutineScheduler::running() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->finished; }));
}

void RoutineScheduler::Run(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    // Routines started during this pass land beyond n; they already ran to their first wait and
    // are next looked at in a later Run.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.finished || r.running) continue;
        const RoutineWait& w = r.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::EndOfFrame:
                // A wait begun in frame 10's earlier phase ends in frame 10's end phase; one begun
                // in that end phase holds until frame 11, or a loop on EndOfFrame would resume too
                // early.
                ready = endOfFrame && (r.waitFrame < clock_.frameCount || !r.waitedInEndPhase);
                break;
            case RoutineWait::Kind::NextFrame:
                ready = !endOfFrame && r.waitFrame < clock_.frameCount;
                break;
            case RoutineWait::Kind::Seconds:
                // The tolerance absorbs rounding in the summed game time. Even a wait of 0 seconds
                // lasts until a later frame.
                ready = !endOfFrame && r.waitFrame < clock_.frameCount && r.waitUntil <= clock_.time + 1e-9;
                break;
            case RoutineWait::Kind::Until:
                if (!endOfFrame && r.waitFrame < clock_.frameCount) {
                    // Counted as running while its condition is tested: a condition that stops its own
                    // routine (say by deactivating the object) must not free itself mid-call.
                    r.running = true;
                    try {
                        ready = w.condition && w.condition();
                    } catch (const std::exception& e) {
                        World::LogFailure(r.owner, "routine condition", e);
                        r.stopRequested = true;
                    }
                    r.running = false;
                    if (r.stopRequested) {
                        ready = false;
                        Finish(r);
                    }
                }
                break;
            case RoutineWait::Kind::None:
                ready = !endOfFrame && r.waitFrame < clock_.frameCount;
                break;
        }
        if (ready && !r.finished) Step(r);
    }
    inEndOfFrame_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // Inside a nested step, callers up the stack still hold references to entries and indexes into
    // the list.
    if (depth_ > 0) return;
    // Keep the running ones in order (resume order is part of determinism); recycle the rest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->finished) spare_.push_back(std::move(routines_[i]));
        else routines_[kept++] = std::move(routines_[i]);
    }
    routines_.resize(kept);
}

}  // namespace platform
