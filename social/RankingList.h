#pragma once
// The ranking list filler that every ranking on screen shares: the leaderboards page's country,
// world and online-race tabs, and the online-race ranking of the network dialog.
//
// A caller owns a list template, a parent to hang the filled panel on, a position, a loading
// indicator and a RankingPictures slot. Filling destroys the caller's previous panel, copies the
// template, fills one row a shown line of the answer (see score::ParseRanking), places the panel
// and hides the indicator. The template holds a descendant "Content" with the row template "Item",
// whose children are "Name", "Avatar" (an Image), "Score" and "Index" (Texts); the first shown row
// is "Item" itself and the others are copies of it, so a template's sample texts never stay on
// screen. Rows keep the server's numbering: "Index" is the line number + 1, empty lines included
// in the count; every second shown row is tinted with Modules::colorListLine.
//
// Pictures: each row's "Avatar" gets its player's picture (http and https only, capped in size and
// time by the web layer, decoded with the bounds-checked decoder, cut to 128 x 128 from its lower
// left); a failed one leaves the image as it was. The picture lands in the slot of its own line, in
// the list of the fill that asked for it, so a late picture of an earlier fill never reaches a new
// list. Downloads run as routines of `owner`, start only while it is shown, and stop with it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tb {

// The downloaded pictures of one fill, one slot per line of the answer (empty until it arrives).
using RankingPictures = std::shared_ptr<std::vector<Sprite>>;

struct RankingTarget {
    Component* owner = nullptr;           // runs the picture downloads
    GameObject* listTemplate = nullptr;   // the panel to copy
    GameObject* parent = nullptr;         // receives the panel
    Vec3 position;                        // its local position there
    GameObject* loading = nullptr;        // hidden once the list is filled
    Handle<GameObject>* panel = nullptr;  // the panel of the previous fill; set to the new one
    RankingPictures* pictures = nullptr;  // replaced by the new fill's slots
    bool downloadPictures = true;
};

// Fills the list from a ranking answer and returns the new panel; an empty answer ("null", "")
// or a missing template fills nothing and returns nullptr, leaving the old panel.
GameObject* FillRankingList(const RankingTarget& target, std::string_view answer);

// Downloads `url` into slot `index` of `pictures` and onto `avatar`; "Null" downloads nothing.
Routine LoadRankingPicture(std::string url, int index, Handle<Image> avatar, RankingPictures pictures);

// The descendant of `root` with this name, searched depth first; inactive ones count.
GameObject* FindDescendant(GameObject* root, std::string_view name);

}  // namespace tb
