// Tests of which atlas pages the renderer keeps as textures: uploaded when first drawn, freed when unused (at a
// new scene, or after a run of frames without a draw), uploaded again when drawn again.
#include "platform/gl/TextureResidency.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t kIdle = TextureResidency::kIdleFrames;

// `frames` frames of one scene, each drawing the same pages; what they freed and uploaded, in order.
struct Frames {
    std::string scene;
    std::vector<std::size_t> drawn;
    uint32_t frames = 1;
    std::vector<std::size_t> freed, uploaded;
};

struct Case {
    const char* name;
    std::size_t pages;
    std::vector<Frames> steps;
};

TEST(TextureResidencyTest, PagesComeAndGoWithTheirUse) {
    const std::vector<Case> cases = {
        {"the first frame uploads the pages it draws, once each", 4,
         {{"Play", {2, 0, 2, 2}, 1, {}, {0, 2}}, {"Play", {0, 2}, 30, {}, {}}}},
        {"a page kept while drawn, however long", 2, {{"Play", {1}, 3 * kIdle, {}, {1}}}},
        {"an unused page lasts one frame short of the idle run, then goes", 3,
         {{"Play", {0, 1}, 1, {}, {0, 1}}, {"Play", {0}, kIdle - 1, {}, {}}, {"Play", {0}, 1, {1}, {}}}},
        {"a freed page drawn again is uploaded again", 2,
         {{"Play", {0, 1}, 1, {}, {0, 1}}, {"Play", {0}, kIdle, {1}, {}}, {"Play", {0, 1}, 1, {}, {1}},
          {"Play", {0, 1}, 10, {}, {}}}},
        {"a drawn page resets its idle run", 2,
         {{"Play", {0, 1}, 1, {}, {0, 1}}, {"Play", {0}, kIdle - 1, {}, {}}, {"Play", {0, 1}, 1, {}, {}},
          {"Play", {0}, kIdle - 1, {}, {}}, {"Play", {0}, 1, {1}, {}}}},
        {"a new scene frees at once what its first frame does not draw, keeps what it does", 4,
         {{"Grid", {0, 1, 2}, 5, {}, {0, 1, 2}}, {"Play", {1, 3}, 1, {0, 2}, {3}}, {"Play", {1, 3}, kIdle, {}, {}}}},
        {"the scene coming back uploads its pages again", 2,
         {{"Grid", {0}, 1, {}, {0}}, {"Play", {1}, 1, {0}, {1}}, {"Grid", {0}, 1, {1}, {0}}}},
        {"pages outside the atlas are ignored", 2, {{"Play", {1, 2, 99}, 1, {}, {1}}}},
        {"an unnamed scene is one scene", 2,
         {{"", {0, 1}, 1, {}, {0, 1}}, {"", {1}, kIdle - 1, {}, {}}, {"", {1}, 1, {0}, {}}}},
        {"no pages, nothing to do", 0, {{"Play", {0}, 3, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureResidency residency;
        std::vector<bool> resident(c.pages);
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const Frames& step = c.steps[s];
            std::vector<std::size_t> freed, uploaded;
            for (uint32_t f = 0; f < step.frames; ++f) {
                residency.BeginFrame(c.pages, step.scene);
                for (const std::size_t page : step.drawn) residency.Drawn(page);
                residency.EndFrame();
                for (const std::size_t page : residency.toFree()) {
                    EXPECT_TRUE(resident[page]) << "page " << page << " freed without being uploaded";
                    resident[page] = false;
                    freed.push_back(page);
                }
                for (const std::size_t page : residency.toUpload()) {
                    EXPECT_FALSE(resident[page]) << "page " << page << " uploaded twice";
                    resident[page] = true;
                    uploaded.push_back(page);
                }
                // Every page the frame draws is there to draw from.
                for (const std::size_t page : step.drawn) {
                    if (page >= c.pages) continue;
                    EXPECT_TRUE(residency.resident(page)) << "page " << page;
                }
            }
            EXPECT_EQ(freed, step.freed);
            EXPECT_EQ(uploaded, step.uploaded);
            std::size_t count = 0;
            for (std::size_t p = 0; p < c.pages; ++p) {
                EXPECT_EQ(residency.resident(p), resident[p]) << "page " << p;
                count += resident[p] ? 1 : 0;
            }
            EXPECT_EQ(residency.residentCount(), count);
        }
    }
}

TEST(TextureResidencyTest, ForgottenOrReplacedPagesAreUploadedAgain) {
    TextureResidency residency;
    auto frame = [&](std::size_t pages, std::vector<std::size_t> drawn) {
        residency.BeginFrame(pages, "Play");
        for (const std::size_t page : drawn) residency.Drawn(page);
        residency.EndFrame();
        return residency.toUpload();
    };
    EXPECT_EQ(frame(3, {0, 2}), (std::vector<std::size_t>{0, 2}));
    // A lost context takes the textures with it: the same frame uploads them again, with nothing to free.
    residency.Forget();
    EXPECT_EQ(residency.residentCount(), 0u);
    EXPECT_EQ(frame(3, {0, 2}), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(residency.toFree().empty());
    // Another atlas of another page count: none of the old pages counts as uploaded.
    EXPECT_EQ(frame(5, {2, 4}), (std::vector<std::size_t>{2, 4}));
    EXPECT_TRUE(residency.toFree().empty());
    EXPECT_FALSE(residency.resident(0));
}

}  // namespace
}  // namespace platform
