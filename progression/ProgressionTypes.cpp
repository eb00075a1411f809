/*
 * Adds the progression components to the platform's shared registry, each class under a text name
 * with the methods that are to be known by name. A single call to RegisterProgressionTypes makes
 * all the entries.
 */
#include "progression/ProgressionTypes.h"

#include "platform/content/Registry.h"
#include "progression/EndManager.h"
#include "progression/LevelBlock.h"
#include "progression/LevelGridPages.h"
#include "progression/LevelEndsManager.h"
#include "progression/LevelSelectionManager.h"
#include "progression/RateUsDialog.h"

namespace thwackery {

void RegisterProgressionTypes() {
    platform::Registry& r = platform::Registry::Get();
    // The quoted names are plain text, independent of the C++ identifiers. Renaming a class or
    // method in code leaves its registered name unchanged, and only methods listed in a chain are
    // registered.
    r.Add<LevelSelectionManager>("LevelSelectionManager")
        .Method("StartLevel", &LevelSelectionManager::StartLevel)
        .Method("ShowSettings", &LevelSelectionManager::ShowSettings)
        .Method("ShowLevels", &LevelSelectionManager::ShowLevels)
        .Method("BackHome", &LevelSelectionManager::BackHome);
    r.Add<LevelGridPages>("LevelGridPages")
        .Method("OnNextPage", &LevelGridPages::OnNextPage)
        .Method("OnPreviousPage", &LevelGridPages::OnPreviousPage);
    r.Add<LevelBlock>("LevelBlock").Method("OnButtonClick", &LevelBlock::OnButtonClick);
    r.Add<EndManager>("EndManager")
        .Method("ShowComingSoon", &EndManager::ShowComingSoon)
        .Method("GoToLevelSelection", &EndManager::GoToLevelSelection);
    r.Add<LevelEndsManager>("LevelEndsManager")
        .Method("OnNextLevel", &LevelEndsManager::OnNextLevel)
        .Method("OnReplayLevel", &LevelEndsManager::OnReplayLevel)
        .Method("OnOpenAdReward", &LevelEndsManager::OnOpenAdReward)
        .Method("OnShare", &LevelEndsManager::OnShare)
        .Method("LoadLevelSelection", &LevelEndsManager::LoadLevelSelection);
    // The dialog's click handlers are not listed: they are private, and the dialog subscribes to
    // its buttons itself in Awake.
    r.Add<RateUsDialog>("RateUsDialog").Method("ClearEventHandlers", &RateUsDialog::ClearEventHandlers);
}

}  // namespace thwackery
