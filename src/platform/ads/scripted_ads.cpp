#include "platform/ads/scripted_ads.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "platform/ads/scripted_ads_service.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(ScriptedAds);

namespace {

// A field of the installed scripted service; reads null and refuses writes without one.
template <class T>
PropertyField serviceField(const char* kind, T ScriptedAdsService::*member, bool writable) {
    auto get = [member] {
        auto* s = ScriptedAdsService::current();
        return s ? Json(s->*member) : Json();
    };
    std::function<bool(const Json&, FieldContext&)> set;
    if (writable)
        set = [member](const Json& j, FieldContext& ctx) {
            auto* s = ScriptedAdsService::current();
            if (!s) return ctx.fail("the scripted ads service is not installed");
            return FieldCodec<T>::fromJson(j, s->*member, ctx);
        };
    return PropertyField(kind, get, set);
}

template <class F>
PropertyField serviceValue(const char* kind, F f) {
    return PropertyField(kind, [f] {
        auto* s = ScriptedAdsService::current();
        return s ? Json(f(*s)) : Json();
    }, nullptr);
}

void act(const char* what, bool done) {
    if (!ScriptedAdsService::current())
        log::warn("ScriptedAds.{}: the scripted ads service is not installed (run with --ads scripted)", what);
    else if (!done)
        log::warn("ScriptedAds.{}: nothing to answer", what);
}

}  // namespace

void ScriptedAds::fields(FieldVisitor& v) {
    v.property("autoInit", serviceField("bool", &ScriptedAdsService::autoInit, true));
    v.property("autoLoad", serviceField("bool", &ScriptedAdsService::autoLoad, true));
    v.property("loadResult", serviceField("string", &ScriptedAdsService::loadResult, true));
    v.property("loadError", serviceField("string", &ScriptedAdsService::loadError, true));
    v("failMessage", failMessage);
    v("paidCurrency", paidCurrency);
    v("paidValue", paidValue);
    v.property("loadRequests", serviceField("int", &ScriptedAdsService::loadRequests, false));
    v.property("lastLoadRequestTime", serviceField("float", &ScriptedAdsService::lastLoadRequestTime, false));
    v.property("lastLoadUnitId", serviceField("string", &ScriptedAdsService::lastLoadUnitId, false));
    v.property("shows", serviceField("int", &ScriptedAdsService::shows, false));
    v.property("lastCloseTime", serviceField("float", &ScriptedAdsService::lastCloseTime, false));
    v.property("pendingLoads", serviceValue("int", [](const ScriptedAdsService& s) { return s.pendingLoads(); }));
    v.property("showing", serviceValue("bool", [](const ScriptedAdsService& s) { return s.showing(); }));
    v.property("initialized", serviceValue("bool", [](const ScriptedAdsService& s) { return s.initialized(); }));
    v.property("callbacksOnWorker", serviceValue("int", [](const ScriptedAdsService& s) { return s.callbacksOnWorker(); }));
    v.property("slot", serviceValue("string", [](const ScriptedAdsService& s) { return slotStateName(s.slotState()); }));
}

void ScriptedAds::actions(ActionBinder& a) {
    auto with = [](const char* what, auto fn) {
        return [what, fn] {
            auto* s = ScriptedAdsService::current();
            act(what, s && fn(*s));
        };
    };
    a("finishInit", with("finishInit", [](ScriptedAdsService& s) { return s.finishInit(); }));
    a("answerLoad", with("answerLoad", [](ScriptedAdsService& s) { return s.answerLoad(); }));
    a("earnReward", with("earnReward", [](ScriptedAdsService& s) { return s.earnReward(true); }));
    a("earnNothing", with("earnNothing", [](ScriptedAdsService& s) { return s.earnReward(false); }));
    a("closeAd", with("closeAd", [](ScriptedAdsService& s) { return s.closeAd(); }));
    a("failToShow", with("failToShow", [this](ScriptedAdsService& s) { return s.failToShow(failMessage); }));
    a("clickAd", with("clickAd", [](ScriptedAdsService& s) { return s.clickAd(); }));
    a("payAd", with("payAd", [this](ScriptedAdsService& s) { return s.payAd(paidCurrency, paidValue); }));
}

}  // namespace dravio::platform
