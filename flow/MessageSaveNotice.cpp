/*
 * Turns the state of the preference store into at most one notice per call. ShowIfPending asks
 * Pending what is still untold, chooses the matching text and opens the dialog. What was told is
 * kept for the process and not in the component, so a newly created dialog does not repeat it.
 */
#include "flow/MessageSaveNotice.h"

#include <algorithm>

#include "flow/DialogSupport.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Told once a process: how the store opened is told at the first menu, a refused save the first
// time one is refused (later refusals are the same problem, still unsolved).
struct Told {
    bool opening = false;
    bool unsaved = false;
};
Told& told() {
    // Created at the first call and shared by later ones; the reference lets callers change it in
    // place.
    static Told t;
    return t;
}

}  // namespace

MessageSaveNotice::Kind MessageSaveNotice::Pending(const PreferenceStore& store) {
    if (!told().opening) {
        // Marked even when the store opened well, so its health is looked at just once. A damaged
        // store that also has unsaved values gives damaged, then unsaved, then none on three
        // calls.
        told().opening = true;
        switch (store.health()) {
            case PreferenceStore::Health::damagedSetAside:
                return Kind::damaged;
            case PreferenceStore::Health::tableRecreated:
                return Kind::lost;
            case PreferenceStore::Health::inMemory:
                return Kind::inMemory;
            case PreferenceStore::Health::ok:
                break;
        }
    }
    // A store in memory refuses nothing; one on a full disk keeps what it could not write.
    if (!told().unsaved && store.hasUnsaved()) {
        told().unsaved = true;
        return Kind::unsaved;
    }
    return Kind::none;
}

void MessageSaveNotice::ForgetTold() { told() = {}; }

bool MessageSaveNotice::ShowIfPending() {
    const PreferenceStore* store = PreferenceStore::Current();
    // Has to come before Pending, which marks its answer as told: asking while the dialog is open
    // would use up a notice nobody saw.
    if (!store || gameObject()->activeSelf()) return false;
    const Kind kind = Pending(*store);
    if (kind == Kind::none) return false;

    const TextList* note = nullptr;
    switch (kind) {
        case Kind::damaged:
            note = &AllLanguages::saveNoticeDamaged;
            break;
        case Kind::lost:
            note = &AllLanguages::saveNoticeLost;
            break;
        case Kind::inMemory:
            note = &AllLanguages::saveNoticeInMemory;
            break;
        case Kind::unsaved:
            note = &AllLanguages::saveNoticeUnsaved;
            break;
        // Already returned above; the case stays so that the switch names each kind and note
        // cannot be null after it.
        case Kind::none:
            return false;
    }
    dialog::SetCaption(textTitle, AllLanguages::saveNoticeTitle);
    dialog::SetCaption(textNote, *note, dialog::FontSet::b);
    dialog::SetCaption(textButton, AllLanguages::saveNoticeButton);
    // Cleared for the other kinds, so that a path from an earlier notice does not stay on show.
    if (textPath) textPath->text = kind == Kind::damaged ? store->keptAs() : std::string();

    shown_ = kind;
    // Stored before the dialog is activated, so that Update finds the frame of this opening.
    openedFrame_ = engine().time.frameCount;
    gameObject()->SetActive(true);
    dialog::SetTrigger(gameObject(), "TriOpen");
    return true;
}

void MessageSaveNotice::Update() {
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) ButtonCloseClick();
}

void MessageSaveNotice::ButtonCloseClick() {
    // Closing leaves shown_ as it is, so shown() still gives the kind last opened.
    dialog::SetTrigger(gameObject(), "TriClose");
    dialog::PlayButtonSound();
}

void MessageSaveNotice::Describe(TypeDescriber<MessageSaveNotice>& d) {
    using M = MessageSaveNotice;
    d.Field("textTitle", &M::textTitle)
        .Field("textNote", &M::textNote)
        .Field("textPath", &M::textPath)
        .Field("textButton", &M::textButton);
    d.Operation("ButtonCloseClick", &M::ButtonCloseClick);
}

TB_COMPONENT(MessageSaveNotice)

}  // namespace tb
