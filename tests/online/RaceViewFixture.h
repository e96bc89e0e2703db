#pragma once
// The shipped game scene drawn offscreen, in a race set up through the room service's double: this
// player is the room's master (actor 1), the opponent is actor 2 with its live-picture object
// 2001, and the start call has arrived. What the room service would deliver, the test fires.

#include <memory>
#include <string>
#include <vector>

#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/render/InterfaceRenderer.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/rooms/ManualRoomService.h"
#include "platform/window/Window.h"
#include "state/SaveLoadData.h"
#include "tests/mainpage/MainPageFixture.h"
#include "tests/render/OffscreenWindow.h"

namespace tb::testing {

class RaceViewTest : public MainPageTest {
protected:
    static constexpr int kOpponent = 2;
    static constexpr int kOpponentLive = 2001;

    static void SetUpTestSuite() { OpenOffscreenWindow(window); }
    // The engine's room layer and the room manager unsubscribe from the service as the engine goes,
    // after this fixture's own destructor: so each test's service stays installed until the next
    // test installs its own, and the last one goes with the suite.
    static void TearDownTestSuite() {
        window.reset();
        RoomService::Install(nullptr);
    }

    RaceViewTest() {
        auto service = std::make_unique<ManualRoomService>();
        rooms = service.get();
        RoomService::Install(std::move(service));
        if (!window) return;
        window->DrawableSize(engine.screen.width, engine.screen.height);
        renderer = engine.AddSystem(std::make_unique<RenderSystem>(engine));
        InterfaceRenderer::Install(engine, *renderer);
    }

    void SetUp() override {
        Load();
        if (HasFatalFailure()) return;
        manager = NetworkMagnager::Current();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(Modules::panelViewEnemy);
        view = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>();
        ASSERT_NE(view, nullptr);
        // The banners' texts and fonts, as the game wires them.
        Modules::hooks().text = installedHooks.text;
        Modules::hooks().fontA = installedHooks.fontA;
        // The hero's crash leaves the room, as the game wires it.
        HeroController::hooks().cancelRoom = [this] { manager->CancelRoom(); };
    }

    // Both handshake halves and the start call; the run starts.
    void StartRace() {
        rooms->FireConnected();
        rooms->FireJoined("R1", 2, 1, 1, {1, kOpponent});
        manager->StartGame();
        ASSERT_TRUE(manager->syncWrite);
        rooms->FireObjectCreated(kOpponentLive, kOpponent, "PreSyncClient");
        rooms->FireCall(kOpponent, NetworkMagnager::kChannel, "SendSyncClient");
        ASSERT_TRUE(manager->syncRead);
        rooms->FireCall(1, NetworkMagnager::kChannel, "SendStartGame");
        ASSERT_TRUE(Modules::startViewOnline);
        writer = manager->syncWrite->GetComponent<SendViewEnemyNew>();
        reader = manager->syncRead->GetComponent<SendViewEnemyNew>();
        ASSERT_TRUE(writer && reader);
        ASSERT_TRUE(writer->isWriting);
        ASSERT_FALSE(reader->isWriting);
    }
    void WaitForPlay() {
        ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
    }
    // Frames until the panel's result animation has opened the result dialog.
    void WaitForResult() {
        ASSERT_GE(FramesUntil([] { return Shown(Modules::resultOnlineBox); }, 300), 0)
            << "the result animation never ended in HideEffect";
    }
    // The result banner's title line.
    static std::string BannerTitle() {
        GameObject* texts =
            Modules::panelTextEffectWinLose ? Modules::panelTextEffectWinLose->child(1) : nullptr;
        const Text* title = texts && texts->child(0) ? texts->child(0)->GetComponent<Text>() : nullptr;
        return title ? title->text : "<none>";
    }
    int Written() const {
        int n = 0;
        for (const std::string& call : rooms->calls()) n += call.rfind("WriteStream ", 0) == 0;
        return n;
    }
    static std::vector<uint8_t> Frame(int width, int height, uint8_t red) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = rgba[i + 2] = red;
        std::string error;
        return Jpeg::Encode(rgba.data(), width, height, 75, error);
    }
    static std::string SavedText(const char* key) { return SaveLoadData::LoadData(key, true); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TB_TEST_SHOTS"); dir && *dir && renderer) {
            engine.Frame(kFrame);
            int w = 0, h = 0;
            std::vector<uint8_t> px = renderer->ReadScreen(w, h);
            std::string error;
            PngFile::Write(std::string(dir) + "/" + name + ".png", w, h, px, error);
        }
    }

    static inline std::unique_ptr<Window> window;
    RenderSystem* renderer = nullptr;
    ManualRoomService* rooms = nullptr;
    NetworkMagnager* manager = nullptr;
    RunEffectViewEnemy* view = nullptr;
    SendViewEnemyNew* writer = nullptr;
    SendViewEnemyNew* reader = nullptr;
};

}  // namespace tb::testing
