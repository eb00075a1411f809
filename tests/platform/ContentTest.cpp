// Tests of the content loader on small fixtures written to a temporary content folder: settings assets,
// scenes, templates and animators that load, and the one-line errors naming the file and JSON path.
#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/content/EngineTypes.h"
#include "platform/ui/Ui.h"
#include "tests/TempFolder.h"
#include "tests/platform/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using enginetest::Calls;
using enginetest::EngineFixture;
using enginetest::Probe;

// Writes small JSON content folders to disk and runs the content loader over them, checking both
// what gets built and what a failed load reports. The reflected structs and components give the
// loader fields of many kinds to fill; Folder registers them, writes the files and owns the
// loader. ContentTest hooks that loader into the world's scenes as their builder, so a load goes
// from scene name to file to live objects, whose Probe components log their lifecycle calls for
// Take to hand over. The error tests do without that fixture: they write just the files they need,
// build into a scratch World and compare the ContentError's file, JSON path and text.
enum class Kind { Easy, Hard };

}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before this and opened again after it.
template <>
struct platform::EnumTraits<Kind> {
    // These strings are what JSON writes for the values: "kind": "Hard" reads as Kind::Hard. Their
    // order also shows in the error for an unknown name, which ends in "(one of Easy, Hard)".
    static constexpr std::array<std::pair<Kind, std::string_view>, 2> values{{{Kind::Easy, "Easy"}, {Kind::Hard, "Hard"}}};
};

namespace {

// The element type of Tuning's list. Its fields are read one level down, so a mistake in the
// second spot's position is reported at /spots/1/position.
struct Spot {
    Vec2 position;
    std::string type;
    template <class V>
    void Reflect(V& v) {
        v("position", position);
        v("type", type);
    }
};
// A second type of settings asset beside Tuning, with a file of its own. Having two types lets a
// test load one name as both and expect a refusal.
struct Difficulty {
    int32_t minSpawnRate = 0;
    template <class V>
    void Reflect(V& v) {
        v("minSpawnRate", minSpawnRate);
    }
};
// The settings type most tests load: numbers, an enumeration, a list of structs and references to
// other assets. A key the JSON leaves out keeps the default given here, as next does in Level1.
struct Tuning {
    // Holds 32 bits, at most 2147483647, so the error table's 3000000000 is refused rather than
    // wrapped, and 1.5 is refused rather than rounded.
    int32_t level = 0;
    float stay = 0;
    Kind kind = Kind::Easy;
    std::vector<Spot> spots;
    // Named in JSON by asset name: "Easy" means settings/Easy.json. The pointer is the same one
    // that Asset<Difficulty>("Easy") returns, so nothing here may delete it.
    const Difficulty* difficulty = nullptr;
    // Refers to the struct's own type, which makes a cycle possible: a T.json holding "next": "T"
    // must be refused, not followed without end.
    const Tuning* next = nullptr;
    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("stay", stay);
        v("kind", kind);
        v("spots", spots);
        v("difficulty", difficulty);
        v("next", next);
    }
};

// A component with one field of each kind of reference content can make.
struct Linker : Component {
    // Written as an object path. In a scene the path begins with a root object's name, as in
    // "Canvas/Pause"; in a template it begins below the template's root.
    Ref<GameObject> target;
    // Also written as an object path; the loader looks up the Probe on that object, and an object
    // without one is an error.
    Ref<Probe> probe;
    // Written as a list of calls, each naming a target object, a component, a method and, where
    // the method takes one, an "arg". The method must be registered for the component's type.
    Event<> onFire;
    const ObjectTemplate* spawn = nullptr;
    const Tuning* tuning = nullptr;
    Sprite icon = nullptr;
    // Both loaded and changed at run time: the scene sets Board's to 5, while Hole's starts from 0
    // and grows through the event calls, which is how a test sees that they ran.
    int32_t total = 0;
    void Add(int32_t n) { total += n; }
    void Fire() { onFire.Invoke(); }
    template <class V>
    void Reflect(V& v) {
        // The string is the JSON key, and it is also the last step of the path in an error about
        // this field, such as /objects/0/components/0/target.
        v("target", target);
        v("probe", probe);
        v("onFire", onFire);
        v("spawn", spawn);
        v("tuning", tuning);
        v("icon", icon);
        v("total", total);
    }
};

// A component that cannot do without its references.
struct Needer : Component {
    Ref<GameObject> target;
    const Tuning* tuning = nullptr;
    template <class V>
    void Reflect(V& v) {
        // kRequired turns both a missing key and an explicit null into a load error. For a missing
        // key the error still points at /target, where the key would stand. Linker's references
        // lack the flag, so Hole's Linker loads with none of them set.
        v("target", target, kRequired);
        v("tuning", tuning, kRequired);
    }
};

// A content folder in a fresh temporary directory, with the engine's types and the test's registered
// and one sprite in its atlas (no atlas pages or font are needed, so Open is not called).
class Folder {
public:
    // Looking up Linker answers for the whole block, since the types are registered together. The
    // check is needed because one test can make several Folders in the same context, as the loop
    // over the error cases does.
    Folder() : content_(dir_.path()) {
        // The registry belongs to the test's context, which every test has fresh.
        if (!Registry::Get().Find("Linker")) {
            RegisterEngineTypes();
            enginetest::RegisterProbe();
            // The names given to Method are the ones an event call may use in JSON. "Explode" is
            // not among them, which is what the unknown operation case relies on.
            Registry::Get().Add<Linker>("Linker").Method("Add", &Linker::Add).Method("Fire", &Linker::Fire);
            Registry::Get().Add<Needer>("Needer");
        }
        SpriteInfo pause;
        pause.id = "ui/pause";
        pause.w = pause.h = 120;
        content_.atlas().Add(pause);
        // The animator tests key their sprite tracks to this id. The ids "ui/nope" and "eyes/none"
        // must stay out of the atlas, or the missing sprite cases would load.
        SpriteInfo eyes;
        eyes.id = "eyes/open";
        content_.atlas().Add(eyes);
    }

    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before a load reads
    // it. Writing the same path again replaces the file.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }
    Content& content() { return content_; }

private:
    // Must stay declared before content_: members are initialised in this order and content_ is
    // built from this folder's path. Destruction runs the other way, so the loader goes before its
    // files do.
    testsupport::TempFolder dir_{"thwackery-content"};
    Content content_;
};

// Board refers to Canvas/Pause, which comes later in the file, and to its own inactive child Hole,
// so references can be resolved just after the whole tree exists and must reach inactive objects
// too. The two event calls add 3 and 4, distinct from Board's own total of 5, so a call to the
// wrong Linker would show.
const char* kMainScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -3] },
    "components": [ { "type": "Camera", "fieldOfView": 50 } ] },
  { "name": "Board", "tag": "Lawn", "transform": { "position": [1, 2], "scale": 2, "rotation": 90 },
    "components": [
      { "type": "Probe", "label": "board" },
      { "type": "Linker", "target": "Canvas/Pause", "probe": "Board/Hole", "tuning": "Level1", "icon": "ui/pause",
        "total": 5, "spawn": "Mole",
        "onFire": [ { "target": "Board/Hole", "component": "Linker", "method": "Add", "arg": 3 },
                    { "target": "Board/Hole", "component": "Linker", "method": "Add", "arg": 4 } ] } ],
    "children": [ { "name": "Hole", "active": false,
                    "components": [ { "type": "Probe", "label": "hole" }, { "type": "Linker", "enabled": false } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1920, 1080] } ],
    "children": [ { "name": "Pause",
                    "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-90, -90], "size": [120, 120] },
                    "components": [ { "type": "Image", "sprite": "ui/pause", "color": "#ff000080" }, { "type": "Button" } ] } ] } ] })";

// The paths "Body/Eyes" and "Body" leave out the root's name "Mole". That lets a copy find its own
// parts wherever it is placed and however many copies there are.
const char* kMoleTemplate = R"({ "name": "Mole",
  "components": [ { "type": "Probe", "label": "mole" }, { "type": "Linker", "target": "Body/Eyes", "probe": "Body" } ],
  "children": [ { "name": "Body", "components": [ { "type": "Probe", "label": "body" } ],
                  "children": [ { "name": "Eyes" } ] } ] })";

// "Hard" is an enumeration name, but "Easy" under "difficulty" is the name of an asset. The first
// position uses -2.0 and 0.5, which a float holds exactly, so the test can compare it with ==.
const char* kLevel1 = R"({ "level": 1, "stay": 1.5, "kind": "Hard", "difficulty": "Easy",
  "spots": [ { "position": [-2.0, 0.5], "type": "HoleAndMole" }, { "position": [0, 1.2], "type": "Grass1" } ] })";

class ContentTest : public EngineFixture {
protected:
    // Writes the files but loads none of them; a test can still add or replace files before its
    // first load.
    ContentTest() {
        folder.content().MakeCurrent();
        folder.Write("scenes/Main.json", kMainScene);
        folder.Write("scenes/Other.json", R"({ "objects": [ { "name": "Other", "components": [ { "type": "Probe", "label": "other" } ] } ] })");
        folder.Write("templates/Mole.json", kMoleTemplate);
        folder.Write("settings/Level1.json", kLevel1);
        folder.Write("settings/Easy.json", R"({ "minSpawnRate": 2 })");
        // Connects scene names to files: when the world loads or switches to a scene, it calls
        // this with the name and the loader fills the world. The lambda holds this, so it may run
        // just while the fixture lives.
        world.scenes().SetBuilder([this](World& w, const std::string& name) { folder.content().BuildScene(w, name); });
    }
    Folder folder;
};

// Loads Level1 by name and follows its reference to Easy, which is loaded along the way without
// being asked for.
TEST_F(ContentTest, SettingsAssetReadsItsFieldsAndTheAssetsItNames) {
    const Tuning* t = folder.content().Asset<Tuning>("Level1");
    EXPECT_EQ(t->level, 1);
    EXPECT_FLOAT_EQ(t->stay, 1.5f);
    EXPECT_EQ(t->kind, Kind::Hard);
    ASSERT_EQ(t->spots.size(), 2u);
    EXPECT_EQ(t->spots[0].position, (Vec2{-2.0f, 0.5f}));
    EXPECT_EQ(t->spots[1].type, "Grass1");
    ASSERT_NE(t->difficulty, nullptr);
    EXPECT_EQ(t->difficulty->minSpawnRate, 2);
    EXPECT_EQ(t->next, nullptr);
    EXPECT_EQ(folder.content().Asset<Tuning>("Level1"), t) << "an asset loads once";
    // Asking for Easy directly gives the object that Level1's reference already points to, so an
    // asset is shared by name however it is reached.
    EXPECT_EQ(folder.content().Asset<Difficulty>("Easy"), t->difficulty);
}

TEST_F(ContentTest, SceneBuildsObjectsComponentsAndResolvesEveryReference) {
    world.scenes().LoadNow("Main");
    EXPECT_EQ(world.scenes().activeName(), "Main");
    // Take also empties the log, so a later check sees just the calls made since this one.
    EXPECT_EQ(Take(), (Calls{"board:Awake", "board:OnEnable"})) << "the inactive Hole stays asleep";

    GameObject* board = world.Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->tag, "Lawn");
    // The JSON gives two numbers, [1, 2], and z is left at 0.
    EXPECT_EQ(board->localPosition(), (Vec3{1, 2, 0}));
    // A single number in JSON, "scale": 2, scales all three axes.
    EXPECT_EQ(board->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(board->localRotation(), 90);
    GameObject* hole = world.Find("Board/Hole");
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(hole->activeSelf());
    EXPECT_FALSE(hole->GetComponent<Linker>()->enabled());

    // Found through the "MainCamera" tag in the scene file, so this also checks that the tag was
    // read.
    auto* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 50);

    auto* linker = board->GetComponent<Linker>();
    EXPECT_EQ(linker->target.get(), world.Find("Canvas/Pause"));
    EXPECT_EQ(linker->probe.get(), hole->GetComponent<Probe>());
    EXPECT_EQ(linker->tuning, folder.content().Asset<Tuning>("Level1"));
    EXPECT_EQ(linker->icon, folder.content().atlas().Find("ui/pause"));
    EXPECT_EQ(linker->spawn, folder.content().Template("Mole"));
    EXPECT_EQ(linker->total, 5);
    linker->Fire();
    // Hole is inactive and its Linker is disabled, yet the event's calls reach it: 0 + 3 + 4 = 7.
    EXPECT_EQ(hole->GetComponent<Linker>()->total, 7) << "both calls of the event ran, in order";

    GameObject* pause = world.Find("Canvas/Pause");
    EXPECT_TRUE(pause->isUI());
    // Anchored to the top-right corner of a 1920x1080 screen, the centre is at (1920 - 90, 1080 -
    // 90) = (1830, 990). Half of the 120 size is taken off each way, giving the corner (1770,
    // 930). The canvas's reference resolution equals the screen's, so nothing is scaled.
    EXPECT_EQ(Ui::ScreenRect(*pause), (Rect{1770, 930, 120, 120}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(pause->GetComponent<Image>()->color.a, 128 / 255.0f, 1e-6f);
    EXPECT_NE(pause->GetComponent<Button>(), nullptr);

    // Start is held back until the first frame after the load, and Hole adds nothing to the log
    // while it is inactive. Activating it then wakes it inside SetActive, without another frame.
    Step();
    EXPECT_EQ(Take(), (Calls{"board:Start", "board:Update"}));
    hole->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"hole:Awake", "hole:OnEnable"}));
}

TEST_F(ContentTest, EventCallsEndWithTheirTarget) {
    world.scenes().LoadNow("Main");
    auto* linker = world.Find("Board")->GetComponent<Linker>();
    EXPECT_EQ(linker->onFire.ListenerCount(), 2u);
    // Hole is the target of both event calls and of the probe reference, so one destruction tests
    // both. A frame is run before checking, so that the destruction has been carried through.
    world.Destroy(world.Find("Board/Hole"));
    Step();
    EXPECT_EQ(linker->onFire.ListenerCount(), 0u);
    EXPECT_FALSE(linker->probe);
    // No check follows: the call itself must return without reaching the destroyed Linker.
    linker->Fire();
}

TEST_F(ContentTest, RequestedSceneIsBuiltFromItsFileAtTheEndOfTheFrame) {
    world.scenes().LoadNow("Main");
    std::vector<std::string> changes;
    // Added after Main has loaded, so the list should hold just the later change to Other.
    world.scenes().activeChanged.AddListener([&](const std::string& name) { changes.push_back(name); });
    world.scenes().Request("Other");
    // A request does not switch scenes by itself: Board is still there until the frame ends.
    EXPECT_NE(world.Find("Board"), nullptr);
    Take();
    Step();
    EXPECT_EQ(world.Find("Board"), nullptr);
    ASSERT_NE(world.Find("Other"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"Other"}));
    Calls calls = Take();
    ASSERT_GE(calls.size(), 2u);
    // The same frame also runs and takes down Main's probes, so just the last two calls are
    // compared. The size check before it is an ASSERT because end() - 2 on a shorter list would be
    // undefined.
    EXPECT_EQ((Calls{calls.end() - 2, calls.end()}), (Calls{"other:Awake", "other:OnEnable"}));
    Step();
    // Other was built at the end of the previous frame, so its Start and first Update come in this
    // one.
    EXPECT_EQ(Take(), (Calls{"other:Start", "other:Update"}));
}

TEST_F(ContentTest, TemplateBuildsItsWholeTreeAndWakesItInsideTheCall) {
    world.scenes().LoadNow("Main");
    // Runs Board's Start and clears the log, so that Board contributes just its Update to the
    // final check.
    Step();
    Take();
    const ObjectTemplate* tpl = folder.content().Template("Mole");
    GameObject* first = Instantiate(tpl);
    // The calls are logged before a Step: the copy wakes inside Instantiate, with Mole's Awake and
    // OnEnable both done before Body's.
    EXPECT_EQ(Take(), (Calls{"mole:Awake", "mole:OnEnable", "body:Awake", "body:OnEnable"}));
    GameObject* board = world.Find("Board");
    GameObject* second = Instantiate(tpl, board);
    Take();
    EXPECT_EQ(second->Path(), "Board/Mole");

    for (GameObject* mole : {first, second}) {
        auto* linker = mole->GetComponent<Linker>();
        EXPECT_EQ(linker->target.get(), mole->Find("Body/Eyes")) << "template paths start at the template's own root";
        EXPECT_EQ(linker->probe.get(), mole->Find("Body")->GetComponent<Probe>());
    }
    Step();
    // Both copies start before the first Update of the frame. They share the labels "mole" and
    // "body", so the log does not tell one copy from the other.
    EXPECT_EQ(Take(), (Calls{"mole:Start", "body:Start", "mole:Start", "body:Start", "board:Update", "mole:Update", "body:Update",
                             "mole:Update", "body:Update"}));
}

// In the file states and parameters are referred to by name; in the loaded controller they are
// positions in its lists. Up is state 0 and Down is state 1, in file order, so "defaultState":
// "Down" must become 1.
TEST_F(ContentTest, AnimatorControllerNamesBecomeIndices) {
    folder.Write("animators/Mole.json", R"({
      "parameters": [ { "name": "goesUp", "type": "Bool" }, { "name": "hit", "type": "Trigger" }, { "name": "lives", "type": "Int", "default": 3 } ],
      "defaultState": "Down",
      "states": [
        { "name": "Up", "clip": { "tracks": [ { "path": "Face", "property": "Sprite", "keys": [ [0, "eyes/open"] ] },
                                               { "property": "PositionY", "fromCurrent": true, "keys": [ [0, -1], [0.25, 0] ] } ] } },
        { "name": "Down", "speed": 2, "clip": { "length": 0.5, "loop": true } } ],
      "transitions": [
        { "from": "Down", "to": "Up", "conditions": [ { "param": "goesUp" }, { "param": "lives", "mode": "Greater", "value": 0 } ] },
        { "from": "Any", "to": "Down", "conditions": [ { "param": "hit" } ], "exitTime": 0.5 } ] })");
    const AnimatorController* c = folder.content().Animator("Mole");
    ASSERT_EQ(c->parameters.size(), 3u);
    EXPECT_EQ(c->parameters[1].type, AnimParamType::Trigger);
    EXPECT_EQ(c->parameters[2].defaultValue, 3);
    EXPECT_EQ(c->defaultState, 1);
    // The sprite track's last key is at 0 and the position track's is at 0.25, so the later one
    // sets the length.
    EXPECT_EQ(c->states[0].clip.length, 0.25f) << "without a length a clip lasts until its last key";
    EXPECT_EQ(c->states[0].clip.tracks[0].keys[0].sprite, folder.content().atlas().Find("eyes/open"));
    EXPECT_FALSE(c->states[0].clip.tracks[0].fromCurrent);
    EXPECT_TRUE(c->states[0].clip.tracks[1].fromCurrent);
    EXPECT_EQ(c->states[1].speed, 2);
    EXPECT_TRUE(c->states[1].clip.loop);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->transitions[0].from, 1);
    EXPECT_EQ(c->transitions[0].to, 0);
    EXPECT_EQ(c->transitions[0].conditions[0].mode, AnimCondition::Mode::If) << "If is the default mode";
    // "lives" is the third parameter declared, hence index 2.
    EXPECT_EQ(c->transitions[0].conditions[1].param, 2);
    EXPECT_EQ(c->transitions[0].conditions[1].threshold, 0);
    EXPECT_FALSE(c->transitions[0].hasExitTime);
    // "Any" is not the name of a state; it becomes -1, which no list position can be.
    EXPECT_EQ(c->transitions[1].from, -1);
    // Set because the JSON gives "exitTime"; the first transition has none, so its flag stays
    // false.
    EXPECT_TRUE(c->transitions[1].hasExitTime);
    EXPECT_EQ(folder.content().Animator("Mole"), c);
}

// --- load errors -----------------------------------------------------------------------------

enum class Load { Scene, Asset, Animator };

// One row of the error table. The file and JSON path must match exactly, while the message need
// just appear somewhere in the text.
struct ErrorCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    Load load;
    const char* loadName;
    // Not necessarily the file being loaded: loading scene S can end in an error in
    // settings/Bad.json.
    const char* file;      // the file the error names
    // Empty when the error concerns the document as a whole, as with text that does not parse; the
    // message then shows "/" instead.
    const char* jsonPath;  // and where in it
    const char* message;   // a piece of the message
};

// A scene whose only object carries the given components.
std::pair<std::string, std::string> Scene(const std::string& components) {
    // The object is named "A", so a row can use "A" as a path to a valid object, and its first
    // component is at /objects/0/components/0.
    return {"scenes/S.json", R"({ "objects": [ { "name": "A", "components": [ )" + components + " ] } ] }"};
}

// A missing file is blamed on the place that names it, but a mistake inside a file that exists is
// blamed on that file, even when a scene led there. Path indices count from 0: for animation keys,
// keys/1/1 is the second key's value and keys/1/0 is its time. A template cycle is reported at the
// reference that closes it, with the chain of files in the message.
const ErrorCase kErrorCases[] = {
    {"unknown component field", {Scene(R"({ "type": "Camera", "fov": 60 })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/fov", "unknown field \"fov\" of Camera"},
    {"unknown component type", {Scene(R"({ "type": "Kamera" })")}, Load::Scene, "S", "scenes/S.json", "/objects/0/components/0/type",
     "unknown component type \"Kamera\""},
    {"number expected", {Scene(R"({ "type": "Camera", "fieldOfView": "wide" })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/fieldOfView", "expected a number, got the string \"wide\""},
    {"bool expected", {Scene(R"({ "type": "Camera", "orthographic": 1 })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/orthographic", "expected true or false"},
    {"event expected", {Scene(R"({ "type": "Button", "onClick": 3 })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/onClick", "expected an event (a list of calls), got 3"},
    {"object path to nothing", {Scene(R"({ "type": "Linker", "target": "A/Missing" })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/target", "no object at path \"A/Missing\""},
    {"object without the component asked for", {Scene(R"({ "type": "Linker", "probe": "A" })")}, Load::Scene, "S",
     "scenes/S.json", "/objects/0/components/0/probe", "has no Probe component"},
    {"missing sprite",
     {{"scenes/S.json",
       R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Icon", "rect": {}, "components": [ { "type": "Image", "sprite": "ui/nope" } ] } ] } ] })"}},
     Load::Scene, "S", "scenes/S.json", "/objects/0/children/0/components/0/sprite", "no sprite \"ui/nope\" in the atlas"},
    {"unknown object field", {{"scenes/S.json", R"({ "objects": [ { "name": "A", "colour": 1 } ] })"}}, Load::Scene, "S",
     "scenes/S.json", "/objects/0/colour", "unknown field \"colour\" of a scene object"},
    {"unknown transform field", {{"scenes/S.json", R"({ "objects": [ { "name": "A", "transform": { "pos": [0, 0] } } ] })"}},
     Load::Scene, "S", "scenes/S.json", "/objects/0/transform/pos", "unknown field \"pos\" of a transform"},
    {"event call to an unknown operation",
     {Scene(R"({ "type": "Linker", "onFire": [ { "target": "A", "component": "Linker", "method": "Explode" } ] })")}, Load::Scene,
     "S", "scenes/S.json", "/objects/0/components/0/onFire/0/method", "Linker has no operation \"Explode\""},
    {"event call to a missing object",
     {Scene(R"({ "type": "Linker", "onFire": [ { "target": "B", "component": "Linker", "method": "Fire" } ] })")}, Load::Scene, "S",
     "scenes/S.json", "/objects/0/components/0/onFire/0/target", "no object at path \"B\""},
    {"required reference left out", {Scene(R"({ "type": "Needer", "tuning": "T" })"), {"settings/T.json", "{}"}}, Load::Scene, "S",
     "scenes/S.json", "/objects/0/components/0/target", "(object A, component Needer) the required reference \"target\" is missing"},
    {"required reference set to null", {Scene(R"({ "type": "Needer", "target": "A", "tuning": null })")}, Load::Scene, "S",
     "scenes/S.json", "/objects/0/components/0/tuning", "the required reference \"tuning\" is missing"},
    {"missing template", {Scene(R"({ "type": "Linker", "spawn": "Nope" })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/spawn", "no object template Nope (templates/Nope.json is missing)"},
    {"missing settings asset", {Scene(R"({ "type": "Linker", "tuning": "Nope" })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/tuning", "no settings asset Nope (settings/Nope.json is missing)"},
    {"missing animator", {Scene(R"({ "type": "Animator", "controller": "Nope" })")}, Load::Scene, "S", "scenes/S.json",
     "/objects/0/components/0/controller", "no animator Nope (animators/Nope.json is missing)"},
    {"wrong value deep in a settings asset named by a scene",
     {Scene(R"({ "type": "Linker", "tuning": "Bad" })"),
      {"settings/Bad.json", R"({ "spots": [ { "position": [0, 0] }, { "position": "left" } ] })"}},
     Load::Scene, "S", "settings/Bad.json", "/spots/1/position", "expected [x, y]"},
    {"error inside a template a scene uses",
     {{"scenes/S.json", R"({ "objects": [ { "template": "Broken" } ] })"},
      {"templates/Broken.json", R"({ "name": "Broken", "components": [ { "type": "Nope" } ] })"}},
     Load::Scene, "S", "templates/Broken.json", "/components/0/type", "unknown component type \"Nope\""},
    {"template holding itself",
     {{"scenes/S.json", R"({ "objects": [ { "template": "A" } ] })"},
      {"templates/A.json", R"({ "name": "A", "children": [ { "name": "Inner", "children": [ { "template": "A" } ] } ] })"}},
     Load::Scene, "S", "templates/A.json", "/children/0/children/0/template",
     "object template A contains itself: templates/A.json -> templates/A.json"},
    {"template holding itself through another",
     {{"scenes/S.json", R"({ "objects": [ { "name": "Lawn", "children": [ { "template": "A" } ] } ] })"},
      {"templates/A.json", R"({ "name": "A", "children": [ { "template": "B" } ] })"},
      {"templates/B.json", R"({ "template": "A" })"}},
     Load::Scene, "S", "templates/B.json", "/template",
     "object template A contains itself: templates/A.json -> templates/B.json -> templates/A.json"},
    {"scene that is not JSON", {{"scenes/S.json", R"({ "objects": [ })"}}, Load::Scene, "S", "scenes/S.json", "", "not valid JSON"},
    {"number no double holds", {{"settings/T.json", R"({ "level": 1e400 })"}}, Load::Asset, "T", "settings/T.json", "",
     "not valid JSON"},
    {"scene without objects", {{"scenes/S.json", R"({ "things": [] })"}}, Load::Scene, "S", "scenes/S.json", "",
     "a scene needs a list \"objects\""},
    {"enumeration value by an unknown name", {{"settings/T.json", R"({ "kind": "Medium" })"}}, Load::Asset, "T", "settings/T.json",
     "/kind", "\"Medium\" is not a Kind (one of Easy, Hard)"},
    {"whole number expected", {{"settings/T.json", R"({ "level": 1.5 })"}}, Load::Asset, "T", "settings/T.json", "/level",
     "expected a whole number, got 1.5"},
    {"number too large", {{"settings/T.json", R"({ "level": 3000000000 })"}}, Load::Asset, "T", "settings/T.json", "/level",
     "expected a 32-bit number"},
    {"unknown settings field", {{"settings/T.json", R"({ "levle": 1 })"}}, Load::Asset, "T", "settings/T.json", "/levle",
     "unknown field \"levle\" of Tuning"},
    {"settings asset naming itself", {{"settings/T.json", R"({ "next": "T" })"}}, Load::Asset, "T", "settings/T.json", "/next",
     "settings asset T refers to itself"},
    {"missing asset named by an asset", {{"settings/T.json", R"({ "difficulty": "Hardest" })"}}, Load::Asset, "T",
     "settings/T.json", "/difficulty", "no settings asset Hardest"},
    {"transition to an unknown state",
     {{"animators/A.json", R"({ "states": [ { "name": "Up" } ], "transitions": [ { "from": "Up", "to": "Nowhere" } ] })"}},
     Load::Animator, "A", "animators/A.json", "/transitions/0/to", "no state \"Nowhere\""},
    {"condition on an undeclared parameter",
     {{"animators/A.json",
       R"({ "states": [ { "name": "Up" } ], "transitions": [ { "from": "Any", "to": "Up", "conditions": [ { "param": "goesUp" } ] } ] })"}},
     Load::Animator, "A", "animators/A.json", "/transitions/0/conditions/0/param", "no parameter \"goesUp\""},
    {"sprite key with a missing sprite",
     {{"animators/A.json",
       R"({ "states": [ { "name": "Up", "clip": { "tracks": [ { "property": "Sprite", "keys": [ [0, "eyes/open"], [1, "eyes/none"] ] } ] } } ] })"}},
     Load::Animator, "A", "animators/A.json", "/states/0/clip/tracks/0/keys/1/1", "no sprite \"eyes/none\" in the atlas"},
    {"keys out of time order",
     {{"animators/A.json",
       R"({ "states": [ { "name": "Up", "clip": { "tracks": [ { "property": "PositionY", "keys": [ [1, 0], [0.5, 1] ] } ] } } ] })"}},
     Load::Animator, "A", "animators/A.json", "/states/0/clip/tracks/0/keys/1/0", "keys must be in time order"},
    {"sprite track from the current value",
     {{"animators/A.json",
       R"({ "states": [ { "name": "Up", "clip": { "tracks": [ { "property": "Sprite", "fromCurrent": true, "keys": [ [0, "eyes/open"] ] } ] } } ] })"}},
     Load::Animator, "A", "animators/A.json", "/states/0/clip/tracks/0/fromCurrent", "only a numeric track can start from the current value"},
    {"unknown animated property",
     {{"animators/A.json", R"({ "states": [ { "name": "Up", "clip": { "tracks": [ { "property": "Colour", "keys": [ [0, 1] ] } ] } } ] })"}},
     Load::Animator, "A", "animators/A.json", "/states/0/clip/tracks/0/property", "expected a property"},
};

TEST(ContentErrorTest, EachLoadErrorIsOneLineNamingTheFileAndTheJsonPath) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row: many rows reuse the names S, T and A, and a loader kept from an
        // earlier row could answer with an asset it had already loaded.
        Folder folder;
        for (const auto& [file, text] : c.files) folder.Write(file, text);
        // Declared after folder, so it is destroyed first, while the content its objects may point
        // into still exists.
        World scratch;
        try {
            switch (c.load) {
                case Load::Scene: folder.content().BuildScene(scratch, c.loadName); break;
                case Load::Asset: folder.content().Asset<Tuning>(c.loadName); break;
                case Load::Animator: folder.content().Animator(c.loadName); break;
            }
            // Reached when nothing was thrown; without it a row that loads cleanly would pass
            // unnoticed.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), c.file) << what;
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << what;
            // The text every message must start with, for example "settings/T.json at /kind: ", or
            // "scenes/S.json at /: " for an empty path.
            const std::string at = std::string(c.file) + " at " + (*c.jsonPath ? c.jsonPath : "/") + ": ";
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix.
            EXPECT_EQ(what.rfind(at, 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// Objects nested past the limit are an error naming the object that goes too deep, in a scene or across the
// templates it holds; the limit itself still loads.
TEST(ContentErrorTest, ObjectsNestedTooDeepAreAnError) {
    // Returns an object tree of the given depth, counting innermost as one level: depth 1 is
    // innermost alone and depth 3 wraps it twice. It wraps in a loop, so thousands of levels cost
    // no call stack here.
    const auto nested = [](int depth, const std::string& innermost) {
        std::string text = innermost;
        for (int i = 1; i < depth; ++i) text = R"({ "name": "N", "children": [ )" + text + " ] }";
        return text;
    };
    // The path of the first object past the limit. "/objects/0" is level 1, so adding
    // kMaxObjectDepth steps gives level kMaxObjectDepth + 1. The 16,000 level case expects this
    // same path: loading must stop there instead of going on to the bottom.
    std::string deepest = "/objects/0";
    for (int i = 1; i <= Content::kMaxObjectDepth; ++i) deepest += "/children/0";
    const struct {
        const char* name;
        // The template's root takes the place of the scene's innermost level, so the total is
        // sceneDepth + templateDepth - 1. With 10 scene levels, a template of kMaxObjectDepth - 9
        // levels just reaches the limit, and one of kMaxObjectDepth - 8 goes one past it.
        int sceneDepth, templateDepth;  // the scene's own levels (the innermost holding the template when it has levels)
        const char* file;
        std::string jsonPath;
    } cases[] = {
        {"at the limit", Content::kMaxObjectDepth, 0, nullptr, ""},
        {"a template bringing a scene to the limit", 10, Content::kMaxObjectDepth - 9, nullptr, ""},
        {"a scene one level past it", Content::kMaxObjectDepth + 1, 0, "scenes/S.json", deepest},
        {"a template carrying a scene past it", 10, Content::kMaxObjectDepth - 8, "templates/T.json",
         [] {
             std::string p;
             // Inside the template file the path starts over at its root, which is already level
             // 10 of the scene. Level kMaxObjectDepth + 1 is therefore kMaxObjectDepth - 9 steps
             // further down.
             for (int i = 1; i <= Content::kMaxObjectDepth - 9; ++i) p += "/children/0";
             return p;
         }()},
        {"16,000 levels", 16000, 0, "scenes/S.json", deepest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const std::string leaf = c.templateDepth > 0 ? R"({ "template": "T" })" : R"({ "name": "Leaf" })";
        folder.Write("scenes/S.json", R"({ "objects": [ )" + nested(c.sceneDepth, leaf) + " ] }");
        if (c.templateDepth > 0) folder.Write("templates/T.json", nested(c.templateDepth, R"({ "name": "Leaf" })"));
        World scratch;
        try {
            folder.content().BuildScene(scratch, "S", false);
            // Rows with a null file are meant to load, so getting here is right for those and a
            // failure for the others.
            EXPECT_EQ(c.file, nullptr) << "loaded without an error";
        } catch (const ContentError& e) {
            // An ASSERT, so the test ends here if a row meant to load has thrown; the next line
            // would otherwise compare a string with a null pointer.
            ASSERT_NE(c.file, nullptr) << e.what();
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.jsonPath);
            EXPECT_NE(std::string(e.what()).find("levels deep"), std::string::npos) << e.what();
        }
    }
}

TEST(ContentErrorTest, AssetUsedAsTwoTypesIsAnError) {
    Folder folder;
    folder.Write("settings/Easy.json", R"({ "minSpawnRate": 2 })");
    folder.Write("scenes/S.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "tuning": "Easy" } ] } ] })");
    // Loading Easy as a Difficulty first settles its type. The scene then names it in a Tuning
    // field, and that second use is the one refused.
    folder.content().Asset<Difficulty>("Easy");
    World scratch;
    try {
        folder.content().BuildScene(scratch, "S");
        ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
        // The error blames the scene that uses the asset as the wrong type, not
        // settings/Easy.json, whose own text is valid.
        EXPECT_EQ(e.file(), "scenes/S.json");
        EXPECT_EQ(e.jsonPath(), "/objects/0/components/0/tuning");
        EXPECT_NE(std::string(e.what()).find("settings asset Easy is used as Tuning here but as Difficulty elsewhere"), std::string::npos)
            << e.what();
    }
}

TEST(ContentErrorTest, ComponentErrorsNameTheObjectAndTheComponent) {
    Folder folder;
    // The faulty Button comes second in its list, after a valid Image, so the index in the path
    // has to be 1.
    folder.Write("scenes/S.json", R"({ "objects": [ { "name": "Canvas", "children": [
        { "name": "PauseButton", "rect": {}, "components": [ { "type": "Image" }, { "type": "Button", "onClick": 3 } ] } ] } ] })");
    World scratch;
    try {
        folder.content().BuildScene(scratch, "S");
        ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
        // Compares the whole message, unlike the table's rows. The JSON path locates the mistake
        // by index, and the part in brackets adds the object's path by name and the component's
        // type, so that it can be found in the scene without counting.
        EXPECT_STREQ(e.what(),
                     "scenes/S.json at /objects/0/children/0/components/1/onClick: (object Canvas/PauseButton, component Button) "
                     "expected an event (a list of calls), got 3");
    }
}

}  // namespace
