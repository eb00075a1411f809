// SettingsFuzz: libFuzzer target for settings assets (content/settings/NAME.json). The first byte of an input
// picks the asset type it is read as (modulo the number of types, in the order of kReaders), the rest is
// the file. A content error is the expected answer to a bad file; any other exception or a crash is a finding.
#include <array>

#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "config/DifficultyObject.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "config/LootSettings.h"
#include "config/MolesScaleSettings.h"
#include "config/MolesSettings.h"
#include "config/SpritesNumbers.h"
#include "config/TutorialsObject.h"
#include "fuzz/ContentSandbox.h"
#include "services/AdSettings.h"
#include "services/PlayStoreVarsObject.h"

namespace {
using Reader = void (*)(platform::Content&);
template <class T>
void Read(platform::Content& content) {
    (void)content.Asset<T>("Fuzz");
}

using namespace thwackery;
constexpr std::array<Reader, 14> kReaders{
    Read<LevelSettings>,  Read<MolesSettings>,       Read<SoundManager>,       Read<LootSettings>,
    Read<TutorialsObject>, Read<SpritesNumbers>,     Read<MolesScaleSettings>, Read<GameSettings>,
    Read<AdGameIds>,      Read<DifficultyObject>,    Read<HouseAdvertSettings>, Read<PlayStoreVarsObject>,
    Read<AppStoreVarsObject>, Read<CommunicationChannel>};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto& sandbox = fuzzing::ContentSandbox::Get();
    sandbox.Write("settings", data + 1, size - 1);
    auto content = sandbox.Open();
    try {
        kReaders[data[0] % kReaders.size()](*content);
    } catch (const platform::ContentError&) {
    }
    return 0;
}
