#pragma once
// YolSet: one group of road pieces that the road manager lays out as a whole, several times in
// a row, before the next group (with other roadside scenery) takes over.
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class YolSet : public Component {
    DRAVIO_COMPONENT(YolSet)
public:
    // The pieces in road order; every piece of every set has the same length along z.
    std::vector<ObjRef> yolParcalari;

    const std::vector<ObjRef>& getYolParcalari() const { return yolParcalari; }

    void fields(FieldVisitor& v) override {
        v("yolParcalari", yolParcalari).unit("objects").about("the road pieces of this set, in driving order");
    }
};

}  // namespace dravio
