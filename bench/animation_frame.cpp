// One frame of animation work: heroes cross-fading between bone clips (a 20-bone skeleton, three
// rotation curves per bone) and dialog animators running the standard pop-up controller.
// Target: under 0.5 ms a frame for 10 heroes and 30 dialogs.

#include <benchmark/benchmark.h>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kBones = 20;

tb::Json BoneClip(float amplitude) {
    tb::Json curves = tb::Json::array();
    std::string path;
    for (int b = 0; b < kBones; ++b) {
        path += (b ? "/" : "") + std::string("Bone") + std::to_string(b);
        curves.push_back({{"path", path},
                          {"property", "rotation"},
                          {"interpolation", "hermite"},
                          {"keys", tb::Json::parse("[[0, [0, 0, 0]], [0.5, [" + std::to_string(amplitude) +
                                                   ", 5, 0]], [1, [0, 0, 0]]]")}});
    }
    return {{"length", 1}, {"wrapMode", "loop"}, {"curves", curves}};
}

// The dialogs' event receiver, as the game's dialogs carry one.
class DialogEvents : public tb::Component {
public:
    void PlayAudioShow() {}
    void DeactiveBox() { gameObject()->SetActive(false); }
    static void Describe(tb::TypeDescriber<DialogEvents>& d) {
        d.Operation("PlayAudioShow", &DialogEvents::PlayAudioShow)
            .Operation("DeactiveBox", &DialogEvents::DeactiveBox);
    }
};

tb::GameObject* MakeHero(tb::Engine& engine, int index) {
    tb::GameObject* hero = engine.CreateObject("Hero" + std::to_string(index));
    tb::GameObject* parent = hero;
    for (int b = 0; b < kBones; ++b) parent = engine.CreateObject("Bone" + std::to_string(b), parent);
    auto* anim = hero->AddComponent<tb::Animation>();
    anim->playAutomatically = false;
    return hero;
}

}  // namespace

TB_COMPONENT(DialogEvents)

static void BM_AnimationFrame(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    tb::Engine engine(TB_ASSETS_DIR);
    auto& library = tb::AnimationLibrary::Of(engine);
    tb::AnimationClipRef run(library.AddClip("bench/run", BoneClip(30)));
    tb::AnimationClipRef jump(library.AddClip("bench/jump", BoneClip(60)));
    std::vector<tb::Animation*> heroes;
    for (int i = 0; i < 10; ++i) heroes.push_back(MakeHero(engine, i)->GetComponent<tb::Animation>());
    std::vector<tb::Animator*> dialogs;
    for (int i = 0; i < 30; ++i) {
        tb::GameObject* box = engine.CreateObject("Box" + std::to_string(i));
        box->AddComponent<DialogEvents>();
        auto* animator = box->AddComponent<tb::Animator>();
        animator->controller = tb::AnimatorControllerRef::Named("ui/Dialog");
        dialogs.push_back(animator);
    }
    for (auto* h : heroes) h->Play(run);
    engine.Frame(1.0f / 60.0f);
    int frame = 0;
    bool jumping = false;
    for (auto _ : state) {
        // Twice a second every hero cross-fades to the other clip and every dialog pops open again.
        if (++frame % 30 == 0) {
            jumping = !jumping;
            for (auto* h : heroes) h->CrossFade(jumping ? jump : run, 0.2f);
            for (auto* d : dialogs) d->SetTrigger("TriOpen");
        }
        engine.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
