#include "state/LoadDataGame.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/time/Time.h"
#include "state/Modules.h"

namespace tb {

void LoadDataGame::Awake() {
    // The screen keeps the system's sleep setting: the game asks for nothing else.
    Time::SetTimeScale(1);

    PreferenceStore* store = PreferenceStore::Current();
    if (!store) Log::Error("LoadDataGame: no preference store is open; this launch is not counted");
    // A hand-edited count outside the range would overflow or count backwards.
    Modules::totalUseGame = std::clamp(store ? store->GetInt("SaveTotalUseGame").value_or(0) : 0, 0,
                                       static_cast<int>(kMaxLaunches));
    if (Modules::totalUseGame == 0) {
        // The free hoverboard and the free key count from the first launch, not from now on.
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    if (Modules::totalUseGame < kMaxLaunches) ++Modules::totalUseGame;
    if (store) {
        store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
        store->Flush();
    }

    Modules::LoadDataSave();
    Modules::listResources = listResources;
}

void LoadDataGame::Describe(TypeDescriber<LoadDataGame>& d) {
    d.Field("listResources", &LoadDataGame::listResources);
}

TB_COMPONENT(LoadDataGame)

}  // namespace tb
