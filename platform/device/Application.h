#pragma once
// Ending the application from inside the game (the settings dialog's quit button): the request is
// only noted here; the executable's main loop ends after the frame and closes everything in order,
// so saved data and the reminders are written out as on closing the window.

namespace tb::Application {

void Quit();
bool quitRequested();
// Forgets a request (tests that quit more than once in a process).
void ClearQuitRequest();

}  // namespace tb::Application
