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
    Modules::totalUseGame = store ? store->GetInt("SaveTotalUseGame").value_or(0) : 0;
    if (Modules::totalUseGame == 0) {
        // The free hoverboard and the free key count from the first launch, not from now on.
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxLaunches);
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
