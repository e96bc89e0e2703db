#pragma once
// The game's fail-safe layer over the run-video service (platform/recording): every operation
// first checks that the service has said recording is possible, does nothing and answers false
// otherwise, so the main page's record button only changes when the service really did what was
// asked. It keeps one flag, whether a recorded video is waiting to be shared, which the
// share-video buttons of the menu and the in-run dialogs show as enabled or disabled.

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class Texture;

class Recorder final : public Component {
public:
    static inline Recorder* Instance = nullptr;

    bool isEnable = false;          // the service has said recording is possible
    bool isAvailableVideo = false;  // a recording has been started since the last completed upload

    bool StartRecord();
    bool StopRecord();
    bool PauseRecord();
    bool ResumeRecord();
    // Names the video after the game in the current language, adds the best score, and shows the
    // sharing dialog.
    bool ShareRecord();
    bool TakeThumbnail();
    bool PlayRecord();
    // Thumbnails go to `texture`, or to none when it is empty.
    void SetThumbnail(std::shared_ptr<Texture> texture);
    void OnReadyForRecording(bool enabled);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeDescriber<Recorder>& d);
};

}  // namespace tb
