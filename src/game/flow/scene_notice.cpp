#include "game/flow/scene_notice.hpp"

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

DRAVIO_REGISTER_COMPONENT(SceneNotice);

namespace {
constexpr float kTextWidth = 1140.f;  // UI units the text may take on the note (1180 wide)
}  // namespace

void SceneNotice::fields(FieldVisitor& v) {
    v("text", text).about("what the note about a scene that could not be opened says; empty once it has gone");
}

void SceneNotice::showLocationFailed() {
    if (!hasWorld()) return;
    if (auto* old = world().findComponent<SceneNotice>()) world().destroy(&old->gameObject());
    GameObject* go = world().create(kObjectName);
    go->markPersistent();
    go->addComponent<UiRoot>();
    auto* n = go->addComponent<SceneNotice>();
    // In English when the language table is missing: a note about a fault must be read whatever
    // else has gone wrong.
    n->text = Localization::has("label_location_failed")
                  ? Localization::get("label_location_failed")
                  : std::string("This location could not be opened. You are back in the menu.");
    n->build();
}

void SceneNotice::build() {
    // At the top, below the title and the cash: the note about the saved progress takes the
    // bottom, and both may be up at once.
    NoteLook look;
    look.position = {0.f, -150.f, 0.f};
    look.anchor = UiAnchor::Top;
    const NoteStrip note = buildNoteStrip(gameObject(), look);
    panel_ = note.panel;
    setNoteText(*note.label, text, look.fontSize, kTextWidth);
}

void SceneNotice::onUpdate() {
    if (text.empty()) return;
    age_ += Time::unscaledDeltaTime();
    if (panel_) panel_->alpha = noteAlpha(age_, kShowSeconds, kFadeSeconds);
    if (age_ >= kShowSeconds) {
        text.clear();
        world().destroy(&gameObject());
    }
}

}  // namespace dravio
