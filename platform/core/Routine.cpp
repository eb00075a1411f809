#include "platform/core/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace platform {
namespace {
// Free frames by size class (64-byte steps up to 4 KiB); larger frames go straight to the heap.
constexpr std::size_t kStep = 64, kClasses = 64;
struct Pool {
    std::vector<void*> lists[kClasses];
    ~Pool() {  // hand the spare frames back at exit, so leak checkers see a clean heap
        for (auto& l : lists)
            for (void* p : l) std::free(p);
    }
};
std::vector<void*>& FreeList(std::size_t cls) {
    static Pool pool;
    return pool.lists[cls];
}
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls < kClasses && !FreeList(cls).empty()) {
        void* p = FreeList(cls).back();
        FreeList(cls).pop_back();
        return p;
    }
    void* p = std::malloc(cls < kClasses ? cls * kStep : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        std::free(frame);
        return;
    }
    auto& list = FreeList(cls);
    if (list.size() < 256) {
        try {
            list.push_back(frame);
            return;
        } catch (...) {
        }
    }
    std::free(frame);
}

}  // namespace platform
