/*
 * Holds one process-wide advert service in a function-local slot, filled with house adverts on
 * first use unless another was set.
 */
#include "platform/services/Adverts.h"

#include "platform/services/HouseAdverts.h"

namespace platform {
namespace {
std::unique_ptr<AdvertService>& service() {
    static std::unique_ptr<AdvertService> s;
    return s;
}
}  // namespace

const char* AdResultName(AdResult r) {
    switch (r) {
        case AdResult::Failed: return "Failed";
        case AdResult::Skipped: return "Skipped";
        case AdResult::Finished: return "Finished";
    }
    return "Unknown";
}

AdvertService& Adverts::Service() {
    auto& s = service();
    if (!s) s = std::make_unique<HouseAdverts>();
    return *s;
}

// The old service is destroyed here, so references from earlier Service() calls end; null makes
// the next call build house adverts.
void Adverts::SetService(std::unique_ptr<AdvertService> s) { service() = std::move(s); }

AdvertService* Adverts::Installed() { return service().get(); }

}  // namespace platform
