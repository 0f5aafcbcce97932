/*
 * Shows a short note in a panel that fades in, stays and fades out. The static show finds or makes
 * the one toast object, fills in the text and sets the age back to zero; onUpdate then drives the
 * panel's alpha from that age. The text doubles as the running flag, so an empty text means there
 * is nothing to animate.
 */
#include "game/services/share_toast.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"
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
    // Only the first "%1" is replaced; a translation without one is shown as it stands.
    if (const auto at = line.find("%1"); at != std::string::npos) line.replace(at, 2, fileName);
    t->text = line;
    t->age_ = 0.f;
    if (t->label_) t->label_->setText(line);
    return true;
}

void ShareToast::build() {
    GameObject* p = world().create("Note", &gameObject());
    // Along the bottom edge, clear of the game-over screen's buttons.
    p->transform.setLocalPosition({0.f, 30.f, 0.f});
    panel_ = p->addComponent<Panel>();
    panel_->anchor = UiAnchor::Bottom;
    panel_->depth = 950;
    panel_->alpha = 0.f;
    auto* bg = world().create("Background", p)->addComponent<Sprite>();
    bg->setSize({720.f, 46.f});
    bg->shape = SpriteShape::Rounded;
    bg->cornerRadius = 14.f;
    bg->color = {0.06f, 0.09f, 0.14f, 0.88f};
    label_ = world().create("Text", p)->addComponent<Label>();
    label_->fontSize = 22.f;
    label_->depth = 1;
}

void ShareToast::onUpdate() {
    if (text.empty()) return;
    age_ += Time::unscaledDeltaTime();
    if (panel_) {
        // The smaller ramp wins: at 0.15 s in is 0.5 and out is 1, so alpha is 0.5; at 2.85 s out
        // has fallen to 0.5.
        const float in = std::clamp(age_ / kFadeSeconds, 0.f, 1.f);
        const float out = std::clamp((kShowSeconds - age_) / kFadeSeconds, 0.f, 1.f);
        panel_->alpha = std::min(in, out);
    }
    if (age_ >= kShowSeconds) {
        // Clearing the text makes the next updates return early until show sets it again.
        text.clear();
        if (panel_) panel_->alpha = 0.f;
    }
}

}  // namespace dravio
