#include "run/ItemInformation.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "run/BarrierController.h"
#include "run/HighItemsController.h"
#include "run/MoveToMagnet.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "state/Modules.h"

namespace tb {
namespace {

// A trampoline jump does not count here, so ground items are still placed and revealed during one.
// FixedUpdate adds useJumper itself where elevated items need it.
bool Flying() { return Modules::useRocket || Modules::useCable; }

// Placement is allowed while the run is on; before it (menu, start, flights into a new scene) only
// what stands beyond the take-off range, which the hero cannot reach before play.
bool PlacementAllowed(float z) {
    switch (Modules::statusGame) {
        case StatusGame::play:
            return true;
        case StatusGame::bonusEffect:
            if (Modules::useBonus) return true;
            return z > Modules::rangeTakeOff;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            return z > Modules::rangeTakeOff;
        default:
            return false;
    }
}

float HeroZ() {
    const GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->transform().position().z : 0;
}

}  // namespace

bool ItemInformation::CoinShown(const GameObject& coin) {
    if (!coin.activeInHierarchy()) return false;
    const GameObject* visible = coin.child(0);
    return visible && visible->activeSelf();
}

void ItemInformation::Hide() { gameObject()->SetActive(false); }

void ItemInformation::CallStart() {
    if (Modules::gameGuide == "YES") return Hide();
    if (!PlacementAllowed(transform().position().z)) return Hide();
    if (Flying() && !heightItem) return Hide();
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return Hide();
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return Hide();

    // Rolls run from 0 to 99: a percentShow of 30 passes on 0 to 29, 100 always passes and 0 never
    // does.
    if (Random::Range(0, 100) >= percentShow) {
        ShowAlternative();
        return Hide();
    }

    gameObject()->SetActive(true);
    // Only the children are hidden; the item itself stays active so that its FixedUpdate can
    // reveal them later.
    if (typeItem == TypeItems::coin || heightItem) {
        for (GameObject* child : gameObject()->children()) child->SetActive(false);
        checkShowItems = true;
    }
    if ((typeItem == TypeItems::missions || typeItem == TypeItems::challenge) && !PlaceGoalModel())
        return Hide();
    startNow = true;
}

void ItemInformation::ShowAlternative() {
    GameObject* other = objectOther.Get();
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (GameObject* child : other->children()) {
            child->SetActive(true);
            if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
        }
    }
}

// The model of the active goal. An index outside the goal lists hides the item rather than reading
// past their end.
bool ItemInformation::PlaceGoalModel() {
    if (typeItem == TypeItems::challenge) {
        // The number of letters collected is the index of the next one: after two,
        // listTextRequire[2] is shown. Once the word is complete no letter is left and the item
        // hides.
        const size_t n = Modules::listTextColect.size();
        if (n >= Modules::listTextRequire.size()) return false;
        valueText = Modules::listTextRequire[n];
        indexText = static_cast<int>(n);
        for (const ListChallengeClass& entry : Modules::listChallenge) {
            if (entry.value != valueText) continue;
            if (!entry.model) break;
            SetModel(entry.model.Get());
            return true;
        }
        return false;
    }
    const int index = Modules::indexItemMissions;
    if (index < 0 || index >= static_cast<int>(Modules::listMissions.size())) {
        Log::Error("ItemInformation: mission item " + std::to_string(index) +
                   " is not in the mission list; hidden");
        return false;
    }
    const GameObject* model = Modules::listMissions[static_cast<size_t>(index)].model.Get();
    if (!model) return false;
    SetModel(model);
    return true;
}

// The item is reused, so the copy from its last placement is destroyed first; otherwise models
// would pile up under it.
void ItemInformation::SetModel(const GameObject* model) {
    if (GameObject* old = meshShow.Get()) engine().Destroy(old);
    GameObject* copy = engine().Instantiate(*model, gameObject());
    meshShow = copy;
    if (!copy) return;
    copy->transform().SetLocalPosition(Vec3{});
    copy->SetActive(true);
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (GameObject* mesh = meshShow.Get()) mesh->transform().SetLocalRotation(Quat::Identity());
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (GameObject* mesh = meshShow.Get(); mesh && mesh->activeSelf()) {
        const float angle = speedRotate * Time::fixedDeltaTime();
        if (angle != turnAngle_) {
            turnAngle_ = angle;
            turn_ = Quat::AngleAxis(angle, Vec3{0, 1, 0});
        }
        // Multiplying on the right applies the turn in the model's own frame, so a tilted model
        // keeps its tilt.
        mesh->transform().SetLocalRotation(mesh->transform().localRotation() * turn_);
    }
    // A coin on its way to a magnet is its MoveToMagnet's to finish: hidden here, it would stay
    // off its chunk for good.
    if (GetComponent<MoveToMagnet>()) return;
    const float z = transform().position().z;
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) return Hide();
    if (!checkShowItems) return;
    // Elevated items wait for a trampoline jump or a flight; ground items wait until a rocket or
    // cable ride is over.
    if (heightItem ? !(Modules::useJumper || Flying()) : Flying()) return;
    // What the hero has already passed is not revealed any more.
    if (z <= Modules::rangeShowCoin && z > HeroZ()) Reveal();
}

void ItemInformation::Reveal() {
    // The effect becomes a child of this item before the loop below, which therefore switches it
    // on as well. It may be inactive because CallStart hid it together with the children of an
    // earlier coin.
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play) {
        if (GameObject* pool = Modules::poolOthers.Get()) {
            if (auto* effects = pool->GetComponent<HighItemsController>())
                effects->PlayEffectCoin(gameObject());
        }
    }
    for (GameObject* child : gameObject()->children()) child->SetActive(true);
    checkShowItems = false;
}

// The cached turn is left out, since FixedUpdate rebuilds it whenever the angle differs.
void ItemInformation::Describe(TypeDescriber<ItemInformation>& d) {
    using I = ItemInformation;
    d.Field("typeItem", &I::typeItem)
        .Field("percentShow", &I::percentShow)
        .Field("objectOther", &I::objectOther)
        .Field("pointFllow", &I::pointFllow)
        .Field("meshShow", &I::meshShow)
        .Field("speedRotate", &I::speedRotate)
        .Field("heightItem", &I::heightItem)
        .Field("valueText", &I::valueText)
        .Field("indexText", &I::indexText)
        .Field("checkShowItems", &I::checkShowItems)
        .Field("startNow", &I::startNow);
    d.Operation("CallStart", &I::CallStart).Operation("ResetItem", &I::ResetItem);
}

TB_COMPONENT(ItemInformation)

}  // namespace tb
