/*
 * Puts an advert's labels and count-down lines into the current language by looking their keys up
 * in the shared text tables. Awake applies the texts once; Update compares the language index with
 * the one last applied, so the lookups run again after a change and not on each frame. A key that
 * is empty or not in the tables leaves the text it would have replaced as it stands.
 */
#include "monetization/HouseAdLanguage.h"

#include "platform/ads/HouseAdView.h"
#include "platform/core/Log.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// The text of a key in the current language; false (logged) for a key the tables lack.
bool Lookup(const std::string& key, std::string& out) {
    if (key.empty()) return false;
    const TextList* list = AllLanguages::Find(key);
    if (!list) {
        Log::Error("HouseAdLanguage: no text key \"" + key + "\"");
        return false;
    }
    out = (*list)[static_cast<size_t>(Modules::indexLanguage)];
    return true;
}

// The tables write the seconds of a count-down as "#"; the view counts down into "{0}".
bool LookupCountdown(const std::string& key, std::string& out) {
    std::string text;
    if (!Lookup(key, text)) return false;
    // Only the first "#" is replaced: "Closes in # s" becomes "Closes in {0} s", and a text
    // without one passes unchanged.
    if (size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, "{0}");
    out = text;
    return true;
}

}  // namespace

void HouseAdLanguage::Update() {
    if (Modules::indexLanguage != appliedLanguage) Apply();
}

void HouseAdLanguage::Apply() {
    AllLanguages::EnsureLoaded();
    // Recorded whatever the lookups give, so a missing key is logged once per change of language,
    // not on every Update.
    appliedLanguage = Modules::indexLanguage;
    // Labels and keys pair up by index; the extra items of the longer list are ignored.
    for (size_t i = 0; i < labels.size() && i < keys.size(); ++i) {
        if (Text* label = labels[i].Get()) Lookup(keys[i], label->text);
    }
    HouseAdView* view = GetComponent<HouseAdView>();
    if (!view) return;
    LookupCountdown(keyCloseIn, view->textCloseIn);
    Lookup(keyCloseNow, view->textCloseNow);
    LookupCountdown(keyRewardIn, view->textRewardIn);
    Lookup(keyRewardEarned, view->textRewardEarned);
    Lookup(keyCloseEarly, view->textCloseEarly);
    Lookup(keyCloseDone, view->textCloseDone);
}

void HouseAdLanguage::Describe(TypeDescriber<HouseAdLanguage>& d) {
    using H = HouseAdLanguage;
    d.Field("labels", &H::labels)
        .Field("keys", &H::keys)
        .Field("keyCloseIn", &H::keyCloseIn)
        .Field("keyCloseNow", &H::keyCloseNow)
        .Field("keyRewardIn", &H::keyRewardIn)
        .Field("keyRewardEarned", &H::keyRewardEarned)
        .Field("keyCloseEarly", &H::keyCloseEarly)
        .Field("keyCloseDone", &H::keyCloseDone);
    d.Operation("Apply", &H::Apply);
}

TB_COMPONENT(HouseAdLanguage)

}  // namespace tb
