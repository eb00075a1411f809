// Tests of MolesSettings: the first catalogue entry of a kind is the one that counts.
#include "config/MolesSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/ConfigError.h"

namespace thwackery {
namespace {

TEST(MolesSettingsFind, FirstEntryOfAKindWins) {
    const platform::SpriteInfo first{"moles/dumb_up"}, second{"moles/dumb_other"}, quaterback{"moles/quaterback_up"};
    MolesSettings moles;
    moles.moleSprites = {
        {MoleType::Dumb, &first, nullptr, nullptr, true, 1},
        {MoleType::Quaterback, &quaterback, nullptr, nullptr, false, 2},
        {MoleType::Dumb, &second, nullptr, nullptr, false, 4},
    };
    const MoleTypeSprites& dumb = moles.Find(MoleType::Dumb);
    EXPECT_EQ(&dumb, &moles.moleSprites[0]);
    EXPECT_EQ(dumb.sprite, &first);
    EXPECT_EQ(dumb.punchesRequired, 1);
    EXPECT_EQ(&moles.Find(MoleType::Quaterback), &moles.moleSprites[1]);
    // The array form, as a hole holds the catalogue, gives the same entry.
    EXPECT_EQ(&MolesSettings::Find(moles.moleSprites, MoleType::Dumb), &moles.moleSprites[0]);
}

TEST(MolesSettingsFind, MissingKindIsAConfigErrorNamingIt) {
    MolesSettings moles;
    moles.moleSprites = {{MoleType::Dumb, nullptr, nullptr, nullptr, true, 1}};
    for (MoleType kind : {MoleType::Rocker, MoleType::Prussian}) {
        try {
            moles.Find(kind);
            ADD_FAILURE() << "expected a ConfigError";
        } catch (const platform::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(platform::EnumName(kind)), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(MolesSettings{}.Find(MoleType::Dumb), platform::ConfigError);
}

}  // namespace
}  // namespace thwackery
