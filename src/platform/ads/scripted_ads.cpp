/*
 * Exposes the installed scripted ads service to automation as fields and actions of one component.
 * The component keeps only the failure message and the payment values itself; the other fields
 * read the service's state, and some write it too. The service is looked up through
 * ScriptedAdsService::current() on each access and never stored, so the component works whether or
 * not one is installed. Reads then give null, writes are refused, and actions log a warning. Each
 * action calls one service method, whose bool result says whether there was something to answer.
 */
#include "platform/ads/scripted_ads.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "platform/ads/scripted_ads_service.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(ScriptedAds);

namespace {

// A field of the installed scripted service; reads null and refuses writes without one.
template <class T>
PropertyField serviceField(const char* kind, T ScriptedAdsService::*member, bool writable) {
    // Captures the member pointer and no service, so the getter can outlive the service and
    // follows whichever one is current when the field is read.
    auto get = [member] {
        auto* s = ScriptedAdsService::current();
        return s ? Json(s->*member) : Json();
    };
    // Stays an empty function for a read-only field, which leaves the property without a setter.
    std::function<bool(const Json&, FieldContext&)> set;
    if (writable)
        set = [member](const Json& j, FieldContext& ctx) {
            auto* s = ScriptedAdsService::current();
            if (!s) return ctx.fail("the scripted ads service is not installed");
            // The codec is handed the service's own member, so a value set here needs no further
            // step to reach the service.
            return FieldCodec<T>::fromJson(j, s->*member, ctx);
        };
    return PropertyField(kind, get, set);
}

// For values the service computes through a call instead of holding in a public member. Without a
// member to assign to there is no setter, and the JSON type follows from what f returns.
template <class F>
PropertyField serviceValue(const char* kind, F f) {
    return PropertyField(
        kind,
        [f] {
            auto* s = ScriptedAdsService::current();
            return s ? Json(f(*s)) : Json();
        },
        nullptr);
}

// Reports why an action had no effect. A missing service is tested first, because done is false in
// that case too and the second message would mislead. For example, closeAd with a service but no
// video on screen warns "nothing to answer".
void act(const char* what, bool done) {
    if (!ScriptedAdsService::current())
        log::warn("ScriptedAds.{}: the scripted ads service is not installed (run with --ads scripted)", what);
    else if (!done)
        log::warn("ScriptedAds.{}: nothing to answer", what);
}

}  // namespace

void ScriptedAds::fields(FieldVisitor& v) {
    v.property("autoInit", serviceField("bool", &ScriptedAdsService::autoInit, true))
        .about(
            "the service's start completes at once; off, it waits for finishInit (null without the scripted service)");
    v.property("autoLoad", serviceField("bool", &ScriptedAdsService::autoLoad, true))
        .about("each load request is answered at once with loadResult; off, it waits for answerLoad");
    v.property("loadResult", serviceField("string", &ScriptedAdsService::loadResult, true))
        .about("how loads are answered: \"ad\", \"error\" or \"neither\" (no ad and no error)");
    v.property("loadError", serviceField("string", &ScriptedAdsService::loadError, true))
        .about("error message of a load answered with \"error\"");
    // This field and the two payment fields live in the component, so scripts can read and set
    // them even without the scripted service.
    v("failMessage", failMessage).about("error message that the failToShow action reports");
    v("paidCurrency", paidCurrency).unit("currency code").about("currency that the payAd action reports");
    v("paidValue", paidValue).about("value that the payAd action reports with its currency");
    v.property("loadRequests", serviceField("int", &ScriptedAdsService::loadRequests, false))
        .unit("count")
        .about("rewarded videos the game has asked the service to load");
    v.property("lastLoadRequestTime", serviceField("float", &ScriptedAdsService::lastLoadRequestTime, false))
        .unit("seconds (scaled)")
        .about("game time of the last load request, -1 before the first");
    v.property("lastLoadUnitId", serviceField("string", &ScriptedAdsService::lastLoadUnitId, false))
        .unit("ad-unit id")
        .about("unit id the last load request asked for");
    v.property("shows", serviceField("int", &ScriptedAdsService::shows, false))
        .unit("count")
        .about("videos the game has shown");
    v.property("lastCloseTime", serviceField("float", &ScriptedAdsService::lastCloseTime, false))
        .unit("seconds (scaled)")
        .about("game time of the last close of a video, -1 before the first");
    v.property("pendingLoads", serviceValue("int", [](const ScriptedAdsService& s) { return s.pendingLoads(); }))
        .unit("count")
        .about("load requests waiting for answerLoad");
    v.property("showing", serviceValue("bool", [](const ScriptedAdsService& s) { return s.showing(); }))
        .about("a video is on screen, waiting for earnReward, closeAd or failToShow");
    v.property("initialized", serviceValue("bool", [](const ScriptedAdsService& s) { return s.initialized(); }))
        .about("the service's start has completed");
    // The service keeps this count in an atomic, so reading it here needs no lock while the worker
    // thread delivers.
    v.property("callbacksOnWorker",
               serviceValue("int", [](const ScriptedAdsService& s) { return s.callbacksOnWorker(); }))
        .unit("count")
        .about("callbacks delivered on the service's own thread so far");
    v.property("slot", serviceValue("string", [](const ScriptedAdsService& s) { return slotStateName(s.slotState()); }))
        .about("where the rewarded slot stands: none, loading, loaded, showing, closed or failed");
}

void ScriptedAds::actions(ActionBinder& a) {
    // Wraps a service call into an action. The returned closure copies the name pointer and the
    // function, so it stays usable after this method returns; the name must therefore be a string
    // literal or live as long.
    auto with = [](const char* what, auto fn) {
        return [what, fn] {
            auto* s = ScriptedAdsService::current();
            // The && keeps fn from running without a service; act then receives false and picks
            // the warning.
            act(what, s && fn(*s));
        };
    };
    a("finishInit", with("finishInit", [](ScriptedAdsService& s) { return s.finishInit(); }));
    a("answerLoad", with("answerLoad", [](ScriptedAdsService& s) { return s.answerLoad(); }));
    a("earnReward", with("earnReward", [](ScriptedAdsService& s) { return s.earnReward(true); }));
    a("earnNothing", with("earnNothing", [](ScriptedAdsService& s) { return s.earnReward(false); }));
    a("closeAd", with("closeAd", [](ScriptedAdsService& s) { return s.closeAd(); }));
    // Reads failMessage when the action runs, so a script sets the field first and then calls the
    // action. The captured this requires the component to outlive its bound actions; payAd depends
    // on both in the same way.
    a("failToShow", with("failToShow", [this](ScriptedAdsService& s) { return s.failToShow(failMessage); }));
    a("clickAd", with("clickAd", [](ScriptedAdsService& s) { return s.clickAd(); }));
    a("payAd", with("payAd", [this](ScriptedAdsService& s) { return s.payAd(paidCurrency, paidValue); }));
}

}  // namespace dravio::platform
