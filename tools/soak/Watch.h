// Watch: what the soak checks while the game runs: the process's resident memory, sampled through the
// run; the warnings of the debug log; and the progress file, which must decode at every results screen
// with entries that only grow (no level lost, no score lowered).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

// Resident memory of this process in kB (VmRSS of /proc/self/status), 0 when it cannot be read.
long ResidentKb();
// Heap bytes in use (malloc's count), in kB: finer than the resident size, which moves by whole pages
// and keeps freed pages.
long HeapKb();

// The peaks of one measure over the tenths of the run.
class PeakWatch {
public:
    PeakWatch(uint64_t frames, long (*measure)()) : frames_(frames), measure_(measure) {}
    void Sample(uint64_t frame);
    long firstTenthKb() const { return tenths_.empty() ? 0 : tenths_.begin()->second; }
    long lastTenthKb() const { return tenths_.count(9) ? tenths_.at(9) : 0; }
    long growthKb() const { return lastTenthKb() - firstTenthKb(); }
    const std::map<int, long>& tenths() const { return tenths_; }

private:
    uint64_t frames_;
    long (*measure_)();
    std::map<int, long> tenths_;
};

class WarningWatch {
public:
    WarningWatch();
    ~WarningWatch();
    WarningWatch(const WarningWatch&) = delete;
    WarningWatch& operator=(const WarningWatch&) = delete;
    void SetFrame(uint64_t frame) { frame_ = frame; }
    struct Seen {
        long count = 0;
        uint64_t firstFrame = 0;
    };
    const std::map<std::string, Seen>& warnings() const { return warnings_; }

private:
    std::map<std::string, Seen> warnings_;
    uint64_t frame_ = 0;
    int sink_;
};

class ProgressWatch {
public:
    // Decodes the progress file and compares it with the last look; an empty string when all is well.
    std::string Check();
    int checks() const { return checks_; }
    std::size_t entries() const { return best_.size(); }

private:
    std::map<int32_t, int32_t> best_;  // level -> score at the last look
    int checks_ = 0;
};

}  // namespace soak
