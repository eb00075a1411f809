// TextureResidency: which atlas pages a renderer keeps as textures, frame by frame. GL-free, so tests drive it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A page is uploaded on the first frame that draws from it and kept while it is drawn. It is freed when it goes
// unused: at once when a new scene begins without drawing it, else once kIdleFrames frames in a row have not drawn
// it. A freed page that a later frame draws again is uploaded again. Each frame: BeginFrame, Drawn for every page
// the frame samples, then EndFrame, which says what to free (first, so that the memory is back before new pages
// take theirs) and what to upload; the caller does both before it draws.
class TextureResidency {
public:
    static constexpr uint32_t kIdleFrames = 120;  // two seconds at 60 frames a second

    // Starts a frame of the named scene over an atlas of `pages` pages; a different page count than the last
    // frame's means another atlas, whose pages are all treated as not uploaded (Forget first if any were).
    void BeginFrame(std::size_t pages, std::string_view scene) {
        if (pages != pages_.size()) pages_.assign(pages, {});
        newScene_ = scene != scene_;
        if (newScene_) scene_.assign(scene);
        ++frame_;
    }

    // The frame samples this page; pages outside the atlas are ignored.
    void Drawn(std::size_t page) {
        if (page < pages_.size()) pages_[page].lastDrawn = frame_;
    }

    // Decides the frame's frees and uploads, counting them as done.
    void EndFrame() {
        toFree_.clear();
        toUpload_.clear();
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            Page& page = pages_[p];
            const bool drawnNow = page.lastDrawn == frame_;
            if (page.resident && !drawnNow && (newScene_ || frame_ - page.lastDrawn >= kIdleFrames)) {
                page.resident = false;
                toFree_.push_back(p);
            } else if (!page.resident && drawnNow) {
                page.resident = true;
                toUpload_.push_back(p);
            }
        }
    }

    const std::vector<std::size_t>& toFree() const { return toFree_; }
    const std::vector<std::size_t>& toUpload() const { return toUpload_; }
    bool resident(std::size_t page) const { return page < pages_.size() && pages_[page].resident; }
    std::size_t residentCount() const {
        std::size_t n = 0;
        for (const Page& p : pages_) n += p.resident ? 1 : 0;
        return n;
    }

    // Every page counts as not uploaded (the textures are gone: freed, or lost with their context).
    void Forget() {
        for (Page& p : pages_) p.resident = false;
        toFree_.clear();
        toUpload_.clear();
    }

private:
    struct Page {
        bool resident = false;
        uint64_t lastDrawn = 0;  // frame number; 0: never
    };
    std::vector<Page> pages_;
    std::vector<std::size_t> toFree_, toUpload_;
    std::string scene_;
    uint64_t frame_ = 0;
    bool newScene_ = false;
};

}  // namespace platform
