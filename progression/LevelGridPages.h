// LevelGridPages: the level grid one page at a time when the levels fill more than one (previous and next
// buttons beside it), opening at the page of the next level to play, whose block a pulsing ring marks.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "progression/LevelSelectionManager.h"

namespace thwackery {

class LevelGridPages : public platform::Component {
public:
    platform::Ref<LevelSelectionManager> manager;      // its levelsContainer holds the blocks, in level order
    platform::Ref<platform::GameObject> previousButton;  // shown when there is a page before
    platform::Ref<platform::GameObject> nextButton;      // shown when there is a page after
    platform::Ref<platform::GameObject> marker;          // moved onto the next level's block; hidden when none
    platform::Vec2 markerOffset{0, 0};                   // UI units from the block's centre
    float pulse = 0;                                     // how much the marker grows at the top of a pulse (0.05: 5 %)
    float pulseSeconds = 1;                              // seconds of game time one pulse takes

    template <class V>
    void Reflect(V& v) {
        v("manager", manager);
        v("previousButton", previousButton);
        v("nextButton", nextButton);
        v("marker", marker);
        v("markerOffset", markerOffset);
        v("pulse", pulse);
        v("pulseSeconds", pulseSeconds);
    }

    // The buttons beside the grid.
    void OnNextPage() { ShowPage(page_ + 1); }
    void OnPreviousPage() { ShowPage(page_ - 1); }
    // Shows the blocks of one page (clamped to the pages there are) and the buttons that lead on from it.
    void ShowPage(int32_t page);

    int32_t page() const { return page_; }
    int32_t pageCount() const { return pageCount_; }
    // The grid index (from 0) of the next level to play: the one after the highest won; -1 when every level is won.
    int32_t nextIndex() const { return nextIndex_; }

protected:
    void Update() override;

private:
    void Setup(LevelSelectionManager& m);

    bool ready_ = false;  // the manager has built the grid and the first page shows
    int32_t page_ = 0, pageCount_ = 1, nextIndex_ = -1;
};

}  // namespace thwackery
