// Context: the one owner of process-wide state. Each layer keeps its state (the current world and content,
// the registry, app state, storage folder, preferences, services, debug sinks, the random generator, ...)
// in a slot of the current context, and the static front doors (Time, Random, Debug, Preferences, ...)
// resolve through it. The app's GameSession makes one; every test gets a fresh one, so nothing leaks from
// one to the next. Contexts nest: the newest live one is current.
#pragma once
#include <cstddef>
#include <vector>

namespace platform {

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The innermost live context. With none live the program stops with a message: every program makes
    // one before it uses the engine (GameSession, RunApp, each tool's main, the test binary's main).
    static Context& Current();
    // The innermost live context, or null: for a destructor that only takes back what it registered, which
    // has nothing to take back once the last context has ended.
    static Context* CurrentOrNull();

    // The context's T, default-constructed on first use; slots are destroyed in reverse order of creation.
    template <class T>
    T& Get() {
        const std::size_t id = SlotId<T>();
        if (id < slots_.size() && slots_[id].object) return *static_cast<T*>(slots_[id].object);
        return *static_cast<T*>(Create(id, [] { return static_cast<void*>(new T()); },
                                       [](void* p) { delete static_cast<T*>(p); }));
    }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static std::size_t NextSlotId();
    template <class T>
    static std::size_t SlotId() {
        static const std::size_t id = NextSlotId();
        return id;
    }
    void* Create(std::size_t id, void* (*make)(), void (*destroy)(void*));

    std::vector<Slot> slots_;          // by slot id
    std::vector<std::size_t> created_;  // slot ids in creation order
};

}  // namespace platform
