/*
 * Splits the blocks that LevelSelectionManager builds into pages by switching them active or
 * inactive, and pulses a marker on the next level's block. Setup runs once, on the first Update
 * that finds the manager with its settings and container, and works out the page count that
 * ShowPage clamps against. After that, Update animates the marker and pages change through
 * ShowPage.
 */
#include "progression/LevelGridPages.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace thwackery {

// The manager builds the grid in its Start; every Start of the frame has run before the first Update.
void LevelGridPages::Update() {
    if (!ready_) {
        LevelSelectionManager* m = manager.get();
        if (!m || !m->levelSettings || !m->levelsContainer.get()) return;
        Setup(*m);
        ready_ = true;
    }
    if (auto* o = marker.get(); o && pulse != 0 && pulseSeconds > 0) {
        const float phase = platform::Time::timeSinceLevelLoad() / pulseSeconds * 6.2831853f;
        // The cosine starts at 1, so each pulse runs from scale 1 up to 1 + pulse and back: with
        // pulse 0.05 the peak is 1.05, half way through.
        const float scale = 1 + pulse * 0.5f * (1 - std::cos(phase));
        o->SetLocalScale({scale, scale, 1});
    }
}

void LevelGridPages::Setup(LevelSelectionManager& m) {
    const auto& levels = m.levelSettings->levels;
    const int32_t next = m.maxLevel() + 1;
    const auto found = std::find_if(levels.begin(), levels.end(), [&](const LevelDefinition& l) { return l.level == next; });
    nextIndex_ = found == levels.end() ? -1 : static_cast<int32_t>(found - levels.begin());
    const auto& blocks = m.levelsContainer.get()->children();
    const int32_t perPage = m.BlocksPerPage();
    // Rounds up: 25 blocks at 12 a page give (25 + 11) / 12 = 3 pages. An empty grid still counts
    // as one page, which keeps the clamp range in ShowPage valid.
    pageCount_ = std::max<int32_t>(1, (static_cast<int32_t>(blocks.size()) + perPage - 1) / perPage);
    if (auto* o = marker.get()) {
        const bool shown = nextIndex_ >= 0 && nextIndex_ < static_cast<int32_t>(blocks.size());
        if (shown) {
            o->SetParent(blocks[static_cast<std::size_t>(nextIndex_)], false);
            o->rect.anchorMin = o->rect.anchorMax = {0.5f, 0.5f};
            o->rect.anchoredPosition = markerOffset;
        }
        o->SetActive(shown);
    }
    ShowPage(nextIndex_ >= 0 ? nextIndex_ / perPage : 0);
}

void LevelGridPages::ShowPage(int32_t page) {
    LevelSelectionManager* m = manager.get();
    if (!m || !m->levelsContainer.get()) return;
    page_ = std::clamp(page, 0, pageCount_ - 1);
    const int32_t perPage = m->BlocksPerPage();
    const auto& blocks = m->levelsContainer.get()->children();
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i]->SetActive(static_cast<int32_t>(i) / perPage == page_);
    if (auto* b = previousButton.get()) b->SetActive(page_ > 0);
    if (auto* b = nextButton.get()) b->SetActive(page_ < pageCount_ - 1);
}

}  // namespace thwackery
