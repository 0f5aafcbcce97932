/*
 * Prints the field reference by creating each component afresh and letting a visitor walk its
 * declarations, or by running the registered lister of a class with static fields. The visitor
 * turns every declaration into a row of text, and the rows of one component or class are printed
 * together once its walk is over. All of this runs against a temporary empty world that stands in
 * for the current one during the call.
 */
#include "app/describe.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

namespace {

struct Row {
    std::string name, kind, unit, range, about, value;
};

// A value as a modder would write it: floats in their shortest form (6.2, not 6.19999980926).
std::string shortJson(const Json& j) {
    // Seven significant digits drop the tail a float gains when widened to double: 0.1f is held as
    // 0.100000001490 and prints as 0.1.
    if (j.is_number_float()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", j.get<double>());
        return buf;
    }
    if (j.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + shortJson(j[i]);
        return out + "]";
    }
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default
    // handler would throw and end the listing.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads every declaration of a fields() list, with the value it holds now.
class Describer final : public FieldVisitor {
public:
    void visit(const char* name, FieldAccess& f) override {
        const FieldMeta& m = f.meta();
        Row r;
        r.name = name;
        r.kind = f.kind();
        if (auto* p = dynamic_cast<PropertyField*>(&f); p && !p->writable()) r.kind += ", read-only";
        r.unit = m.unit ? m.unit : "";
        if (m.hasRange) r.range = formatNumber(m.min) + ".." + formatNumber(m.max);
        r.about = m.about ? m.about : "";
        r.value = shortJson(f.get());
        // Cut to 60 bytes in all: a value of 75 bytes keeps its first 57 and gains three dots.
        if (r.value.size() > 60) r.value = r.value.substr(0, 57) + "...";
        rows.push_back(std::move(r));
    }
    std::vector<Row> rows;
};

void printRows(const std::vector<Row>& rows, const std::string& prefix, std::ostream& out) {
    if (rows.empty()) {
        out << "  (no fields)\n";
        return;
    }
    for (const Row& r : rows) {
        out << "  " << prefix << r.name << " (" << r.kind << ")";
        if (!r.unit.empty()) out << "  unit: " << r.unit;
        if (!r.range.empty()) out << "  range: " << r.range;
        out << "  default: " << r.value << "\n";
        out << "      " << (r.about.empty() ? "(no description)" : r.about) << "\n";
    }
}

bool describeComponent(const std::string& name, std::ostream& out) {
    auto fresh = ComponentRegistry::instance().create(name);
    // An unknown name prints nothing here, so describeFields() can still try it as a class with
    // static fields.
    if (!fresh) return false;
    // Computed fields may look at their object and the scene: give them an empty one. The
    // object is never created in the world, so the component's hooks do not run.
    GameObject host(&world(), "describe");
    Component* c = host.addComponent(std::move(fresh));
    Describer d;
    c->fields(d);
    out << name << " (component)\n";
    printRows(d.rows, "", out);
    return true;
}

bool describeStatics(const std::string& name, std::ostream& out) {
    const auto* lister = StaticFieldRegistry::instance().find(name);
    if (!lister) return false;
    Describer d;
    (*lister)(d);
    out << name << " (static fields, as " << name << ".field)\n";
    printRows(d.rows, name + ".", out);
    return true;
}

}  // namespace

int describeFields(const std::string& which, std::ostream& out, std::ostream& err) {
    const bool hadWorld = hasWorld();
    World* before = hadWorld ? &world() : nullptr;
    World empty;
    setWorld(&empty);
    // Puts the earlier world back on every way out, exceptions included, or null when there was
    // none. It is declared after `empty` and so destroyed before it, which keeps the global
    // pointer from outliving the temporary world.
    struct Restore {
        World* w;
        ~Restore() { setWorld(w); }
    } restore{before};
    if (which.empty()) {
        for (const std::string& n : ComponentRegistry::instance().names()) {
            describeComponent(n, out);
            out << "\n";
        }
        for (const std::string& n : StaticFieldRegistry::instance().names()) {
            describeStatics(n, out);
            out << "\n";
        }
        return 0;
    }
    // One name may be both a component and a class with static fields. Both parts are then printed
    // with a blank line between them, and either one is enough for exit code 0.
    const bool comp = describeComponent(which, out);
    if (comp && StaticFieldRegistry::instance().find(which)) out << "\n";
    const bool statics = describeStatics(which, out);
    if (comp || statics) return 0;
    err << "dravio: no component or class named '" << which << "' (dravio --describe lists them all)\n";
    return 2;
}

}  // namespace dravio
