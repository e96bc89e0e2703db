#pragma once
// The rate box the main page offers from the menu: the rate button opens the game's page in the
// store and the box is never offered again; the close button only closes it.
//
// The store's address and the package identifier are settings (settings/Store.json, section
// "MessageRate"); the path and the query key are the store's own.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageRate : public Component {
public:
    Handle<Text> textTitle, textNote, textButton;
    // From the settings file when the box wakes; these apply when it cannot be read.
    std::string storeAddress = "https://play.google.com";
    std::string packageIdentifier = "com.trundlebolt.game";

    void Awake() override;
    void StartShowMessage();
    void ButtonCloseClick();
    void ButtonRateClick();

    // The store page of a package: address + "/store/apps/details?id=" + the identifier, encoded.
    static std::string DetailsAddress(const std::string& storeAddress, const std::string& packageIdentifier);

    static constexpr const char* kSettingsFile = "settings/Store.json";

    static void Describe(TypeDescriber<MessageRate>& d);

private:
    void ReadSettings();
};

}  // namespace tb
