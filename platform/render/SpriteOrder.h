// SpriteOrder: the world's enabled sprite renderers and particle systems in drawing order (DrawOrder), kept
// from frame to frame. The list is made and sorted again only when the tree changed (the numbering) or a
// sorting group came, went, or was enabled or disabled (World::KindChanges). A renderer or particle system
// enabled or disabled with the tree as it was (an animation showing a part) is dropped from or merged into
// the kept list. Every frame reads again what any code may set on them (their own orders, overUi, their
// group's order, whether they have a sprite or are playing, being destroyed) and sorts only when an order
// changed, by insertion when few did. Checked builds make the list afresh every frame and stop where the kept
// one differs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/HierarchyMemo.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

class ParticleSystem;
class World;

class SpriteOrder {
public:
    struct Entry {
        SpriteRenderer* renderer;   // or, when null, the particle system below
        ParticleSystem* particles;
        DrawOrder order;
        const SortingGroup* group;  // the group it sorts in, or null
        bool drawn;                 // it has a sprite (and plays), and is not being destroyed
        bool destroying;            // it or an object above it was being destroyed when the list was made
    };

    // Brings the list up to date with the world.
    void Update(const World& world);
    // Every enabled renderer and particle system, in drawing order; only the drawn ones are to be drawn.
    const std::vector<Entry>& entries() const { return entries_; }
    // A drawn renderer is drawn over the UI.
    bool anyOverUi() const { return anyOverUi_; }
    // Where the entries drawn over the UI begin: the order puts them after all the others.
    std::size_t firstOverUi() const { return firstOverUi_; }

    // The nearest enabled sorting group on an object or above it, and whether it or an object above it is
    // being destroyed.
    struct Grouping {
        const SortingGroup* group = nullptr;
        bool destroying = false;
    };

private:
    void Make(const World& world, std::vector<Entry>& out);
    Entry MakeEntry(SpriteRenderer* sr, ParticleSystem* ps);
    void FollowEnabledLists(const World& world);
    void Refresh();  // reads the entries' own inputs again and sorts again when an order changed
    void Sort(std::size_t changed);
    void CheckAgainstFresh(const World& world);

    std::vector<Entry> entries_;
    std::vector<Entry> fresh_;  // the list being merged; checked builds: the list made afresh
    std::vector<const Component*> listed_;  // scratch: an open-addressed set of the enabled components
    HierarchyMemo<Grouping> groupings_{"sprite groupings"};
    std::uint64_t world_ = 0, numbering_ = 0, renderers_ = 0, particles_ = 0, groups_ = 0;
    bool anyOverUi_ = false;
    std::size_t firstOverUi_ = 0;
};

}  // namespace platform
