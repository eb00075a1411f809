// Tests that every sprite the menu screens show has the size it is rasterised at in the sizes table, so no
// menu picture is stored at its authored size by default: the title, the grid, both results panels and the
// closing scene, each stepped for a few seconds with its dialogs opened.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/SpriteRenderer.h"
#include "tests/services/HouseAdvertsFixture.h"

namespace thwackery::testing {
namespace {

class MenuSpriteSizesTest : public HouseAdvertsFixture {
protected:
    // Steps the scene, noting the sprite of every image and sprite renderer that shows, and which scene showed it.
    void Watch(double seconds, const std::string& where) {
        for (int f = 0; f < static_cast<int>(seconds * kFramesPerSecond); ++f) {
            Step();
            for (auto* i : world->FindObjectsOfType<platform::Image>())
                if (i->enabled() && i->sprite) shown.emplace(i->sprite->id, where);
            for (auto* r : world->FindObjectsOfType<platform::SpriteRenderer>())
                if (r->enabled() && r->sprite) shown.emplace(r->sprite->id, where);
        }
    }
    void Press(const std::string& path) {
        Touch(ScreenPointOf(Obj(path)));
        Watch(1.5, world->scenes().activeName() + " after " + path);
    }
    void Results(int level, int score) {
        SetResultsParams(level, score, 0, 0);
        world->scenes().LoadNow("LevelEndsScene");
        Watch(6, "LevelEndsScene, level " + std::to_string(level) + " score " + std::to_string(score));
    }
    static std::set<std::string> TableEntries() {
        std::set<std::string> out;
        for (const char* file : {"sizes.json", "smooth.json"}) {
            std::ifstream in(std::string(THWACKERY_SOURCE_DIR) + "/content/sprites/" + file);
            const nlohmann::json j = nlohmann::json::parse(in);
            for (const auto& [id, value] : j.begin().value().items()) out.insert(id);
        }
        return out;
    }
    std::multimap<std::string, std::string> shown;  // sprite -> where it showed
};

TEST_F(MenuSpriteSizesTest, EverySpriteAMenuScreenShowsIsInTheSizesTable) {
    world->scenes().LoadNow("Start");
    Watch(3, "Start");
    Press("Canvas/SafeArea/SettingsButton");
    world->scenes().LoadNow("LevelSelectionScene");
    Watch(3, "LevelSelectionScene");
    Press("Canvas/ShowSettingsButton");
    Results(1, levels.Single(1).GetTargetScore3());
    Results(1, 0);
    world->scenes().LoadNow("EndOfLastLevelScene");
    Watch(3, "EndOfLastLevelScene");
    Press("Canvas/Panel/ComingSoonButton");

    const std::set<std::string> table = TableEntries();
    ASSERT_GT(shown.size(), 40u) << "the screens showed their art";
    std::set<std::string> missing;
    for (const auto& [id, where] : shown)
        if (!table.count(id) && missing.insert(id).second) ADD_FAILURE() << id << " (shown on " << where << ") has no size in the table";
}

}  // namespace
}  // namespace thwackery::testing
