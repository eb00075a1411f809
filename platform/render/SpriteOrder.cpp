#include "platform/render/SpriteOrder.h"

#include <algorithm>
#include <iterator>

#include "platform/core/CacheCheck.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

SpriteOrder::Grouping GroupingFrom(const GameObject& o, const SpriteOrder::Grouping* parent) {
    SpriteOrder::Grouping g;
    g.destroying = o.destroying() || (parent && parent->destroying);
    if (auto* own = o.GetComponent<SortingGroup>(); own && own->enabled()) g.group = own;
    else if (parent) g.group = parent->group;
    return g;
}

bool Before(const SpriteOrder::Entry& a, const SpriteOrder::Entry& b) { return a.order < b.order; }

// Whether the entry is drawn, and its order, from what its component and group say now. The place in the
// hierarchy (the sequence and the group's key) is kept: it changes only with the numbering.
bool Drawn(const SpriteOrder::Entry& e) {
    const Component& c = e.renderer ? static_cast<const Component&>(*e.renderer) : *e.particles;
    if (e.destroying || c.gameObject().destroying()) return false;
    return e.renderer ? e.renderer->sprite != nullptr : e.particles->sprite && e.particles->isPlaying();
}
// Brings the parts of the entry's order that code may set (overUi, its own order, its group's) up to date;
// true when one changed. The group's key and the sequence change only with the numbering.
bool TakeOrderNow(SpriteOrder::Entry& e) {
    const int own = e.renderer ? e.renderer->sortingOrder : e.particles->sortingOrder;
    const bool overUi = e.renderer && e.renderer->overUi;
    const int primary = e.group ? e.group->sortingOrder : own;
    const int secondary = e.group ? own : e.order.secondary;
    DrawOrder& o = e.order;
    if (o.overUi == overUi && o.primary == primary && o.secondary == secondary) return false;
    o.overUi = overUi;
    o.primary = primary;
    o.secondary = secondary;
    return true;
}

// More changed orders than this are sorted whole rather than moved one by one.
constexpr std::size_t kMovedOneByOne = 8;

}  // namespace

// Called within a pass of the groupings begun on the world.
SpriteOrder::Entry SpriteOrder::MakeEntry(SpriteRenderer* sr, ParticleSystem* ps) {
    const Component& c = sr ? static_cast<const Component&>(*sr) : *ps;
    const Grouping& g = groupings_.Get(c.gameObject(), GroupingFrom);
    Entry e{sr, ps, DrawOrderIn(c, g.group, sr ? sr->sortingOrder : ps->sortingOrder, sr && sr->overUi), g.group,
            false, g.destroying};
    e.drawn = Drawn(e);
    return e;
}

void SpriteOrder::Make(const World& world, std::vector<Entry>& out) {
    out.clear();
    groupings_.Begin(world);
    for (Component* c : world.Enabled(kind::SpriteRenderer)) out.push_back(MakeEntry(static_cast<SpriteRenderer*>(c), nullptr));
    for (Component* c : world.Enabled(kind::ParticleSystem)) out.push_back(MakeEntry(nullptr, static_cast<ParticleSystem*>(c)));
    // The hierarchy sequence breaks every tie, so a plain sort is stable and needs no buffer.
    std::sort(out.begin(), out.end(), Before);
}

// With the tree as it was when the list was made, no kept component has been freed (only DestroyNow frees,
// and it numbers the tree again): the kept entries still listed keep their place and their keys, and the
// newly listed ones are made, sorted among themselves and merged in.
void SpriteOrder::FollowEnabledLists(const World& world) {
    const auto& renderers = world.Enabled(kind::SpriteRenderer);
    const auto& particles = world.Enabled(kind::ParticleSystem);
    std::size_t slots = 16;
    while (slots < 2 * (renderers.size() + particles.size())) slots *= 2;
    listed_.assign(slots, nullptr);
    const auto slotOf = [&](const Component* c) {
        std::size_t h = (reinterpret_cast<std::uintptr_t>(c) >> 4) * 0x9E3779B97F4A7C15ull;
        for (h &= slots - 1; listed_[h] && listed_[h] != c; h = (h + 1) & (slots - 1)) {
        }
        return h;
    };
    for (const Component* c : renderers) listed_[slotOf(c)] = c;
    for (const Component* c : particles) listed_[slotOf(c)] = c;
    // The kept entries still listed, in their order; each found one leaves the set.
    std::size_t kept = 0;
    for (const Entry& e : entries_) {
        const Component* c = e.renderer ? static_cast<const Component*>(e.renderer) : e.particles;
        const std::size_t at = slotOf(c);
        if (!listed_[at]) continue;
        listed_[at] = reinterpret_cast<const Component*>(this);  // found: a mark no component has
        entries_[kept++] = e;
    }
    entries_.resize(kept);
    // The rest of the set is new; made in the lists' order, sorted, then merged with the kept ones.
    fresh_.clear();
    const std::size_t firstNew = entries_.size();
    groupings_.Begin(world);
    for (Component* c : renderers)
        if (listed_[slotOf(c)] == c) entries_.push_back(MakeEntry(static_cast<SpriteRenderer*>(c), nullptr));
    for (Component* c : particles)
        if (listed_[slotOf(c)] == c) entries_.push_back(MakeEntry(nullptr, static_cast<ParticleSystem*>(c)));
    if (entries_.size() == firstNew) return;
    const auto mid = entries_.begin() + static_cast<std::ptrdiff_t>(firstNew);
    std::sort(mid, entries_.end(), Before);
    std::merge(entries_.begin(), mid, mid, entries_.end(), std::back_inserter(fresh_), Before);
    entries_.swap(fresh_);
}

void SpriteOrder::Refresh() {
    std::size_t changed = 0;
    for (Entry& e : entries_) {
        e.drawn = Drawn(e);
        if (TakeOrderNow(e)) ++changed;
    }
    if (changed > 0) Sort(changed);
}

void SpriteOrder::Sort(std::size_t changed) {
    if (std::is_sorted(entries_.begin(), entries_.end(), Before)) return;
    if (changed > kMovedOneByOne) {
        std::sort(entries_.begin(), entries_.end(), Before);
        return;
    }
    // Insertion: the entries whose order did not change are in order among themselves.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        const Entry e = entries_[i];
        std::size_t j = i;
        for (; j > 0 && Before(e, entries_[j - 1]); --j) entries_[j] = entries_[j - 1];
        entries_[j] = e;
    }
}

void SpriteOrder::Update(const World& world) {
    const std::uint64_t numbering = world.HierarchyNumbering();
    const std::uint64_t renderers = world.KindChanges(kind::SpriteRenderer);
    const std::uint64_t particles = world.KindChanges(kind::ParticleSystem);
    const std::uint64_t groups = world.KindChanges(kind::SortingGroup);
    if (world.id() != world_ || numbering != numbering_ || groups != groups_) {
        Make(world, entries_);
        world_ = world.id();
        numbering_ = numbering;
        groups_ = groups;
    } else {
        Refresh();
        if (renderers != renderers_ || particles != particles_)
            FollowEnabledLists(world);  // merges into the kept entries, sorted again just above
        if constexpr (kCheckedBuild) CheckAgainstFresh(world);
    }
    renderers_ = renderers;
    particles_ = particles;
    const auto over = std::partition_point(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.order.overUi; });
    firstOverUi_ = static_cast<std::size_t>(over - entries_.begin());
    anyOverUi_ = std::any_of(over, entries_.end(), [](const Entry& e) { return e.drawn; });
}

void SpriteOrder::CheckAgainstFresh(const World& world) {
    Make(world, fresh_);
    const std::size_t n = std::min(fresh_.size(), entries_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Entry &kept = entries_[i], &made = fresh_[i];
        const Component& c = kept.renderer ? static_cast<const Component&>(*kept.renderer) : *kept.particles;
        if (kept.renderer != made.renderer || kept.particles != made.particles)
            CacheStale("sprite order", c.gameObject(), "another component is at its place in the drawing");
        else if (kept.order != made.order || kept.group != made.group)
            CacheStale("sprite order", c.gameObject(), "its kept drawing order is not the one it has now");
        else if (kept.drawn != made.drawn)
            CacheStale("sprite order", c.gameObject(), "it is kept as drawn when it is not, or the other way");
    }
    if (fresh_.size() != entries_.size()) {
        const Entry& e = entries_.empty() ? fresh_.front() : entries_.front();
        CacheStale("sprite order", e.renderer ? e.renderer->gameObject() : e.particles->gameObject(),
                   "the kept list has another number of components than the world has enabled");
    }
}

}  // namespace platform
