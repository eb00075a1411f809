#include "platform/core/Context.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
// Live contexts, oldest first; the newest is current. One may go before the ones made after it.
std::vector<Context*>& live() {
    static std::vector<Context*> contexts;
    return contexts;
}
std::atomic<std::size_t> slotCount{0};
}  // namespace

Context::Context() { live().push_back(this); }

Context::~Context() {
    // A slot's destructor may still reach the context (a world logging as it frees its objects).
    while (!created_.empty()) {
        Slot& s = slots_[created_.back()];
        void* object = s.object;
        created_.pop_back();
        s.object = nullptr;
        s.destroy(object);
    }
    auto& contexts = live();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

Context& Context::Current() {
    if (live().empty()) {
        // Code that runs before its program made a context, or after it ended, would quietly keep state
        // no one owns: stop there instead.
        std::fputs("thwackery: no platform::Context is live: the program must make one before it uses the engine, "
                   "and end it last\n",
                   stderr);
        std::abort();
    }
    return *live().back();
}

Context* Context::CurrentOrNull() { return live().empty() ? nullptr : live().back(); }

std::size_t Context::NextSlotId() { return slotCount++; }

void* Context::Create(std::size_t id, void* (*make)(), void (*destroy)(void*)) {
    if (id >= slots_.size()) slots_.resize(id + 1);
    void* object = make();
    slots_[id] = {object, destroy};
    created_.push_back(id);
    return object;
}

}  // namespace platform
