#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/social/SocialNetwork.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// A float as its shortest exact text: 1200 -> "1200", 1234.5 -> "1234.5", 1e+07 -> "1E+07".
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
        // Two exponent digits at least, as the score's usual text form writes them.
        size_t digits = e + 2;
        if (text.size() - digits < 2) text.insert(digits, "0");
    }
    return text;
}

}  // namespace

std::string Modules::ShareDescription() {
    const size_t l = static_cast<size_t>(std::clamp(indexLanguage, 0, kLanguageCount - 1));
    return AllLanguages::menuInforDetail[l] + ". " + AllLanguages::menuInforStart[l] + " " +
           FloatText(totalScore) + " " + AllLanguages::menuInforEnd[l];
}

bool Modules::CheckReceivedFB() {
    return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) != listHeroUnlock.end();
}

void Modules::ClickShareFB() {
    ShareLinkContent content{.contentAddress = linkChange + linkStoreGame,
                             .title = "Vornaby Squad Run",
                             .description = ShareDescription(),
                             .pictureAddress = linkIconGame};
    SocialNetwork::Current().ShareLink(content, [](const DialogAnswer& answer) {
        if (!answer.error.empty()) Log::Info("Modules: the share failed: " + answer.error);
        // The hero is the reward for offering the share, whatever became of it.
        if (CheckReceivedFB()) return;
        listHeroUnlock.push_back(codeHeroReward);
        SaveListHeroUnlock();
    });
}

}  // namespace tb
