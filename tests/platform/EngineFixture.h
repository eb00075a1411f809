// EngineFixture: a world made current and stepped frame by frame by the headless back end,
// a journal the test components write their lifecycle calls to, and the debug log kept in memory.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Frame.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace enginetest {

using Calls = std::vector<std::string>;

// Every call the probes saw, in order, as "label:Hook".
inline Calls& Journal() {
    static Calls calls;
    return calls;
}
inline void Note(const std::string& entry) { Journal().push_back(entry); }

// A component that writes each lifecycle call to the journal and can run a hook in Start and Update.
class Probe : public platform::Component {
public:
    Probe() = default;
    explicit Probe(std::string label_) : label(std::move(label_)) {}
    std::string label = "probe";
    std::function<void(Probe&)> onStart, onUpdate;
    int starts = 0, updates = 0;
    template <class V>
    void Reflect(V& v) {
        v("label", label);
    }

protected:
    void Awake() override { Note(label + ":Awake"); }
    void OnEnable() override { Note(label + ":OnEnable"); }
    void Start() override {
        ++starts;
        Note(label + ":Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        Note(label + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note(label + ":OnDisable"); }
    void OnDestroy() override { Note(label + ":OnDestroy"); }
};

// Registers Probe once, so it carries its type name into logs and can appear in content fixtures.
inline void RegisterProbe() {
    if (!platform::Registry::Get().Find("Probe")) platform::Registry::Get().Add<Probe>("Probe");
}

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;  // seconds; a binary fraction, so game time adds up exactly

    EngineFixture() {
        RegisterProbe();
        Journal().clear();
        world.MakeCurrent();
    }

    // The calls journalled since the last Take.
    Calls Take() {
        Calls out;
        out.swap(Journal());
        return out;
    }

    // Runs frames of dt seconds with the events queued so far (they go into the first of them).
    void Step(int frames = 1, double dt = kFrame) {
        backend.SetStep(dt);
        for (int i = 0; i < frames; ++i) {
            platform::RawInput raw;
            double step = 0;
            backend.NextFrame(raw, step);
            platform::RunFrame(world, raw, step);
        }
    }
    void Down(float x, float y, long finger = 0) { Queue(platform::PointerEvent::Kind::Down, x, y, finger); }
    void Move(float x, float y, long finger = 0) { Queue(platform::PointerEvent::Kind::Move, x, y, finger); }
    void Up(float x, float y, long finger = 0) { Queue(platform::PointerEvent::Kind::Up, x, y, finger); }
    void Cancel(float x, float y, long finger = 0) { Queue(platform::PointerEvent::Kind::Cancel, x, y, finger); }

    // The debug lines that mention every one of the given pieces.
    std::vector<std::string> LogLinesWith(std::initializer_list<std::string_view> pieces) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            bool all = true;
            for (auto p : pieces) all = all && line.find(p) != std::string::npos;
            if (all) out.push_back(line);
        }
        return out;
    }

    platform::HeadlessBackend backend;  // its keys, app notifications and screen size reach the next frame
    platform::World world;
    platform::MemoryLog log;

private:
    void Queue(platform::PointerEvent::Kind kind, float x, float y, long finger) { backend.Pointer(kind, finger, x, y); }
};

}  // namespace enginetest
