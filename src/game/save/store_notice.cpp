#include "game/save/store_notice.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/note_strip.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_root.hpp"
#include "platform/sqlite/progress_store.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(StoreNotice);

namespace {

constexpr float kTextWidth = 1140.f;  // UI units the text may take on the note (1180 wide)

// The note in the player's language; in English when the language table is missing or broken,
// as a note about a fault must be read whatever else has gone wrong.
std::string say(const char* key, const char* english) {
    return Localization::has(key) ? Localization::get(key) : std::string(english);
}

}  // namespace

void StoreNotice::fields(FieldVisitor& v) {
    v("text", text).about("what the note about the unsaved progress says; empty once it has gone");
}

bool StoreNotice::showIfNeeded() {
    if (!hasWorld()) return false;
    using platform::ProgressProblem;
    const ProgressProblem problem = platform::progressProblem();
    if (problem == ProgressProblem::None) saidProblem = 0;
    const bool up = world().findComponent<StoreNotice>() != nullptr;
    if (up) return true;

    size_t kept = 0;
    const std::string aside = platform::progressMovedAside(&kept).string();
    std::string say_;
    bool lasting = false;
    if (!aside.empty() && aside != saidMovedAside) {
        saidMovedAside = aside;
        say_ = kept > 0 ? say("label_progress_repaired",
                              "Your saved progress held things the game never writes: the file was kept aside and "
                              "your progress carried over to a clean one.")
                        : say("label_progress_damaged",
                              "Your saved progress was damaged and could not be read: the file was kept aside and "
                              "the game starts afresh.");
    } else if (problem != ProgressProblem::None && static_cast<int>(problem) != saidProblem) {
        saidProblem = static_cast<int>(problem);
        lasting = true;
        switch (problem) {
            case ProgressProblem::HeldByAnotherCopy:
                say_ = say(
                    "label_progress_held",
                    "Another copy of the game holds your progress: nothing you earn here is saved until it closes.");
                break;
            case ProgressProblem::CannotBeWritten:
                say_ = say("label_progress_unwritable",
                           "Your progress cannot be saved right now (the data folder cannot be written). The game "
                           "keeps trying.");
                break;
            case ProgressProblem::CouldNotBeRead:
                say_ = say("label_progress_unreadable",
                           "Your saved progress could not be read: you start afresh for now, and what you earn is "
                           "added to it once it can be read.");
                break;
            case ProgressProblem::SaveFailed:
                say_ =
                    say("label_progress_save_failed",
                        "Your progress could not be saved (the disk may be full). The game keeps it and tries again.");
                break;
            case ProgressProblem::None: break;
        }
    }
    if (say_.empty()) return false;
    GameObject* go = world().create(kObjectName);
    go->markPersistent();
    go->addComponent<UiRoot>();
    auto* n = go->addComponent<StoreNotice>();
    n->text = std::move(say_);
    n->lasting_ = lasting;
    n->build();
    return true;
}

void StoreNotice::build() {
    NoteLook look;
    look.position = {0.f, 60.f, 0.f};
    const NoteStrip note = buildNoteStrip(gameObject(), look);
    panel_ = note.panel;
    setNoteText(*note.label, text, look.fontSize, kTextWidth);
}

void StoreNotice::onUpdate() {
    if (text.empty()) return;
    age_ += Time::unscaledDeltaTime();
    // A save got through: a note about a problem that lasted has nothing left to say.
    if (lasting_ && platform::progressProblem() == platform::ProgressProblem::None &&
        age_ < kShowSeconds - kFadeSeconds)
        age_ = kShowSeconds - kFadeSeconds;
    if (panel_) panel_->alpha = noteAlpha(age_, kShowSeconds, kFadeSeconds);
    if (age_ >= kShowSeconds) {
        text.clear();
        world().destroy(&gameObject());
    }
}

}  // namespace dravio
