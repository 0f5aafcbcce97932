#include "game/flow/scene_notice.hpp"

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
    GameObject* p = world().create("Note", &gameObject());
    // At the top, below the title and the cash: the note about the saved progress takes the
    // bottom, and both may be up at once.
    p->transform.setLocalPosition({0.f, -150.f, 0.f});
    panel_ = p->addComponent<Panel>();
    panel_->anchor = UiAnchor::Top;
    panel_->depth = 960;
    auto* bg = world().create("Background", p)->addComponent<Sprite>();
    bg->setSize({1180.f, 64.f});
    bg->shape = SpriteShape::Rounded;
    bg->cornerRadius = 14.f;
    bg->color = {0.35f, 0.08f, 0.06f, 1.f};
    auto* label = world().create("Text", p)->addComponent<Label>();
    label->fontSize = 22.f;
    label->depth = 1;
    label->setText(text);
    // Longer languages are set smaller to stay on the note.
    if (const float w = label->layoutSize().x; w > kTextWidth) label->fontSize *= kTextWidth / w;
}

void SceneNotice::onUpdate() {
    if (text.empty()) return;
    age_ += Time::unscaledDeltaTime();
    if (panel_) {
        const float in = std::clamp(age_ / kFadeSeconds, 0.f, 1.f);
        const float out = std::clamp((kShowSeconds - age_) / kFadeSeconds, 0.f, 1.f);
        panel_->alpha = std::min(in, out);
    }
    if (age_ >= kShowSeconds) {
        text.clear();
        world().destroy(&gameObject());
    }
}

}  // namespace dravio
