#pragma once
// The shop: two tabs, one-use items bought with coins (hoverboards, a mystery box opened at once,
// head starts, score boosters) beside the coin and key packs bought with real money, and the six
// power-up upgrades that lengthen the power-ups' durations in the run. Each offer is a row of a
// scrolling list that opens to show its description.
//
// The page keeps no state of its own: every value shown is read from the model when the page
// opens, when a row starts and after each purchase. A refused purchase writes its reason in red
// on the row for a second and changes nothing; the coin test comes first, so a full count with too
// few coins still says the coins are short. Every purchase is saved at once, coins first.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace tb {

// The shop's item codes and the upgrades' codes, as the rows carry them.
namespace shop {
enum ItemCode { coinPack = 0, keyPack = 1, hoverboard = 2, mysteryBox = 3, headStart = 4, scoreBooster = 5 };
enum UpgradeCode {
    jetpack = 0,
    sneaker = 1,
    magnet = 2,
    multiplier = 3,
    hoverbike = 4,
    hoverboardUpgrade = 5
};

// The count an item code fills, null for the packs (the purchase service pays them), the box
// and unknown codes.
int* CountOf(int codeItem);
int LimitOf(int codeItem);
void SaveCount(int codeItem);
// The upgrade level of a code, null for unknown codes.
int* LevelOf(int codeItem);
void SaveLevel(int codeItem);
// min(250 × 2^(level+1), maxCost), worked in floats as the rows show it.
float UpgradePrice(int level, float maxCost);
// The price as the cost label writes it: a whole decimal number.
std::string PriceText(float price);
// "Total: 3" for the counted items, the box's own line, "" (unchanged) for other codes.
std::string CountLine(int codeItem);
}  // namespace shop

class PageShopItems : public Component {
public:
    Handle<Text> textKey, textCoin, textHighScore;
    Handle<GameObject> panelBuyItem, panelUpgrades;
    Handle<Text> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textBuyCoins, textBuyKeys,
        textSingleUse, textPlay;
    std::vector<Handle<Text>> textBuy;
    Handle<Text> textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart,
        textHeadStartNote, textScoreBooster, textScoreBoosterNote;
    Handle<Text> textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet,
        textMagnetNote, textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote, textHoverboardU,
        textHoverboardUNote;
    std::vector<Handle<GameObject>> listSingleItems;

    void CallStart();
    void ChangeAllLanguage();
    void UpdateCoins();
    void UpdateKeys();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    void Update() override;

    static void Describe(TypeDescriber<PageShopItems>& d);

private:
    void BackToMenu();
    void ShowMenuTotals();
};

// The count line of a buy row.
class BuyItemController : public Component {
public:
    int codeItem = 0;
    Handle<Text> textTotal;

    void LoadDataNow();
    void Start() override;
    void Update() override;

    static void Describe(TypeDescriber<BuyItemController>& d);

private:
    int shownTotal_ = -1;
};

// The buy button of a buy row; its price is the text of its cost label, read at every press.
class ButtonBuyItem : public Component {
public:
    int codeItem = 0;
    Handle<Text> textCost, textNote, textCoin;
    Color colorNotCoin{1, 0, 0, 1};

    void ButtonClick();
    void ReturnValueTotal();
    void Start() override;

    static void Describe(TypeDescriber<ButtonBuyItem>& d);

private:
    void Fail(const std::string& message);
    Color originColorNote{1, 1, 1, 1};
};

// The price and level bar of an upgrade row.
class UpgradesController : public Component {
public:
    int codeItem = 0;
    Handle<Image> progressBox;
    Handle<Text> textCost, textNote;

    void LoadDataNow();
    void Start() override;

    static void Describe(TypeDescriber<UpgradesController>& d);

private:
    float maxCost = 256000;
};

// The upgrade button of an upgrade row; the row carrying the UpgradesController is the parent of
// the button's parent.
class ButtonUpgradesItem : public Component {
public:
    int codeItem = 0;
    Handle<GameObject> progressBox;
    Handle<Text> textCost, textNote, textCoin;
    Color colorError{1, 0, 0, 1};

    void ButtonClick();
    void ReturnValueTotal();
    void Start() override;

    static void Describe(TypeDescriber<ButtonUpgradesItem>& d);

private:
    void ShowError(const std::string& text);
    Color originColorNote{1, 1, 1, 1};
};

// The expand control of a row: opens the row (its grandparent's layout element grows from
// minHeightItem to maxHeightItem over timeRun physics steps) and closes the other open rows of the
// same list; a press while a row moves is ignored.
class ButtonDownItem : public Component {
public:
    Handle<GameObject> listItems;
    float minHeightItem = 80;
    float maxHeightItem = 160;
    int timeRun = 10;
    bool statusOpen = false;
    Handle<GameObject> objParent;
    Handle<ScrollRect> myScrollrect;
    float pointWorld = -1;

    void ButtonClick();
    void ButtonDown();
    void ButtonUp();
    bool running() const { return mesRun; }

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriber<ButtonDownItem>& d);

private:
    float originElas = 0, originDeceler = 0;
    Handle<LayoutElement> layoutEdit;
    float stepRun = 0;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;
    bool pullUp = false;
};

}  // namespace tb
