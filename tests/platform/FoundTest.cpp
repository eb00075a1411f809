// Tests of the references a component looks up itself: their handles read as null once the target's object is
// destroyed, an optional one says so in its type, and a required one missing fails at Awake, naming the object
// searched and the type looked for.
#include "platform/core/Found.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/ConfigError.h"
#include "platform/core/World.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;
using enginetest::Probe;

class FoundTest : public EngineFixture {};

// Carries no data: the tests compare its address and look for its type name in error messages.
struct Target : Component {};

// Takes a Target from where it is told to look; a required one fails its Awake when there is none.
struct Seeker : Component {
    // Seen from the object the Seeker is added to. The first test puts the Seeker on Mid, so Child
    // finds a Target on Low and Parent one on Top.
    enum class Where { Self, Child, Parent };
    // Static because AddComponent runs Awake before it returns, which leaves no moment to set a
    // field on the new instance. The values carry over from one Seeker to the next, so a test sets
    // them before it adds one.
    static inline Where where = Where::Self;
    static inline bool required = true;
    Ref<Target> target;
    OptionalRef<Target> maybe;
    // Set as the last step of Awake, so it stays false when Require throws.
    bool awoken = false;

    void Awake() override {
        Target* found = where == Where::Self    ? GetComponent<Target>()
                        : where == Where::Child ? GetComponentInChildren<Target>()
                                                : GetComponentInParent<Target>();
        // Filled before the required check and from the same lookup; a null result simply gives an
        // empty handle.
        maybe = RefTo(found);
        if (required) target = Require(found, gameObject(), "on it");
        awoken = true;
    }
};

TEST_F(FoundTest, AFoundReferenceReadsAsNullOnceItsTargetsObjectIsDestroyed) {
    struct Case {
        const char* name;
        Seeker::Where where;
        // Destroying the seeker's object, Mid, also takes Low below it but leaves Top standing,
        // which is why the last row expects its target to survive.
        bool destroySeeker;  // else the target's own object goes
        bool targetGoes;
    };
    const Case cases[] = {
        {"a child's part, the child destroyed", Seeker::Where::Child, false, true},
        {"a parent's part, the parent destroyed", Seeker::Where::Parent, false, true},
        {"its own object's part, the object destroyed", Seeker::Where::Self, true, true},
        {"a child's part, the seeker's object destroyed with the child", Seeker::Where::Child, true, true},
        {"a parent's part, only the seeker's object destroyed", Seeker::Where::Parent, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* top = world.CreateObject("Top");
        Ref<GameObject> topRef = top->ref();
        GameObject* mid = world.CreateObject("Mid", top);
        GameObject* low = world.CreateObject("Low", mid);
        // For Self the target sits on Mid, next to the seeker.
        GameObject* targetObject = c.where == Seeker::Where::Child ? low : c.where == Seeker::Where::Parent ? top : mid;
        Target* target = targetObject->AddComponent<Target>();
        // The target is already in place and both switches must be set before the Seeker is added,
        // as its Awake does the lookup at once.
        Seeker::where = c.where;
        Seeker::required = true;
        Seeker* seeker = mid->AddComponent<Seeker>();
        ASSERT_EQ(seeker->target.get(), target);
        ASSERT_EQ(seeker->maybe.get(), target);
        // The step below may destroy the seeker, so from there on it is reached through this
        // handle and not through the raw pointer.
        Ref<Seeker> seekerRef = seeker->ref<Seeker>();
        Ref<Target> kept = seeker->target;  // outlives the seeker

        world.Destroy(c.destroySeeker ? mid : targetObject);
        EXPECT_EQ(kept.get(), target) << "the object stays until the end of the frame";
        Step();
        // Checks both directions: the handle must empty when the target goes, and must still point
        // to it when only the seeker went.
        EXPECT_EQ(kept.get() == nullptr, c.targetGoes);
        if (c.targetGoes) {
            EXPECT_THROW((void)*kept, ConfigError) << "an empty handle is a configuration error";
        }
        // True only for the first row, where Low alone is destroyed; in the others Mid goes,
        // either itself or along with Top.
        if (Seeker* s = seekerRef.get()) {
            EXPECT_EQ(s->target.get() == nullptr, c.targetGoes);
            EXPECT_EQ(s->maybe.get() == nullptr, c.targetGoes);
            EXPECT_EQ(static_cast<bool>(s->maybe), !c.targetGoes);
        }
        // The rows share one world, so whatever is left of this tree is removed, with a step to
        // carry it out, before the next row builds its own.
        if (GameObject* left = topRef.get()) world.Destroy(left);
        Step();
    }
}

TEST_F(FoundTest, ALookupThatFoundNothingIsAnEmptyHandle) {
    // The cast gives RefTo its type, which a bare nullptr could not.
    EXPECT_FALSE(RefTo(static_cast<Target*>(nullptr)));
    EXPECT_FALSE(OptionalRef<Target>(RefTo(static_cast<Target*>(nullptr))));
    // Caught by hand and not with EXPECT_THROW, because the message is checked too: it names the
    // type even though there is no object to name.
    try {
        (void)*RefTo(static_cast<Target*>(nullptr));
        FAIL() << "an empty handle was used without an error";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("Target"), std::string::npos) << e.what();
    }
    GameObject* o = world.CreateObject("Lonely");
    EXPECT_EQ(RefTo(o).get(), o);
}

TEST_F(FoundTest, ARequiredReferenceMissingAtAwakeFailsThereNamingTheObjectAndTheTypeLookedFor) {
    Seeker::where = Seeker::Where::Self;
    Seeker::required = true;
    GameObject* parent = world.CreateObject("Lawn");
    GameObject* o = world.CreateObject("Hole", parent);
    // A component of another type on the same object must not satisfy the lookup.
    o->AddComponent<Probe>("p");
    // The error from Awake does not reach this caller: AddComponent still returns the component,
    // and the failure shows up in the log.
    Seeker* seeker = o->AddComponent<Seeker>();
    EXPECT_FALSE(seeker->awoken) << "Awake stops at the missing reference";
    EXPECT_FALSE(seeker->target);
    // The object is named by its path from the root, and the failure is logged exactly once.
    const auto lines = LogLinesWith({"Seeker", "Awake", "\"Lawn/Hole\": no Target on it"});
    EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(log.lines());

    Seeker::required = false;
    Seeker* optional = world.CreateObject("Other")->AddComponent<Seeker>();
    EXPECT_TRUE(optional->awoken) << "an optional reference may stay empty";
    EXPECT_FALSE(optional->maybe);
    // An empty optional reference is silent: no log line mentions the object.
    EXPECT_EQ(LogLinesWith({"Other"}).size(), 0u);
}

TEST_F(FoundTest, RequireRaisesTheConfigurationErrorItself) {
    GameObject* o = world.CreateObject("Box");
    try {
        (void)Require(o->GetComponent<Target>(), *o, "on it or below it");
        FAIL() << "a missing required reference was taken";
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "\"Box\": no Target on it or below it");
    }
    Target* t = o->AddComponent<Target>();
    EXPECT_EQ(Require(o->GetComponent<Target>(), *o, "on it").get(), t);
}

}  // namespace
