// MolesSettings: first-match lookup of a mole kind in the catalogue.
#include "config/MolesSettings.h"

#include <string>

#include "platform/core/ConfigError.h"

namespace thwackery {

const MoleTypeSprites& MolesSettings::Find(MoleType type) const { return Find(moleSprites, type); }

// The returned reference points into moleSprites, so it holds only while that vector is left
// unchanged.
const MoleTypeSprites& MolesSettings::Find(const std::vector<MoleTypeSprites>& moleSprites, MoleType type) {
    for (const MoleTypeSprites& entry : moleSprites)
        if (entry.moleType == type) return entry;
    std::string name(platform::EnumName(type));
    // A value without a name is reported by its number, so a kind of 9 reads "mole type 9".
    if (name.empty()) name = std::to_string(static_cast<int32_t>(type));
    throw platform::ConfigError("MolesSettings: no moleSprites entry for mole type " + name);
}

}  // namespace thwackery
