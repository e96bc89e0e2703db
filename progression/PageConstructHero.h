#pragma once
// The hero page: two tabs, heroes and hoverboards, each with a strip of 3D thumbnails built one per
// physics step, a large 3D preview of the item looked at, its card and one button that buys it,
// selects it or says it is selected. The previews are copies of the catalogue's templates set up
// as menu previews, so they never run or touch the run's model.
//
// The models show through the interface: the page's camera (on this object) clears the screen to
// the page's background and draws the large preview, which the canvas leaves uncovered; the
// thumbnail camera draws only inside the strip's viewport, where each thumbnail model is kept
// under its button as the strip scrolls, behind the button's frame.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

class HeroController;

class PageConstructHero : public Component {
public:
    Handle<Text> textKey, textCoin, textHighScore, textValueHero, textValueSkis, textNoteHero, textNoteSkis;
    Handle<Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    Handle<GameObject> panelBuyHero, panelBuySkis;
    Handle<RectTransform> contentHero, contentSkis;
    Handle<GameObject> itemTempHero, itemTempSkis;  // one thumbnail button
    Vec3 pointShowHero{}, scaleShowHero{1, 1, 1}, pointShowSkis{}, scaleShowSkis{1, 1, 1};
    Vec3 pointShowThumHero{}, scaleShowThumHero{1, 1, 1}, pointShowThumSkis{}, scaleShowThumSkis{1, 1, 1};
    std::vector<float> valueScrollHero, valueScrollSkis;  // strip x that brings item k into view
    std::vector<AudioClipRef> audioHero;                  // a voice a hero, parallel to the catalogue
    Handle<Image> iconHeroSale, iconSkisSale;
    Color colorError{1, 0, 0, 1};

    // How the thumbnails are drawn: the camera that sees them, the strips' viewports it draws
    // into, and how many canvas units one world unit of a thumbnail covers.
    Handle<Camera> cameraThum;
    Handle<RectTransform> viewThumHero, viewThumSkis;
    float unitsThum = 100;

    void CallStart();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(std::string codeHero);
    void ButtonSkisClick(std::string codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ResetValueOriginHero();
    void ResetValueOriginSkis();

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // The large preview, and whether a strip is still growing.
    GameObject* heroShown() const { return heroChooseShow.Get(); }
    bool buildingStrip() const { return mesLoadListHero || mesLoadListSkis; }

    static void Describe(TypeDescriber<PageConstructHero>& d);

private:
    void ChangeAllLanguage();
    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void AddThumbnail(bool hero);
    void PlaceThumbnails(const Handle<RectTransform>& content, const Handle<RectTransform>& view,
                         Vec3 offset);
    void CloseOthers(const Handle<RectTransform>& content, const std::string& code);
    // Buys or selects the item looked at; shared by both tabs.
    struct Tab;
    void BuyOrSelect(const Tab& tab);
    void LeavePage();
    // A card's font shrinks until its lines fit the card: scripts differ a lot in line height.
    struct FittedLabel {
        std::string text, font;
        int baseSize = 0;
    };
    static void FitToBox(Text* label, FittedLabel& fitted);

    Color colorOriginButBuyHero{1, 1, 1, 1}, colorOriginButBuySkis{1, 1, 1, 1};
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    Handle<GameObject> heroChooseShow;
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;
    long long openedFrame_ = -1;
    FittedLabel fitNoteHero_, fitNoteSkis_;
};

}  // namespace tb
