// Adverts: the advert service the game shows its video adverts and banner through, and the installed instance.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// What a shown advert reports, in the service's numbering.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* AdResultName(AdResult r);

// A placement identifier, or none for the service's default placement.
using AdPlacement = std::optional<std::string>;

struct AdShowOptions {
    std::function<void(AdResult)> resultCallback;  // called once, on the main thread
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // Starts loading the placements.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const AdPlacement& placement) = 0;
    // Shows the placement full screen, then calls the options' callback once.
    virtual void Show(const AdPlacement& placement, AdShowOptions options) = 0;
    // True while a full-screen advert is on screen.
    virtual bool IsShowing() const = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual bool IsBannerLoaded() const = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    // destroy false keeps the banner loaded for the next ShowBanner.
    virtual void HideBanner(bool destroy) = 0;
};

// The service the game uses; the house adverts unless another one was installed.
class Adverts {
public:
    static AdvertService& Service();
    static void SetService(std::unique_ptr<AdvertService> service);
    // The installed service, or null when none was made yet.
    static AdvertService* Installed();
};

}  // namespace platform
