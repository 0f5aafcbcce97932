/*
 * Builds a diagnostic panel from UI objects and keeps its text in step with the installed ads
 * service. Opening puts one persistent root object into the world; its creation lays out the box,
 * the text lines and the close button and fills them, and every update then rewrites the text. The
 * service is looked up afresh through adsService() at each refresh, so the overlay follows a
 * service that is replaced while it is open.
 */
#include "platform/ads/ad_inspector.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_root.hpp"
#include "platform/ads/ads_service.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(AdInspector);

namespace {

constexpr float kBoxWidth = 900.f, kBoxHeight = 600.f, kLineHeight = 28.f;

// The pivot sits at the left middle, so x is where the text begins: 30 units inside the box, at
// -450 + 30 = -420.
Label* line(GameObject* parent, const char* name, float y, float size, Vec4 color) {
    GameObject* go = world().create(name, parent);
    go->transform.setLocalPosition({-kBoxWidth / 2.f + 30.f, y, 0.f});
    auto* l = go->addComponent<Label>();
    l->fontSize = size;
    l->color = color;
    l->alignment = TextAlignment::Left;
    l->pivot = {0.f, 0.5f};
    return l;
}

}  // namespace

bool AdInspector::open(AdsService&) {
    if (!hasWorld()) return false;
    // An object that is destroyed but still listed does not count as an open overlay.
    for (auto& o : world().objects())
        if (!o->destroyed() && o->getComponent<AdInspector>()) return true;
    GameObject* root = world().create(kObjectName);
    root->markPersistent();
    root->addComponent<UiRoot>();
    root->addComponent<AdInspector>();
    return true;
}

void AdInspector::fields(FieldVisitor& v) {
    v.property("service", PropertyField(
                              "string", [] { return Json(adsService().name()); }, nullptr))
        .about("the ads service that runs: none, house or scripted");
    v.property("slot", PropertyField(
                           "string", [] { return Json(slotStateName(adsService().slotState())); }, nullptr))
        .about("where the rewarded slot stands: none, loading, loaded, showing, closed or failed");
    v.property("lines", PropertyField(
                            "list",
                            [this] {
                                Json a = Json::array();
                                // Labels without a log line hold empty text and are left out, so
                                // the list is as long as the log shown.
                                for (Label* l : lines_)
                                    if (!l->text().empty()) a.push_back(l->text());
                                return a;
                            },
                            nullptr))
        .unit("text lines")
        .about("the service's latest log lines on the overlay, oldest first");
}

void AdInspector::actions(ActionBinder& a) {
    a("closePressed", [this] { closePressed(); });
}

void AdInspector::onCreate() {
    GameObject* panelGo = world().create("AdInspector_Panel", &gameObject());
    auto* panel = panelGo->addComponent<Panel>();
    panel->width = kBoxWidth;
    panel->height = kBoxHeight;
    panel->depth = kDepth;

    GameObject* box = world().create("AdInspector_Box", panelGo);
    auto* s = box->addComponent<Sprite>();
    s->width = kBoxWidth;
    s->height = kBoxHeight;
    s->shape = SpriteShape::Rounded;
    s->cornerRadius = 18.f;
    s->color = {0.04f, 0.05f, 0.08f, 0.93f};
    s->setColliderEnabled(true);

    // The rows count down from here: top is 264, the log starts at 144 and its 14th line lies at
    // 144 - 13 * 28 = -220, still above the box's lower edge at -300.
    const float top = kBoxHeight / 2.f - 36.f;
    line(panelGo, "AdInspector_Title", top, 34.f, {1.f, 0.86f, 0.2f, 1.f})->setText("Ad inspector");
    header_ = line(panelGo, "AdInspector_Service", top - 46.f, 24.f, {1.f, 1.f, 1.f, 1.f});
    slot_ = line(panelGo, "AdInspector_Slot", top - 76.f, 24.f, {1.f, 1.f, 1.f, 1.f});
    for (size_t i = 0; i < AdsService::kLogLines; ++i)
        lines_.push_back(
            line(panelGo, "AdInspector_Line", top - 120.f - kLineHeight * i, 19.f, {0.75f, 0.9f, 0.75f, 1.f}));

    GameObject* close = world().create("AdInspector_Close", panelGo);
    close->transform.setLocalPosition({kBoxWidth / 2.f - 44.f, kBoxHeight / 2.f - 40.f, 0.f});
    auto* cs = close->addComponent<Sprite>();
    cs->width = cs->height = 56.f;
    cs->shape = SpriteShape::Circle;
    cs->color = {0.9f, 0.9f, 0.9f, 1.f};
    // Names this component and the action bound in actions(); the two must change together.
    close->addComponent<Button>()->onClick = "AdInspector.closePressed";
    GameObject* x = world().create("AdInspector_CloseLabel", close);
    auto* xl = x->addComponent<Label>();
    xl->fontSize = 32.f;
    xl->bold = true;
    xl->color = {0.1f, 0.1f, 0.1f, 1.f};
    xl->setText("X");

    refresh();
}

void AdInspector::onUpdate() { refresh(); }

void AdInspector::refresh() {
    AdsService& s = adsService();
    header_->setText(std::string("service: ") + s.name() + (s.initialized() ? ", started" : ", not started"));
    slot_->setText(std::string("rewarded slot: ") + slotStateName(s.slotState()));
    // A copy taken under the service's lock, so lines noted by other threads meanwhile cannot
    // disturb the loop below.
    const auto log = s.recentLog();
    // Labels past the end of the log are blanked, which also clears old lines when a service with
    // a shorter log takes over.
    for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(i < log.size() ? log[i] : std::string());
}

void AdInspector::closePressed() {
    // The button and the back key both lead here; the flag lets only the first press destroy the
    // object.
    if (closed_) return;
    closed_ = true;
    world().destroy(&gameObject());
}

}  // namespace dravio::platform
