/*
 * Shows one reusable note strip and fades it by real time. The static show finds or builds the
 * persistent object, fills in the text and restarts its age; onUpdate then drives the panel's
 * alpha until the time is up. A non-empty `text` is what marks the note as running, so show must
 * set it and onUpdate clears it at the end.
 */
#include "game/services/share_toast.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/note_strip.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ShareToast);

void ShareToast::fields(FieldVisitor& v) {
    v("text", text).about("what the note about the shared screenshot says; empty once it has gone");
}

bool ShareToast::show(const std::string& fileName) {
    if (!hasWorld()) return false;
    ShareToast* t = world().findComponent<ShareToast>();
    if (!t) {
        GameObject* go = world().create(kObjectName);
        go->markPersistent();
        go->addComponent<UiRoot>();
        t = go->addComponent<ShareToast>();
        t->build();
    }
    // Without the table's row the note still names the file.
    std::string line = Localization::has(kKey) ? Localization::get(kKey) : std::string("Screenshot saved: %1");
    // Only the first "%1" is replaced; a translated row without one is shown as it stands, with no
    // file name.
    if (const auto at = line.find("%1"); at != std::string::npos) line.replace(at, 2, fileName);
    t->text = line;
    // Restarting the age gives a replacing note its full three seconds, even if the old one was
    // already fading.
    t->age_ = 0.f;
    if (t->label_) t->label_->setText(line);
    return true;
}

void ShareToast::build() {
    // Along the bottom edge, clear of the game-over screen's buttons.
    NoteLook look;
    look.position = {0.f, 30.f, 0.f};
    look.depth = 950;
    look.size = {720.f, 46.f};
    look.color = {0.06f, 0.09f, 0.14f, 0.88f};
    const NoteStrip note = buildNoteStrip(gameObject(), look);
    panel_ = note.panel;
    // Invisible until onUpdate first sets the alpha for a running note.
    panel_->alpha = 0.f;
    label_ = note.label;
}

void ShareToast::onUpdate() {
    if (text.empty()) return;
    age_ += Time::unscaledDeltaTime();
    if (panel_) panel_->alpha = noteAlpha(age_, kShowSeconds, kFadeSeconds);
    if (age_ >= kShowSeconds) {
        text.clear();
        if (panel_) panel_->alpha = 0.f;
    }
}

}  // namespace dravio
