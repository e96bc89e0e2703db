#pragma once
// The enabled audio sources of every engine, for the audio system's per-frame pass.

#include <algorithm>
#include <vector>

namespace tb {

class AudioSource;

namespace SourceList {
inline std::vector<AudioSource*>& Items() {
    static std::vector<AudioSource*> items;
    return items;
}
inline void Add(AudioSource* s) {
    if (std::find(Items().begin(), Items().end(), s) == Items().end()) Items().push_back(s);
}
inline void Remove(AudioSource* s) {
    Items().erase(std::remove(Items().begin(), Items().end(), s), Items().end());
}
}  // namespace SourceList

}  // namespace tb
