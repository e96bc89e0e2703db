#pragma once
// What the shop's page and rows share: the texts in the current language, the two fonts and the
// press sound.

#include <algorithm>
#include <string>

#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb::shop {

inline int Language() { return std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1); }
inline const std::string& T(const TextList& list) { return list[static_cast<size_t>(Language())]; }
inline const std::string& FontTitle() { return AllLanguages::FontA(Language()); }
inline const std::string& FontBody() { return AllLanguages::FontB(Language()); }
inline void PlayButton() { Modules::PlayAudioClipFree(Modules::audioButton, false); }
inline void Shown(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace tb::shop
