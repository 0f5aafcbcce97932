/*
 * Shows queued titles one at a time on a single self-made object. show finds or builds that object
 * and queues the title, next moves the front title onto the label, and onUpdate ages the note,
 * fades it and calls next when its time is up. Once the queue is empty the object destroys itself,
 * and a later show builds a new one.
 */
#include "platform/games/achievement_toast.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(AchievementToast);

void AchievementToast::fields(FieldVisitor& v) {
    v("showing", showing).about("title of the achievement note on screen, empty when none shows");
    v("queued", queued).unit("notes").range(0, 2147483647).about("notes waiting behind the one on screen");
}

bool AchievementToast::show(const std::string& title) {
    if (!hasWorld()) return false;
    AchievementToast* t = nullptr;
    // An object that next has already destroyed may still be found, and a title queued on it would
    // be lost.
    for (auto* c : world().findComponents<AchievementToast>(true))
        if (!c->gameObject().destroyed()) t = c;
    if (!t) {
        GameObject* go = world().create(kObjectName);
        go->markPersistent();
        go->addComponent<UiRoot>();
        t = go->addComponent<AchievementToast>();
        t->build();
    }
    t->queue_.push_back(title);
    // An idle toast takes the title at once, leaving queued at 0; a second title during that note
    // makes it 1.
    if (t->showing.empty()) t->next();
    t->queued = static_cast<int>(t->queue_.size());
    return true;
}

// Needed once before the first next: panel_ is what onUpdate fades and title_ is what next
// rewrites, while the heading stays fixed.
void AchievementToast::build() {
    panel_ = world().create("Note", &gameObject());
    panel_->transform.setLocalPosition({0.f, -70.f, 0.f});
    auto* p = panel_->addComponent<Panel>();
    p->anchor = UiAnchor::Top;
    p->depth = 950;
    auto* bg = world().create("Background", panel_)->addComponent<Sprite>();
    bg->setSize({560.f, 92.f});
    bg->shape = SpriteShape::Rounded;
    bg->cornerRadius = 18.f;
    bg->color = {0.08f, 0.09f, 0.11f, 1.f};  // opaque: it may sit over other text
    auto* stripe = world().create("Stripe", panel_)->addComponent<Sprite>();
    stripe->setSize({8.f, 70.f});
    stripe->transform().setLocalPosition({-262.f, 0.f, 0.f});
    stripe->color = {0.95f, 0.62f, 0.12f, 1.f};
    stripe->depth = 1;
    auto* heading = world().create("Heading", panel_)->addComponent<Label>();
    heading->transform().setLocalPosition({0.f, 18.f, 0.f});
    heading->fontSize = 22.f;
    heading->color = {0.95f, 0.62f, 0.12f, 1.f};
    heading->depth = 1;
    heading->setText("Achievement unlocked");
    title_ = world().create("Title", panel_)->addComponent<Label>();
    title_->transform().setLocalPosition({0.f, -16.f, 0.f});
    title_->fontSize = 30.f;
    title_->bold = true;
    title_->depth = 1;
}

void AchievementToast::next() {
    age_ = 0.f;
    if (queue_.empty()) {
        showing.clear();
        queued = 0;
        // This destroys the object that owns the component, so nothing may follow but the return.
        world().destroy(&gameObject());
        return;
    }
    showing = queue_.front();
    queue_.pop_front();
    queued = static_cast<int>(queue_.size());
    if (title_) title_->setText(showing);
}

void AchievementToast::onUpdate() {
    if (showing.empty()) return;
    age_ += Time::unscaledDeltaTime();
    if (auto* p = panel_ ? panel_->getComponent<Panel>() : nullptr) {
        const float in = std::clamp(age_ / kFadeSeconds, 0.f, 1.f);
        const float out = std::clamp((kShowSeconds - age_) / kFadeSeconds, 0.f, 1.f);
        // The smaller ramp wins: at 0.175 s the fade-in gives 0.5, from 0.35 s to 1.85 s both are
        // 1, and at 2.025 s the fade-out gives 0.5.
        p->alpha = std::min(in, out);
    }
    if (age_ >= kShowSeconds) next();
}

}  // namespace dravio::platform
