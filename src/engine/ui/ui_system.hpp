#pragma once
// UiSystem — the UI toolkit's part of the frame. At the start of the frame it turns the touches
// into presses, drags and clicks on the widgets under them (each finger on its own); after the
// routines and the tweens have moved things it lays the widgets out and fills the frame's
// UiDrawList, which the renderer draws last in the render phase.
#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "engine/ui/ui_layout.hpp"

namespace dravio {

class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of the running game, if any (the newest one).
    static UiSystem* current();

    // Where the frame's UI goes: the renderer's list. Without one the system keeps its own.
    void setDrawList(UiDrawList* list) { out_ = list ? list : &own_; }
    const UiDrawList& drawList() const { return *out_; }

    void frameStart() override;
    void afterRoutines() override;

    // A press (down) or release of the widget of that name, as a touch would deliver it,
    // without a position; a release after a press by name is also a click. False when there
    // is no such widget, or (for a press) when it is not active.
    bool pressByName(const std::string& name, bool down);

    // Lays out now and answers what lies under a pixel.
    GameObject* objectUnder(Vec2 pixel);
    UiLayout& layout() { return layout_; }
    // The widget a finger is holding, or null.
    GameObject* pressedBy(int fingerId) const;

private:
    struct Finger {
        ObjRef pressed;  // what the finger went down on; empty when it went down on nothing
        Vec2 last{0.f};
    };
    void begin(int id, Vec2 pos);
    void drag(Finger& f, Vec2 pos);
    void end(Finger& f, Vec2 pos, bool click);

    std::map<int, Finger> fingers_;
    std::map<std::string, ObjRef> namedPresses_;
    UiLayout layout_;
    UiDrawList own_;
    UiDrawList* out_ = &own_;
    UiSystem* previous_ = nullptr;
};

}  // namespace dravio
