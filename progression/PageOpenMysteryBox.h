#pragma once
// The mystery-box page: a closed box on a stage waits for a tap (or the back key); the box bursts,
// and half a second later one prize comes out of it (coins, keys, hoverboards, head starts or
// score boosters, by fixed odds) and is paid at once. The next tap opens the next box while boxes
// from the run are left, else goes on to the page the caller chose in Modules::nextPageOpenBox
// (the leaderboards after a run, the shop after a purchase). Taps are ignored for a second after
// each opening, so a quick second tap cannot skip a prize.
//
// The page keeps the box, glow and prize it shows until the next box replaces them.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace tb {

class PageOpenMysteryBox final : public Component {
public:
    enum Kind { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };
    static constexpr int kKinds = 5;

    std::vector<Handle<GameObject>> listItemBonus;  // one prize template per kind, in kind order
    Handle<GameObject> containItemBonus;            // holds the shown prize; its animator pops it in
    Handle<GameObject> mysteryBox;                  // template of the closed box
    Handle<GameObject> effectExplosion;             // template of the burst, optional
    Handle<GameObject> effectAura;                  // template of the glow around the box
    Handle<Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;  // seconds from the tap to the prize

    bool openDone = false;  // the prize of the current box is shown
    bool allowTap = true;
    Handle<GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    // The draws, replaceable so that tests can choose the prize: a whole number from a up to but
    // not including b, and a float from a to b with both ends included.
    static inline std::function<int(int, int)> drawInt;
    static inline std::function<float(float, float)> drawFloat;

    void CallStart();
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap();
    void Update() override;

    // r from 0 to 99 → the prize kind (40 % coins, 20 % keys, 15 % boards, 15 % head starts,
    // 10 % boosters).
    static int KindOf(int r);
    // A coin prize is paid in whole hundreds, at least 100.
    static int CoinsPaid(int drawn);

    // Shows the page over `from` (hidden) for one box, which leaves towards `nextPage` when no
    // boxes are left: how the shop opens a box it has just sold ("ShopItems").
    static bool Open(const std::string& nextPage, GameObject* from);

    static void Describe(TypeDescriber<PageOpenMysteryBox>& d);

private:
    void LeavePage();
    void Pay(int kind, int amount, const std::string& name, const std::string& note);
    long long openedFrame_ = -1;
};

}  // namespace tb
