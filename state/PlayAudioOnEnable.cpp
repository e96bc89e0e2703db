/*
 * Keeps no state; every enabling asks Modules to play the clip.
 */
#include "state/PlayAudioOnEnable.h"

#include "state/Modules.h"

namespace tb {

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

TB_COMPONENT(PlayAudioOnEnable)

}  // namespace tb
