#pragma once
// The game's folders reach those above them only through hook tables they declare themselves
// (GameHooks, HeroHooks, PageMainGameHooks); this fills them in with the upper folders' code, so
// the includes keep to the layering of docs/architecture.md. Every program and fixture that builds
// a game calls it before its first scene; calling it again changes nothing.

namespace tb {

void WireGame();

}  // namespace tb
