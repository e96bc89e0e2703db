// The count-down and the count-up number in a scene file, run frame by frame at 1/60 s as the
// headless runner does: during the pause the digit counts 3, 2, 1 on real time while the count-up
// waits; once the game runs again the number counts up to its target.

#include "flow/EffectUpScore.h"
#include "platform/ui/UISystem.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

class CountSceneTest : public StateTest {
protected:
    CountSceneTest() : ui(UISystem::Install(engine)) {}
    UISystem& ui;
};

TEST_F(CountSceneTest, TheCountDownResumesTheGameAndTheCountUpRunsOnItsSteps) {
    ASSERT_TRUE(engine.LoadSceneNow("test/CountUpAndDown"));
    Time::SetTimeScale(0);  // the pause
    GameObject* dialog = engine.Find("Canvas/MessageCountDown", true);
    Text* digit = engine.Find("Canvas/MessageCountDown/Digit", true)->GetComponent<Text>();
    Text* score = engine.Find("Canvas/ScorePlate/Score", true)->GetComponent<Text>();
    const int size = score->fontSize;

    std::vector<std::string> digits;
    double resumedAt = -1;
    bool clicked = false;
    std::vector<std::string> counted;
    double countedFrom = -1;
    int largest = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        engine.Frame(1.0f / 60);
        if (!clicked && engine.time.unscaledTime >= 0.5) clicked = ui.Click("ButtonScore");
        if (resumedAt < 0 && dialog->activeSelf() && (digits.empty() || digits.back() != digit->text))
            digits.push_back(digit->text);
        if (resumedAt < 0 && Time::timeScale() == 1) resumedAt = engine.time.unscaledTime;
        if (counted.empty() || counted.back() != score->text) {
            counted.push_back(score->text);
            if (countedFrom < 0 && counted.size() == 2) countedFrom = engine.time.unscaledTime;
        }
        largest = std::max(largest, score->fontSize);
    }
    ASSERT_TRUE(clicked);
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_NEAR(resumedAt, 2.9, 0.05);  // the third digit's end
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(engine.Find("Canvas/MessageCountDown/Digit", true), nullptr);

    // Nothing moved before the game ran again; then the number counted in tenths to 2500.
    EXPECT_EQ(counted, (std::vector<std::string>{"0", "250", "500", "750", "1000", "1250", "1500", "1750",
                                                 "2000", "2250", "2500"}));
    EXPECT_GE(countedFrom, resumedAt);
    EXPECT_EQ(largest, size + 5);
    EXPECT_EQ(score->fontSize, size);
    EXPECT_FALSE(score->GetComponent<EffectUpScore>()->mesEffect);
}

}  // namespace
}  // namespace tb::testing
