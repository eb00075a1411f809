// Tests of the world: the component lifecycle, lookups by position, deferred destruction, scene loads,
// the frame clock and the error boundary around components' calls.
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ConfigError.h"
#include "platform/content/EngineTypes.h"
#include "platform/core/InputState.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::EngineFixture;
using enginetest::Probe;

class WorldTest : public EngineFixture {};

// --- lifecycle -------------------------------------------------------------------------------

TEST_F(WorldTest, LifecycleRunsInOrderOnALiveObject) {
    GameObject* o = world.CreateObject("Box");
    // The probe notes each lifecycle call as "label:Hook". Take returns the notes gathered since
    // the last Take, so every expectation here covers just the steps between two of them.
    auto* p = o->AddComponent<Probe>("p");
    EXPECT_EQ(Take(), (Calls{"p:Awake", "p:OnEnable"})) << "Awake and OnEnable run inside AddComponent";

    // Start waits for the frame and does not run inside AddComponent, which lets the code that
    // adds a component set its fields first.
    Step();
    EXPECT_EQ(Take(), (Calls{"p:Start", "p:Update"}));
    Step(2);
    EXPECT_EQ(Take(), (Calls{"p:Update", "p:Update"}));

    // Disabling calls OnDisable at once, without waiting for a frame.
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"p:OnDisable"}));
    Step(2);
    EXPECT_EQ(Take(), Calls{}) << "a disabled component gets no Update";
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"p:OnEnable", "p:Update"})) << "Start runs once only";

    o->SetActive(false);
    // The step between the two calls leaves no note of its own, so the list below proves that this
    // frame had no Update.
    Step();
    o->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p:OnDisable", "p:OnEnable"})) << "no Update while the object is inactive";

    // Destroy only marks the object. It still gets its Update in the next frame, and is taken down
    // at that frame's end.
    world.Destroy(o);
    EXPECT_EQ(Take(), Calls{});
    Step();
    EXPECT_EQ(Take(), (Calls{"p:Update", "p:OnDisable", "p:OnDestroy"}));
    Step();
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(WorldTest, ObjectBuiltInactiveWakesAtItsFirstActivation) {
    GameObject* parent = world.CreateObject("Parent");
    // Made inactive before it has components. Had it been active, AddComponent would have run
    // Awake and OnEnable on the spot.
    parent->SetActive(false);
    parent->AddComponent<Probe>("parent");
    GameObject* child = world.CreateObject("Child", parent);
    child->AddComponent<Probe>("child");
    GameObject* grandchild = world.CreateObject("Grandchild", child);
    grandchild->SetActive(false);
    grandchild->AddComponent<Probe>("grandchild");
    Step(3);
    EXPECT_EQ(Take(), Calls{}) << "nothing of an inactive tree wakes";

    // Waking goes down the tree object by object: a parent's Awake and OnEnable both run before
    // its child's. A child's Awake can therefore count on a parent that is ready.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}))
        << "a descendant that is inactive itself stays asleep";
    Step();
    EXPECT_EQ(Take(), (Calls{"parent:Start", "child:Start", "parent:Update", "child:Update"}));

    // The grandchild wakes here, but no frame runs before its parent is switched off again, so its
    // Start is still owed. It has to survive the disabling and run once in the next frame.
    grandchild->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"grandchild:Awake", "grandchild:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"parent:OnDisable", "child:OnDisable", "grandchild:OnDisable"}));
    parent->SetActive(true);
    Step();
    // The grandchild's Start precedes even its parent's Update, because the Starts of a frame all
    // come before its Updates.
    EXPECT_EQ(Take(), (Calls{"parent:OnEnable", "child:OnEnable", "grandchild:OnEnable", "grandchild:Start",
                             "parent:Update", "child:Update", "grandchild:Update"}))
        << "Awake runs once; the late Start still comes before the first Update";
}

TEST_F(WorldTest, ComponentAddedDisabledWakesButStartsOnlyOnceEnabled) {
    GameObject* o = world.CreateObject("Box");
    // Built by hand because AddComponent would enable the probe at once. AddComponentPtr takes
    // over the ownership and returns a base pointer, hence the cast.
    auto owned = std::make_unique<Probe>("p");
    owned->SetEnabled(false);
    auto* p = static_cast<Probe*>(o->AddComponentPtr(std::move(owned)));
    // Awake depends on the object being active, OnEnable and Start on the component being enabled
    // as well.
    EXPECT_EQ(Take(), (Calls{"p:Awake"}));
    Step(2);
    EXPECT_EQ(Take(), Calls{});
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"p:OnEnable", "p:Start", "p:Update"}));
}

TEST_F(WorldTest, EveryStartOfAFrameRunsBeforeItsUpdatesAndUpdatesFollowCreationOrder) {
    world.CreateObject("A")->AddComponent<Probe>("a");
    world.CreateObject("B")->AddComponent<Probe>("b");
    // Drops the Awake and OnEnable notes of the setup.
    Take();
    Step(2);
    EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:Update", "b:Update", "a:Update", "b:Update"}));
}

// A component whose class has no Update of its own, and one that takes its Update from its base class.
class Quiet : public Component {};
// Declares no Update itself, so a test for one that looked at the class alone would wrongly leave
// it out of the frame.
class InheritedProbe : public Probe {
public:
    using Probe::Probe;
};

TEST_F(WorldTest, ComponentsWithoutAnUpdateLeaveTheFrameWhileTheOthersKeepCreationOrder) {
    // The quiet components sit before, between and after the probes, so leaving them out must not
    // shift or reorder the rest.
    world.CreateObject("Q0")->AddComponent<Quiet>();
    world.CreateObject("A")->AddComponent<Probe>("a");
    world.CreateObject("Q1")->AddComponent<Quiet>();
    GameObject* b = world.CreateObject("B");
    b->AddComponent<InheritedProbe>("b");
    world.CreateObject("Q2")->AddComponent<Quiet>();
    Take();
    Step(2);
    EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:Update", "b:Update", "a:Update", "b:Update"}));

    // Added after frames have already run: newcomers go behind the existing components, and here
    // too a quiet one stands between them.
    world.CreateObject("C")->AddComponent<Probe>("c");
    world.CreateObject("Q3")->AddComponent<Quiet>();
    world.CreateObject("D")->AddComponent<Probe>("d");
    Take();
    Step();
    EXPECT_EQ(Take(), (Calls{"c:Start", "d:Start", "a:Update", "b:Update", "c:Update", "d:Update"}));
    // Removes one from the middle. The frame that takes it down is thrown away with the next Take,
    // and the one after shows that the others kept their order.
    world.Destroy(b);
    Step();
    Take();
    Step();
    EXPECT_EQ(Take(), (Calls{"a:Update", "c:Update", "d:Update"}));
}

TEST_F(WorldTest, ComponentCreatedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    auto* spawner = world.CreateObject("Spawner")->AddComponent<Probe>("spawner");
    spawner->onUpdate = [this](Probe& self) {
        // The count already includes the Update in progress, so this is true in the first Update
        // only and a single object is spawned.
        if (self.updates == 1) world.CreateObject("Spawned")->AddComponent<Probe>("spawned");
    };
    Step();
    // The newcomer wakes inside the spawner's Update, but neither starts nor updates in that
    // frame, even though its creator is still in the middle of it.
    EXPECT_EQ(Take(), (Calls{"spawner:Awake", "spawner:OnEnable", "spawner:Start", "spawner:Update", "spawned:Awake",
                             "spawned:OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"spawned:Start", "spawner:Update", "spawned:Update"}));
}

TEST_F(WorldTest, TreeBuiltWhileBuildingWakesInTreeOrderWhenWoken) {
    // While building is on, AddComponent does not wake anything. Components can then find the
    // finished tree in their Awake, and not one that is still growing.
    world.SetBuilding(true);
    GameObject* root = world.CreateObject("Root");
    root->AddComponent<Probe>("root");
    GameObject* a = world.CreateObject("A", root);
    a->AddComponent<Probe>("a");
    world.CreateObject("A1", a)->AddComponent<Probe>("a1");
    GameObject* hidden = world.CreateObject("Hidden", root);
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("hidden");
    world.CreateObject("B", root)->AddComponent<Probe>("b");
    // Ending the build wakes nothing by itself. The tree sleeps until Wake is called on its root.
    world.SetBuilding(false);
    EXPECT_EQ(Take(), Calls{}) << "a tree being built stays asleep";

    // Depth first, each object before its children: A1 wakes before B. Hidden is inactive itself,
    // so Wake passes it over and its first activation wakes it later.
    world.Wake(root);
    EXPECT_EQ(Take(), (Calls{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake",
                             "b:OnEnable"}));
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"hidden:Awake", "hidden:OnEnable"}));
}

// --- lookups ---------------------------------------------------------------------------------

struct Marker : Component {
    explicit Marker(std::string id_) : id(std::move(id_)) {}
    std::string id;
};
struct Other : Component {};

std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
    std::vector<std::string> out;
    for (auto* m : markers) out.push_back(m->id);
    return out;
}

// Root(Other)
//   Deep                 no Marker itself, but its child has one: depth-first must find it before Shallow's
//     Deep1 (Marker d1)
//   Off (inactive, Marker off)
//     Off1 (Marker off1)
//   Shallow (Marker s, Marker s2, Other)
class WorldLookupTest : public WorldTest {
protected:
    // Deep comes before Shallow among the children and Off lies between them, so the order of
    // results tells depth-first from breadth-first search, and the inactive branch would show up
    // in the middle.
    WorldLookupTest() {
        root = world.CreateObject("Root");
        root->AddComponent<Other>();
        deep = world.CreateObject("Deep", root);
        deep1 = world.CreateObject("Deep1", deep);
        deep1->AddComponent<Marker>("d1");
        off = world.CreateObject("Off", root);
        off->SetActive(false);
        off->AddComponent<Marker>("off");
        world.CreateObject("Off1", off)->AddComponent<Marker>("off1");
        shallow = world.CreateObject("Shallow", root);
        shallow->AddComponent<Marker>("s");
        shallow->AddComponent<Marker>("s2");
        shallow->AddComponent<Other>();
    }
    GameObject *root, *deep, *deep1, *off, *shallow;
};

TEST_F(WorldLookupTest, InChildrenIsDepthFirstOwnFirstAndActiveOnly) {
    // Shallow's marker is closer to the root, yet Deep's whole branch is searched first.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, "d1");
    EXPECT_EQ(shallow->GetComponentInChildren<Marker>()->id, "s") << "own object first";
    EXPECT_EQ(root->GetComponentInChildren<Other>(), root->GetComponent<Other>());
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"d1", "s", "s2"}));
    // Passing true takes in inactive objects, at their place in the tree order and not at the end.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<std::string>{"d1", "off", "off1", "s", "s2"}));
    EXPECT_EQ(off->GetComponentInChildren<Marker>(), nullptr) << "an inactive object finds nothing below itself";
    EXPECT_EQ(off->GetComponentInChildren<Marker>(true)->id, "off");

    // Deep1 is still active itself, but an inactive ancestor hides it, so the search goes on to
    // Shallow.
    deep->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, "s");
}

TEST_F(WorldLookupTest, InParentIsOwnObjectThenAncestors) {
    // The object's own component is found before the root's, though both have one.
    EXPECT_EQ(shallow->GetComponentInParent<Other>(), shallow->GetComponent<Other>());
    EXPECT_EQ(deep1->GetComponentInParent<Other>(), root->GetComponent<Other>());
    EXPECT_EQ(deep1->GetComponentInParent<Marker>()->id, "d1");
    EXPECT_EQ(deep->GetComponentInParent<Marker>(), nullptr) << "descendants are not searched";
}

TEST_F(WorldLookupTest, FindObjectOfTypeSeesActiveObjectsOnly) {
    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, "d1");
    EXPECT_EQ(Ids(world.FindObjectsOfType<Marker>()), (std::vector<std::string>{"d1", "s", "s2"}));
    deep->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, "s");
    // Everything hangs below this root, and its own component disappears from the search as well.
    root->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Other>(), nullptr);
}

TEST_F(WorldLookupTest, ObjectsByTagAreActiveAndNotDestroyed) {
    deep->tag = "Hole";
    off->tag = "Hole";
    shallow->tag = "Hole";
    EXPECT_EQ(world.FindGameObjectsWithTag("Hole"), (std::vector<GameObject*>{deep, shallow}));
    // No frame is run: the object still exists, but the lookup leaves it out from the moment
    // Destroy is called.
    world.Destroy(shallow);
    EXPECT_EQ(world.FindGameObjectsWithTag("Hole"), (std::vector<GameObject*>{deep}));
    EXPECT_TRUE(world.FindGameObjectsWithTag("Mole").empty());
}

TEST_F(WorldLookupTest, PathsNameObjectsFromTheRoot) {
    EXPECT_EQ(world.Find("Root/Deep/Deep1"), deep1);
    // The path read back from the found object is the one it was found by.
    EXPECT_EQ(world.Find("Root/Off/Off1")->Path(), "Root/Off/Off1") << "inactive objects are found by path";
    EXPECT_EQ(root->Find("Shallow"), shallow);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(world.Find("Root/Nope"), nullptr);
    EXPECT_EQ(world.Find("Deep"), nullptr) << "paths start at a root";
}

TEST_F(WorldLookupTest, SameNamedSiblingsAreFoundByTheirRank) {
    // Siblings of the same name are numbered in sibling order. The first one is written without a
    // number, the second is [1] and the third [2].
    GameObject* second = world.CreateObject("Shallow", root);
    GameObject* third = world.CreateObject("Shallow", root);
    EXPECT_EQ(world.Find("Root/Shallow"), shallow);
    EXPECT_EQ(world.Find("Root/Shallow[1]"), second);
    EXPECT_EQ(root->Find("Shallow[2]"), third);
    EXPECT_EQ(root->Find("Shallow[3]"), nullptr);
    // UniquePath adds the number where it is needed to find the same object again.
    EXPECT_EQ(third->UniquePath(), "Root/Shallow[2]");
    EXPECT_EQ(shallow->UniquePath(), "Root/Shallow");
    // Ranks move up at once, with no frame in between: the former [1] now answers to the plain
    // name.
    world.Destroy(shallow);
    EXPECT_EQ(world.Find("Root/Shallow"), second) << "an object being destroyed no longer takes a rank";
}

// --- deferred destruction ----------------------------------------------------------------------

TEST_F(WorldTest, DestroyedObjectStaysUntilTheEndOfTheFrameThenReadsAsGone) {
    GameObject* victim = world.CreateObject("Victim");
    GameObject* child = world.CreateObject("Child", victim);
    auto* vp = victim->AddComponent<Probe>("victim");
    child->AddComponent<Probe>("child");
    // Handles do not keep their target alive. They turn false once it is gone, where the raw
    // pointers above would dangle.
    Ref<GameObject> victimRef = victim->ref();
    Ref<GameObject> childRef = child->ref();
    Ref<Probe> probeRef = vp->ref<Probe>();

    bool seenDuringFrame = false;
    auto* killer = world.CreateObject("Killer")->AddComponent<Probe>("killer");
    // Waits for the second Update, so that the first frame, with its Starts, is over and cleared
    // by Take. The killer was created last, so both victims have had their Update by the time it
    // acts.
    killer->onUpdate = [&](Probe& self) {
        if (self.updates != 2) return;
        world.Destroy(victimRef.get());
        // Destroy has been called, but all three handles must still be readable. The destroying
        // flag is what tells such an object from an untouched one.
        seenDuringFrame = victimRef && childRef && probeRef && victimRef->destroying();
    };
    Step();
    Take();
    Step();
    EXPECT_TRUE(seenDuringFrame) << "handles still read the object in the frame that destroys it";
    // The victim is taken down before its child, and on each object OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(Take(), (Calls{"victim:Update", "child:Update", "killer:Update", "victim:OnDisable", "victim:OnDestroy",
                             "child:OnDisable", "child:OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "descendants go with their object";
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world.Find("Victim"), nullptr);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), killer);
    Step(2);
    EXPECT_EQ(Take(), (Calls{"killer:Update", "killer:Update"}));
}

TEST_F(WorldTest, DestroyingAChildLeavesItsParentAndSiblings) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* a = world.CreateObject("A", parent);
    GameObject* b = world.CreateObject("B", parent);
    Ref<GameObject> aRef = a->ref();
    world.Destroy(a);
    // The repeated call must not queue the object again, or it would be taken down twice.
    world.Destroy(a);  // twice is harmless
    Step();
    EXPECT_FALSE(aRef);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{b}));
    // B was at index 1 and moves up to 0 when A leaves the parent's list.
    EXPECT_EQ(b->SiblingIndex(), 0);
}

// A component that destroys another object from its own OnDestroy.
struct TakesAlong : Component {
    Ref<GameObject> other;
    void OnDestroy() override { world().Destroy(other.get()); }
};

TEST_F(WorldTest, ObjectDestroyedFromOnDestroyGoesInTheSameFrame) {
    GameObject* first = world.CreateObject("First");
    GameObject* second = world.CreateObject("Second");
    second->AddComponent<Probe>("second");
    // Stored as a handle, so OnDestroy would not meet a dangling pointer had the other object gone
    // first.
    first->AddComponent<TakesAlong>()->other = second->ref();
    Ref<GameObject> secondRef = second->ref();
    world.Destroy(first);
    Take();
    Step();
    // The second object is marked while the end-of-frame destruction is already under way, so that
    // pass has to take in objects added to it as it runs.
    EXPECT_FALSE(secondRef);
    // The second object still starts and updates, because nothing had marked it before the end of
    // the frame.
    EXPECT_EQ(Take(), (Calls{"second:Start", "second:Update", "second:OnDisable", "second:OnDestroy"}));
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(WorldTest, DestroyedListenerIsNeverCalledAndItsSubscriptionIsGone) {
    Event<int> scored;
    GameObject* listener = world.CreateObject("Listener");
    auto* p = listener->AddComponent<Probe>("listener");
    int heard = 0;
    // The watch ties the subscription to the component's life, so no one has to unsubscribe by
    // hand. The lambda does not touch the component, so a late call would be counted and seen.
    scored.AddListener(p->lifeWatch(), [&](int points) { heard += points; });
    scored.Invoke(5);
    world.Destroy(listener);
    scored.Invoke(7);
    // Both 5 and 7 were heard: the second call came after Destroy but before the end of the frame.
    EXPECT_EQ(heard, 12) << "a listener is still subscribed until the end of the frame";
    Step();
    EXPECT_EQ(scored.ListenerCount(), 0u);
    scored.Invoke(100);
    EXPECT_EQ(heard, 12);
}

// --- scenes ----------------------------------------------------------------------------------

class WorldSceneTest : public WorldTest {
protected:
    WorldSceneTest() {
        // Each scene holds one root object "<scene>Root" with a probe labelled after the scene.
        world.scenes().SetBuilder([this](World& w, const std::string& name) {
            // Counts the scenes built, which lets a test tell a load that is waiting from one that
            // was carried out.
            ++builds;
            GameObject* r = w.CreateObject(name + "Root");
            r->AddComponent<Probe>(name);
        });
    }
    int builds = 0;
};

TEST_F(WorldSceneTest, LoadHappensAtTheEndOfTheFrameAndKeepsObjectsMarkedToSurvive) {
    // LoadNow builds at once, outside a frame, so the objects of scene One can be looked up on the
    // next lines.
    world.scenes().LoadNow("One");
    GameObject* keeper = world.CreateObject("Keeper");
    GameObject* keeperChild = world.CreateObject("KeeperChild", keeper);
    auto* keep = keeperChild->AddComponent<Probe>("keep");
    world.DontDestroyOnLoad(keeperChild);  // marks the whole tree from its root
    Ref<GameObject> oldRoot = world.Find("OneRoot")->ref();
    auto* one = world.Find("OneRoot")->GetComponent<Probe>();

    std::vector<std::string> changes;
    // Tied to a component that survives the load, so it hears the change.
    world.scenes().activeChanged.AddListener(keep->lifeWatch(), [&](const std::string& n) {
        changes.push_back(n);
        enginetest::Note("changed:" + n);
    });
    // Tied to a component of the old scene. That scene is destroyed before the notification is
    // sent, so this listener must add nothing to the list.
    world.scenes().activeChanged.AddListener(one->lifeWatch(), [&](const std::string& n) { changes.push_back("old scene saw " + n); });
    one->onUpdate = [this](Probe& self) {
        // The request is made in the middle of a frame: the keeper, updated after this component,
        // must still get its Update before the old scene goes.
        if (self.updates == 2) world.scenes().Request("Two");
    };

    Step();
    Take();
    Step();
    // The old scene is fully taken down before the new one is built, so the objects of the two
    // scenes do not meet.
    EXPECT_EQ(Take(), (Calls{"One:Update", "keep:Update", "One:OnDisable", "One:OnDestroy", "Two:Awake", "Two:OnEnable",
                             "changed:Two"}))
        << "the requesting frame runs to its end; the new scene wakes before the notification";
    EXPECT_EQ(changes, (std::vector<std::string>{"Two"}));
    EXPECT_EQ(world.scenes().activeName(), "Two");
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(world.Find("Keeper/KeeperChild"), keeperChild);
    EXPECT_FALSE(world.scenes().hasPending());

    Step();
    // The keeper was created before the new scene's objects and so updates first. It is not
    // started a second time.
    EXPECT_EQ(Take(), (Calls{"Two:Start", "keep:Update", "Two:Update"})) << "the new scene's Starts come before its first Update";
    EXPECT_EQ(keep->starts, 1);
}

TEST_F(WorldSceneTest, ALoadWhoseSceneIsNotReadyStaysPendingAndTheOldSceneRunsOn) {
    world.scenes().LoadNow("One");
    bool ready = false;
    std::vector<std::string> asked;
    // Set after scene One was loaded, so the list of questions holds scene Two alone.
    world.scenes().SetReadyCheck([&](const std::string& name) {
        asked.push_back(name);
        return ready;
    });
    world.scenes().Request("Two");
    // Three frames in all, and each asks once at its end, which gives the three entries checked
    // below.
    Step();
    Step();
    Take();
    Step();
    EXPECT_EQ(Take(), (Calls{"One:Update"})) << "the old scene runs on while the new one waits";
    EXPECT_EQ(world.scenes().activeName(), "One");
    EXPECT_TRUE(world.scenes().hasPending());
    // Nothing of the new scene may be built while it is not ready. A half-built scene would run
    // beside the old one.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Two", "Two", "Two"})) << "asked again at each frame's end";

    // The check is asked at the end of the frame, so a single further step carries out the waiting
    // load.
    ready = true;
    Step();
    EXPECT_EQ(world.scenes().activeName(), "Two");
    EXPECT_FALSE(world.scenes().hasPending());
    EXPECT_EQ(builds, 2);
    EXPECT_NE(world.Find("TwoRoot"), nullptr);
    EXPECT_EQ(world.Find("OneRoot"), nullptr);
}

TEST_F(WorldSceneTest, RequestedSceneKeepsItsNameThroughTheLoad) {
    // Names too long to sit inside the string itself: the request must not be freed before the load reads it.
    const std::string name = "LevelSelectionSceneWithALongName";
    std::vector<std::string> changes;
    world.scenes().activeChanged.AddListener([&](const std::string& n) { changes.push_back(n); });
    world.scenes().LoadNow("One");
    world.scenes().Request(name);
    Step();
    EXPECT_EQ(world.scenes().activeName(), name);
    EXPECT_NE(world.Find(name + "Root"), nullptr);
    // LoadNow raises the notification too, so scene One is the first entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"One", name}));
}

TEST_F(WorldSceneTest, TimeSinceLevelLoadRestartsWithEachLoad) {
    world.scenes().LoadNow("One");
    Step(4);
    EXPECT_DOUBLE_EQ(world.time().timeSinceLevelLoad, 4 * kFrame);
    world.scenes().Request("Two");
    // This fifth frame carries out the load at its end, so the counter reads 0 after it and not
    // one frame's length.
    Step();
    EXPECT_DOUBLE_EQ(world.time().timeSinceLevelLoad, 0);
    Step(2);
    EXPECT_DOUBLE_EQ(world.time().timeSinceLevelLoad, 2 * kFrame);
    // The world's own time does not restart: 4 + 1 + 2 frames.
    EXPECT_DOUBLE_EQ(world.time().time, 7 * kFrame);
}

TEST_F(WorldSceneTest, AdditiveLoadKeepsTheLoadedSceneAndItsName) {
    world.scenes().LoadNow("One");
    // The second argument makes the load additive: nothing is unloaded, and the active name stays
    // with the scene that was there first.
    world.scenes().Request("Extra", true);
    Step();
    EXPECT_NE(world.Find("OneRoot"), nullptr);
    EXPECT_NE(world.Find("ExtraRoot"), nullptr);
    EXPECT_EQ(world.scenes().activeName(), "One");
    EXPECT_EQ(builds, 2);
}

// --- the frame --------------------------------------------------------------------------------

// What only the engine calls is out of a component's reach: the lifecycle plumbing of objects and components,
// the world's frame phases (RunFrame's alone), the scheduler's and the loader's own phases and the unload.
template <class W>
concept ReachesEnginePlumbing =
    requires(W& w, Component* c) { w.OnComponentAdded(c); } ||
    requires(W& w, GameObject* o) { w.OnActivationChanged(o, true); } ||
    requires(W& w, Component* c) { w.OnEnabledChanged(c); } ||
    requires(W& w, const RawInput& raw) { w.BeginFrame(raw, 0.0); } || requires(W& w) { w.RunBehaviours(); } ||
    requires(W& w) { w.EndFrame(); } || requires(W& w) { w.UnloadScene(); } ||
    requires(W& w) { w.routines().Run(true); } || requires(W& w) { w.scenes().LoadPending(); };
// Inside a concept, a member that is private or does not exist makes its requirement false and
// does not stop the compilation. The requirements are joined by "or", so this fails as soon as a
// single one of the calls becomes reachable.
static_assert(!ReachesEnginePlumbing<World>);
// The same test on what a component may call, so that the one above cannot pass for a mistake in its form.
template <class W>
concept ReachesItsUnits = requires(W& w, Component* c, Routine r) {
    w.scenes().Request("Next");
    w.routines().Start(c, std::move(r));
    w.screen().safeRect();
    w.ui().selected;
    w.services().mixer();
};
// Here the expressions stand in one requirement, so all five have to compile.
static_assert(ReachesItsUnits<World>);

// The label is taken by value because the coroutine outlives the call that makes it, and a
// reference could dangle at the next resume. The wait comes before the note, so nothing is written
// on starting, and the loop then writes once per resume.
Routine NoteEach(std::string label, bool atEndOfFrame) {
    for (;;) {
        if (atEndOfFrame)
            co_await EndOfFrame();
        else
            co_await NextFrame();
        enginetest::Note(label);
    }
}

TEST_F(WorldTest, FrameRunsItsPhasesInOrder) {
    RegisterEngineTypes();
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* buttonObject = world.CreateObject("Button", canvas, true);
    buttonObject->AddComponent<Image>();
    buttonObject->AddComponent<Button>()->onClick.AddListener([] { enginetest::Note("click"); });
    auto* p = world.CreateObject("P")->AddComponent<Probe>("p");
    world.CreateObject("Victim")->AddComponent<Probe>("victim");
    // The canvas and the probe have to outlive the scene load at the end of the second frame.
    // Otherwise the probe's OnDisable and OnDestroy would appear among the notes.
    world.DontDestroyOnLoad(canvas);
    world.DontDestroyOnLoad(&p->gameObject());
    world.scenes().SetBuilder([](World&, const std::string& name) { enginetest::Note("load:" + name); });
    world.scenes().activeChanged.AddListener([](const std::string& name) { enginetest::Note("changed:" + name); });
    // Notes more than its own turn: whether the released touch can already be read, and whether
    // the clock already holds this frame's delta. Both must be ready before any component runs.
    world.afterInput.AddListener([] {
        const bool ended = Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended;
        enginetest::Note(std::string("input") + (ended ? " ended" : "") + (Time::deltaTime() == kFrame ? " timed" : ""));
    });
    world.afterRender.AddListener([] { enginetest::Note("render"); });
    p->StartCoroutine(NoteEach("routine", false));
    p->StartCoroutine(NoteEach("eof", true));
    p->onUpdate = [this](Probe& self) {
        // Acts in the second frame, the one being recorded, so that a destruction and a scene load
        // both fall at its end.
        if (self.updates != 2) return;
        world.Destroy(world.Find("Victim"));
        world.scenes().Request("Next");
    };
    // The press belongs to the first frame, so the release in the second one completes a click
    // there.
    Down(960, 540);
    Step();
    // Created between the two frames, so that its Start falls in the recorded one.
    auto* late = world.CreateObject("Late")->AddComponent<Probe>("late");
    world.DontDestroyOnLoad(&late->gameObject());
    Take();
    Up(960, 540);
    Step();
    // Clock and input come first, then the click, then Starts, Updates and the waiting coroutine.
    // Rendering follows, and after it the coroutine waiting for the end of the frame. Destruction
    // goes before the scene load, so Victim is gone when the builder runs, and the change is
    // announced last.
    EXPECT_EQ(Take(), (Calls{"input ended timed", "click", "late:Start", "p:Update", "victim:Update", "late:Update", "routine",
                             "render", "eof", "victim:OnDisable", "victim:OnDestroy", "load:Next", "changed:Next"}));
}

// --- the frame clock ---------------------------------------------------------------------------

TEST_F(WorldTest, ClockScalesClampsAndFreezes) {
    struct Case {
        double realDelta;
        float scale;
        float expectUnscaled, expectScaled;
    };
    // The delta 0.125 and its half are exact in binary, so the expected values carry no rounding.
    // The scale touches scaled time only: at 0.5 a delta of 0.125 counts as 0.0625. A stall of 3
    // seconds is cut to the maximum, and a clock that runs backwards counts as 0.
    const Case cases[] = {
        {0.125, 1, 0.125f, 0.125f},
        {0.125, 0.5f, 0.125f, 0.0625f},
        {0.125, 0, 0.125f, 0},
        {3.0, 1, TimeState::kMaxDelta, TimeState::kMaxDelta},  // a long stall counts as one clamped frame
        {-1.0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.realDelta << " scale " << c.scale);
        Time::SetTimeScale(c.scale);
        // The clock runs on from case to case, so each case measures the difference from its own
        // start.
        double before = world.time().time, realBefore = world.time().realtimeSinceStartup;
        uint64_t frame = Time::frameCount();
        Step(1, c.realDelta);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.expectUnscaled);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectScaled);
        EXPECT_DOUBLE_EQ(world.time().time - before, c.expectScaled);
        // Real time grows by the clamped delta as well, so a long stall does not show up in it in
        // full.
        EXPECT_DOUBLE_EQ(world.time().realtimeSinceStartup - realBefore, c.expectUnscaled);
        // A frame counts even when its delta is 0.
        EXPECT_EQ(Time::frameCount(), frame + 1);
    }
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0) << "a negative scale stops time rather than reversing it";
}

TEST_F(WorldTest, FrameTakesTheScreenSizeAndQuitFromItsInput) {
    // The new size reaches the world with the input of the next frame, not at this call.
    backend.Resize(1280, 720);
    Step();
    EXPECT_EQ(world.screen().width(), 1280);
    EXPECT_EQ(world.screen().height(), 720);
    // The size is reported once, when it changes. A frame that brings none must not reset the
    // screen to zero.
    Step();
    EXPECT_EQ(world.screen().width(), 1280) << "a frame without a size keeps the last one";
    EXPECT_FALSE(world.quitRequested());
    backend.Quit();
    // A quit arrives the same way: the world records the request, and the frame itself still runs.
    Step();
    EXPECT_TRUE(world.quitRequested());
}

// --- the error boundary ----------------------------------------------------------------------

// Throws a configuration error from the hook it is told to, after noting that the hook began.
struct Thrower : Component {
    // There is nothing to load from content, as the tests set the flags directly.
    template <class V>
    void Reflect(V&) {}
    bool inStart = false, inUpdate = false;
    // The begun count is raised before a possible throw and the finished counts after it, so their
    // difference is the number of Updates cut short.
    int startsFinished = 0, updatesBegun = 0, updatesFinished = 0;
    void Start() override {
        if (inStart) throw ConfigError("no catalogue entry \"Gloves\"");
        ++startsFinished;
    }
    void Update() override {
        ++updatesBegun;
        if (inUpdate) throw ConfigError("no level 99");
        ++updatesFinished;
    }
};

class WorldErrorTest : public WorldTest {
protected:
    WorldErrorTest() {
        // The registry is shared by the whole process and this constructor runs for each test, so
        // the type is added only if an earlier test has not done so.
        if (!Registry::Get().Find("Thrower")) Registry::Get().Add<Thrower>("Thrower");
        GameObject* parent = world.CreateObject("Level");
        thrower = world.CreateObject("Manager", parent)->AddComponent<Thrower>();
        // Created after the thrower and so updated after it, which makes it the witness that an
        // error does not end the frame for the others.
        bystander = world.CreateObject("Bystander")->AddComponent<Probe>("bystander");
    }
    Thrower* thrower;
    Probe* bystander;
};

TEST_F(WorldErrorTest, ErrorInStartIsLoggedWithTheComponentAndObjectAndEndsOnlyThatStart) {
    // Set before the first frame, since Start runs there and just once.
    thrower->inStart = true;
    Step(3);
    auto lines = LogLinesWith({"Thrower", "Level/Manager", "Start", "no catalogue entry \"Gloves\""});
    // One line after three frames: a Start that failed is not tried again.
    EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(log.lines());
    EXPECT_EQ(thrower->startsFinished, 0);
    EXPECT_EQ(thrower->updatesFinished, 3) << "the component goes on to its Updates";
    EXPECT_EQ(bystander->updates, 3);
}

TEST_F(WorldErrorTest, ErrorInUpdateEndsThatUpdateOnlyAndTheFrameGoesOn) {
    // A good frame first, so that Start is over and one Update has finished before the errors
    // begin.
    Step();
    thrower->inUpdate = true;
    Step(2);
    EXPECT_EQ(LogLinesWith({"Thrower", "Level/Manager", "Update", "no level 99"}).size(), 2u);
    // One good Update and two that threw: three begun, one finished. The component is called again
    // after an error and is not switched off.
    EXPECT_EQ(thrower->updatesBegun, 3);
    EXPECT_EQ(thrower->updatesFinished, 1);
    EXPECT_EQ(bystander->updates, 3) << "later Updates of the same frame still run";
    thrower->inUpdate = false;
    Step();
    EXPECT_EQ(thrower->updatesFinished, 2);
}

TEST_F(WorldErrorTest, ErrorInAHandlerOfAnEventRaisedInAnUpdateEndsAtThatUpdate) {
    Event<> fired;
    // Tied to the thrower's life, but the error is charged to the component whose Update raised
    // the event, as the log check below shows.
    fired.AddListener(thrower->lifeWatch(), [] { throw ConfigError("Choose cant choose"); });
    int later = 0;
    fired.AddListener([&] { ++later; });
    // The event is raised from inside the bystander's Update, so the exception passes out through
    // Invoke and reaches the boundary around that Update.
    bystander->onUpdate = [&](Probe&) { fired.Invoke(); };
    Step(2);
    EXPECT_EQ(LogLinesWith({"Probe", "Bystander", "Update", "Choose cant choose"}).size(), 2u)
        << testing::PrintToString(log.lines());
    EXPECT_EQ(thrower->updatesFinished, 2);
    // An error does not cost a listener its subscription. Both are still there after two failing
    // frames.
    EXPECT_EQ(fired.ListenerCount(), 2u);
}

// Not registered with the content registry: made in code only.
struct HandMade : Component {
    void Update() override { throw ConfigError("no catalogue entry \"Boots\""); }
};

TEST_F(WorldErrorTest, ErrorOfAComponentMadeInCodeNamesItsClass) {
    world.CreateObject("Shop")->AddComponent<HandMade>();
    Step();
    // Without a registered name the log falls back on the class's own name, followed by the object
    // and the hook.
    EXPECT_EQ(LogLinesWith({"HandMade on Shop (Update)", "Boots"}).size(), 1u) << testing::PrintToString(log.lines());
}

}  // namespace

namespace {

// The world's lists of enabled components of a kind hold exactly the enabled ones on active objects.
TEST_F(WorldTest, EnabledListsFollowEnablingActivationAndDestruction) {
    // Sorted because the order of the world's list is not what is tested here, only its contents.
    auto listed = [&] {
        std::vector<std::string> names;
        for (Component* c : world.Enabled(kind::Graphic)) names.push_back(c->gameObject().name);
        std::sort(names.begin(), names.end());
        return names;
    };
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    Image* a = world.CreateObject("A", canvas, true)->AddComponent<Image>();
    Text* b = world.CreateObject("B", canvas, true)->AddComponent<Text>();
    GameObject* group = world.CreateObject("Group", canvas, true);
    world.CreateObject("C", group, true)->AddComponent<Image>();
    // Texts and images both count as graphics, so one list holds the two kinds together.
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(world.Enabled(kind::Canvas).size() == 1 && world.Enabled(kind::SpriteRenderer).empty());

    // Two ways out of the list: A is disabled itself, while C stays enabled and leaves because its
    // parent is inactive.
    a->SetEnabled(false);
    group->SetActive(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
    canvas->SetActive(false);
    EXPECT_TRUE(listed().empty() && world.Enabled(kind::Canvas).empty());
    // Brings back what the canvas alone had hidden. The group was switched off by itself and needs
    // its own call, and A stays out because it is still disabled.
    canvas->SetActive(true);
    group->SetActive(true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "C"}));
    world.Destroy(&b->gameObject());
    // The destroyed text leaves the list at the end of the frame, so no pointer to it remains
    // there.
    Step();
    EXPECT_EQ(listed(), (std::vector<std::string>{"C"}));
}

// Engine kinds are found by their bit, and a class derived from one outside the engine is still cast.
class OwnImage : public Image {};
TEST_F(WorldTest, KindLookupsFindDerivedClassesAndNotTheirBases) {
    GameObject* o = world.CreateObject("O", nullptr, true);
    // Added before the derived one on purpose: a search for OwnImage that stopped at the first
    // image would return this object as a class it is not.
    Image* plain = o->AddComponent<Image>();
    OwnImage* own = o->AddComponent<OwnImage>();
    Text* text = o->AddComponent<Text>();
    EXPECT_EQ(o->GetComponent<Graphic>(), plain);
    EXPECT_EQ(o->GetComponent<Image>(), plain);
    EXPECT_EQ(o->GetComponent<OwnImage>(), own) << "not the plain image before it";
    EXPECT_EQ(o->GetComponent<Text>(), text);
    // Own components count too. All three are graphics, but the text is not an image, so the next
    // search finds two.
    EXPECT_EQ(o->GetComponentsInChildren<Graphic>().size(), 3u);
    EXPECT_EQ(o->GetComponentsInChildren<Image>().size(), 2u);
    EXPECT_EQ(o->GetComponent<Canvas>(), nullptr);
}

// What an engine layer keeps for a world (the renderer's sprite order, the ray cast's layouts): one of each
// type per world, the same one at every ask, and destroyed with its world.
struct KeptCount {
    int value = 0;
};
// Has the same shape as the type above, so the two can be told apart by type alone.
struct KeptOther {
    int value = 0;
};
struct KeptWatch {
    // Null until a test sets it, and an instance without a counter then counts nothing.
    int* destroyed = nullptr;
    ~KeptWatch() {
        if (destroyed) ++*destroyed;
    }
};

TEST_F(WorldTest, KeptStateIsOnePerTypeAndWorldAndGoesWithItsWorld) {
    // The first ask creates the state and returns a reference to it, so the write lands in the
    // kept object and not in a copy.
    world.Kept<KeptCount>().value = 3;
    world.Kept<KeptOther>().value = 7;
    EXPECT_EQ(world.Kept<KeptCount>().value, 3) << "kept between asks, apart from the other type's";
    EXPECT_EQ(world.Kept<KeptOther>().value, 7);

    auto other = std::make_unique<World>();
    EXPECT_EQ(other->Kept<KeptCount>().value, 0) << "another world has its own";
    int destroyed = 0;
    other->Kept<KeptWatch>().destroyed = &destroyed;
    // The world is destroyed here, while the counter it points to still exists. Left to the end of
    // the test, the counter would go first, as it was declared later.
    other.reset();
    // Exactly one: the state is destroyed once, and no temporary copy of it was destroyed along
    // the way after the counter was set.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world.Kept<KeptCount>().value, 3);
}

}  // namespace
