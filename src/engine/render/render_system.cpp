#include "engine/render/render_system.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/light.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/loft_mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_shelter.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"

namespace dravio {

namespace {

RenderSystem* g_instance = nullptr;

// Identity of an instanced draw.
struct BatchKey {
    PrimitiveShape shape;
    int segments;
    bool mirrored;
    const Material* material;
    bool operator==(const BatchKey& o) const {
        return shape == o.shape && segments == o.segments && mirrored == o.mirrored && *material == *o.material;
    }
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        const Material& m = *k.material;
        // Every visible renderer's materials are hashed every frame: the texture path counts by
        // its length and its last characters only (paths share their folders); equal hashes are
        // told apart by the full comparison.
        size_t h = m.texture.size();
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        if (!m.texture.empty()) {
            size_t tail = 0;
            const size_t n = std::min<size_t>(m.texture.size(), sizeof(tail));
            std::memcpy(&tail, m.texture.data() + m.texture.size() - n, n);
            mix(tail);
        }
        // Equal floats, equal hashes: both zeros count as one.
        auto f = [](float x) { return x == 0.f ? size_t{0} : static_cast<size_t>(std::bit_cast<uint32_t>(x)); };
        mix(static_cast<size_t>(k.shape));
        mix(static_cast<size_t>(k.segments));
        mix(k.mirrored);
        mix(f(m.color.x));
        mix(f(m.color.y));
        mix(f(m.color.z));
        mix(f(m.color.w));
        mix(f(m.emission.x));
        mix(f(m.emission.y));
        mix(f(m.emission.z));
        mix(f(m.uvScale.x));
        mix(f(m.uvScale.y));
        mix(m.lit);
        mix(m.transparent);
        return h;
    }
};

// The segments (a loft: the loft) of a round shape seen too small to show its roundness.
int coarseSegments(PrimitiveShape shape, int segments) {
    if (shape == PrimitiveShape::Loft) return LoftLibrary::coarse(segments);
    const int fewer = std::max(6, segments / 2);
    return fewer < segments ? fewer : segments;
}

// Squared distance from a point to a box (0 inside).
float boxDistance2(const Bounds& b, const Vec3& p) {
    const Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.f));
    return glm::dot(d, d);
}

}  // namespace

// A renderer ready to be culled: its shape, world matrix and world box, kept by the renderer and
// its transform between frames.
struct RenderSystem::Drawable {
    MeshRenderer* renderer;
    PrimitiveShape shape;
    int segments;
    bool mirrored;
    const Mat4* modelPtr;
    const Bounds* boundsPtr;
    const Mat4& model() const { return *modelPtr; }
    const Bounds& bounds() const { return *boundsPtr; }
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) { g_instance = this; }

RenderSystem::~RenderSystem() {
    finishScreenshots();
    if (g_instance == this) g_instance = nullptr;
}

void RenderSystem::reportShot(Shot& s, bool ok) {
    if (ok) log::info("screenshot written to {}", s.path);
    if (s.done) s.done(ok);
    if (ok && onScreenshotWritten) onScreenshotWritten(s.path);
}

void RenderSystem::collectShots(bool wait) {
    for (size_t i = 0; i < writing_.size();) {
        Writing& w = writing_[i];
        if (!wait && w.ok.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        Writing done = std::move(w);
        writing_.erase(writing_.begin() + static_cast<long>(i));
        reportShot(done.shot, done.ok.get());
    }
}

void RenderSystem::finishScreenshots() { collectShots(true); }

RenderSystem* RenderSystem::instance() { return g_instance; }

void RenderSystem::frameStart() {
    if (!writing_.empty()) collectShots(false);
    backend_->pollEvents();
    ui_.clear();
    effects_.clear();
}

bool RenderSystem::requestScreenshot(const std::string& path, std::function<void(bool)> done) {
    if (path.empty()) {
        log::error("screenshot: no file name given");
        return false;
    }
    if (!backend_->drawsPixels()) {
        log::warn("screenshot '{}' not written: the headless renderer draws no pixels", path);
        if (done) done(false);
        return false;
    }
    shots_.push_back({path, std::move(done)});
    return true;
}

// The camera's viewport, view and projection.
void RenderSystem::placeView(Camera& cam, CameraView& view) const {
    const int W = backend_->width(), H = backend_->height();
    const Vec4 r = glm::clamp(cam.rect, Vec4(0.f), Vec4(1.f));
    view.target = cam.targetTexture;
    if (!view.target.empty()) {  // the whole of its own picture
        view.viewport[0] = view.viewport[1] = 0;
        view.viewport[2] = std::clamp(cam.targetWidth, 8, 2048);
        view.viewport[3] = std::clamp(cam.targetHeight, 8, 2048);
    } else {
        view.viewport[0] = static_cast<int>(std::lround(r.x * W));
        view.viewport[1] = static_cast<int>(std::lround(r.y * H));
        view.viewport[2] = std::max(1, static_cast<int>(std::lround(r.z * W)));
        view.viewport[3] = std::max(1, static_cast<int>(std::lround(r.w * H)));
    }
    const float aspect = static_cast<float>(view.viewport[2]) / static_cast<float>(view.viewport[3]);
    view.view = cam.viewMatrix(aspect);
    view.projection = cam.projectionMatrix(aspect);
    view.position = cam.eyePosition(aspect);
}

bool RenderSystem::sees(MeshRenderer& r) const {
    if (!r.isActiveAndEnabled() || r.materials.empty()) return false;
    const MeshRenderer::Placement* p = r.placement();
    if (!p) return false;
    return std::any_of(sight_.begin(), sight_.end(), [p](const Frustum& f) { return f.intersects(p->bounds); });
}

void RenderSystem::buildView(Camera& cam, CameraView& view, const std::vector<Drawable>& drawables) {
    placeView(cam, view);
    view.clearColor = cam.clearColor.rgb();
    view.fog = {cam.fogEnabled, cam.fogColor.rgb(), cam.fogStart, cam.fogEnd};

    RenderSettings* settings = RenderSettings::current();
    view.ambient = settings ? settings->ambientColor.rgb() : Vec3(0.4f);
    view.flash = settings ? clamp01(settings->lightningFlash) : 0.f;
    view.sky = SkyData{};
    if (settings && settings->skyEnabled) {
        view.sky.enabled = true;
        view.sky.top = settings->skyTopColor.rgb();
        view.sky.horizon = settings->skyHorizonColor.rgb();
        view.sky.bottom = settings->skyBottomColor.rgb();
        view.sky.sunColor = settings->sunColor.rgb();
        view.sky.sunSize = settings->sunSize;
    }

    // Lights: the suns, then the lamps nearest to the camera that can still reach it.
    view.lights.clear();
    std::vector<std::pair<float, LightData>> lamps;
    for (Light* l : LiveList<Light>::items()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.f) continue;
        LightData d;
        d.type = l->type;
        d.color = l->color.rgb() * l->intensity;
        d.position = l->transform().position();
        d.direction = glm::normalize(l->transform().forward());
        d.range = std::max(l->range, 1e-3f);
        d.cosHalfAngle = std::cos(glm::radians(glm::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
        if (d.type == LightType::Directional) {
            if (!view.sky.hasSun && view.sky.enabled) {
                view.sky.hasSun = true;
                view.sky.sunDirection = -d.direction;
            }
            if (static_cast<int>(view.lights.size()) < kMaxSuns) view.lights.push_back(d);
        } else {
            lamps.emplace_back(glm::distance(d.position, view.position) - d.range, d);
        }
    }
    std::stable_sort(lamps.begin(), lamps.end(), [](auto& a, auto& b) { return a.first < b.first; });
    view.sunCount = static_cast<int>(view.lights.size());
    for (size_t i = 0; i < lamps.size() && static_cast<int>(i) < kMaxLamps; ++i) view.lights.push_back(lamps[i].second);

    // Each object is shaded with only the lamps whose reach touches its box, nearest first.
    auto lampsFor = [&view](const Bounds& box) {
        std::pair<float, int> best[kLampsPerObject];
        int n = 0;
        for (int i = view.sunCount; i < static_cast<int>(view.lights.size()); ++i) {
            const LightData& l = view.lights[i];
            const float d = boxDistance2(box, l.position);  // squared: the order is the same
            if (d >= l.range * l.range) continue;
            if (l.type == LightType::Spot) {
                // A box wholly behind the spot light's plane gets none of its cone.
                const Vec3 centre = (box.min + box.max) * 0.5f - l.position;
                if (glm::dot(centre, l.direction) < -glm::length(box.max - box.min) * 0.5f) continue;
            }
            if (n < kLampsPerObject) {
                best[n++] = {d, i};
            } else if (d < best[n - 1].first) {
                best[n - 1] = {d, i};
            } else {
                continue;
            }
            for (int k = n - 1; k > 0 && best[k - 1].first > best[k].first; --k) std::swap(best[k - 1], best[k]);
        }
        Vec4 out(-1.f);
        for (int k = 0; k < n; ++k) out[k] = static_cast<float>(best[k].second);
        return out;
    };

    // Renderers: cull, then group the solid ones and sort the see-through ones.
    const Frustum frustum = Frustum::fromMatrix(view.projection * view.view);
    view.opaque.clear();
    view.transparent.clear();
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchOf;
    std::vector<float> nearest;                 // per solid batch: distance of its nearest instance
    std::vector<std::vector<float>> distances;  // per solid batch: of each instance (squared)
    const bool drawn = backend_->drawsPixels();
    struct Clear {
        float distance;
        const Drawable* d;
        const Material* m;
        Vec4 lamps;
    };
    std::vector<Clear> clear;
    // Pixels across per world unit at one unit from the eye: what a shape spans in this view.
    const float pixelsPerUnit = std::abs(view.projection[1][1]) * 0.5f * static_cast<float>(view.viewport[3]);
    for (const Drawable& d : drawables) {
        if (!frustum.intersects(d.bounds())) continue;
        d.renderer->setVisible(true);
        // Round shapes and lofted models far enough to span only a few pixels are drawn with
        // fewer corners: the traffic far down the road is most of a frame's triangles, and a
        // software renderer pays for each one on its main thread.
        int segments = d.segments;
        if ((d.shape == PrimitiveShape::Loft || d.shape == PrimitiveShape::Cylinder ||
             d.shape == PrimitiveShape::Sphere || d.shape == PrimitiveShape::Dome)) {
            const Vec3 extent = d.bounds().max - d.bounds().min;
            const float dist2 = boxDistance2(d.bounds(), view.position);
            // The box's span on screen, squared and times dist2: compared without a division.
            const float span2 = glm::dot(extent, extent) * pixelsPerUnit * pixelsPerUnit;
            if (span2 < kCoarsePixels * kCoarsePixels * dist2)
                segments = coarseSegments(d.shape, d.segments);
            else if (d.shape == PrimitiveShape::Loft && span2 < kHalvedPixels * kHalvedPixels * dist2)
                segments = LoftLibrary::halved(d.segments);
        }
        const MeshInstance inst{d.model(), d.renderer->mainTextureOffset, lampsFor(d.bounds())};
        for (const Material& m : d.renderer->materials) {
            if (m.transparent) {
                const Vec3 centre = (d.bounds().min + d.bounds().max) * 0.5f;
                clear.push_back({glm::distance(centre, view.position), &d, &m, inst.lamps});
                continue;
            }
            const BatchKey key{d.shape, segments, d.mirrored, &m};
            auto [it, added] = batchOf.try_emplace(key, view.opaque.size());
            if (added) {
                view.opaque.push_back(MeshBatch{d.shape, segments, m, d.mirrored, {}});
                nearest.push_back(1e30f);
                distances.emplace_back();
            }
            view.opaque[it->second].instances.push_back(inst);
            const float dist = boxDistance2(d.bounds(), view.position);
            nearest[it->second] = std::min(nearest[it->second], dist);
            if (drawn) distances[it->second].push_back(dist);
        }
    }
    // Solid batches near to far, so the cockpit (the nearest of all) and the cars in front hide
    // what lies behind them before it is shaded; inside a batch too, its instances near to far.
    if (drawn) {
        std::vector<size_t> idx;
        std::vector<MeshInstance> byDistance;
        for (size_t b = 0; b < view.opaque.size(); ++b) {
            auto& inst = view.opaque[b].instances;
            if (inst.size() < 2) continue;
            const std::vector<float>& dist = distances[b];
            idx.resize(inst.size());
            for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
            std::stable_sort(idx.begin(), idx.end(), [&dist](size_t x, size_t y) { return dist[x] < dist[y]; });
            byDistance.clear();
            for (size_t i : idx) byDistance.push_back(inst[i]);
            inst.swap(byDistance);
        }
    }
    std::vector<size_t> order(view.opaque.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&nearest](size_t a, size_t b) { return nearest[a] < nearest[b]; });
    std::vector<MeshBatch> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(std::move(view.opaque[i]));
    view.opaque = std::move(sorted);
    std::stable_sort(clear.begin(), clear.end(),
                     [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
    for (const Clear& c : clear) {
        const MeshInstance inst{c.d->model(), c.d->renderer->mainTextureOffset, c.lamps};
        if (!view.transparent.empty()) {
            MeshBatch& last = view.transparent.back();
            // Neighbours in the far-to-near order that look the same share one draw.
            if (last.shape == c.d->shape && last.segments == c.d->segments && last.mirrored == c.d->mirrored &&
                last.material == *c.m) {
                last.instances.push_back(inst);
                continue;
            }
        }
        view.transparent.push_back(MeshBatch{c.d->shape, c.d->segments, *c.m, c.d->mirrored, {inst}});
    }

    // Particle systems, each one draw, far to near.
    view.particles.clear();
    std::vector<std::pair<float, ParticleBatch>> systems;
    for (ParticleSystem* ps : LiveList<ParticleSystem>::items()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        ParticleBatch b;
        b.texture = ps->texture;
        b.stretch = ps->stretch;
        b.stretchFactor = ps->stretchFactor;
        b.particles.reserve(ps->particles().size());
        const bool local = !ps->worldSpace;
        const Mat4 toWorld = local ? ps->transform().localToWorld() : Mat4(1.f);
        const Mat3 turn(toWorld);
        Bounds box{Vec3(1e30f), Vec3(-1e30f)};
        for (const Particle& p : ps->particles()) {
            ParticleInstance pi;
            pi.position = local ? Vec3(toWorld * Vec4(p.position, 1.f)) : p.position;
            pi.velocity = local ? turn * p.velocity : p.velocity;
            pi.size = ps->sizeAt(p);
            const float reach = pi.size + (b.stretch ? glm::length(pi.velocity) * b.stretchFactor : 0.f);
            // Weather fills a big box around the road, most of it out of sight: a particle the
            // camera cannot see costs a software renderer as much as one it can.
            if (!frustum.intersects(pi.position, reach)) continue;
            // Rain and snow stay outside the car's glass: a drop in the cabin, or a streak whose
            // end reaches into it, is not drawn.
            if (ps->outdoor && !shelters_.empty()) {
                const Vec3 along = b.stretch ? pi.velocity * (0.5f * b.stretchFactor) : Vec3(0.f);
                const bool inside = std::any_of(shelters_.begin(), shelters_.end(), [&](const Shelter& s) {
                    return s.holds(pi.position) || s.holds(pi.position + along) || s.holds(pi.position - along);
                });
                if (inside) continue;
            }
            pi.color = ps->colorAt(p);
            box.min = glm::min(box.min, pi.position - Vec3(reach));
            box.max = glm::max(box.max, pi.position + Vec3(reach));
            b.particles.push_back(pi);
        }
        if (b.particles.empty() || !frustum.intersects(box)) continue;
        systems.emplace_back(glm::distance((box.min + box.max) * 0.5f, view.position), std::move(b));
    }
    std::stable_sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& s : systems) view.particles.push_back(std::move(s.second));
}

bool RenderSystem::Shelter::holds(const Vec3& world) const {
    const Vec3 d = glm::abs(Vec3(toLocal * Vec4(world, 1.f)) - center);
    return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

void RenderSystem::gatherShelters() {
    shelters_.clear();
    for (ParticleShelter* s : LiveList<ParticleShelter>::items()) {
        if (!s->isActiveAndEnabled()) continue;
        shelters_.push_back({s->transform().worldToLocal(), s->center, glm::abs(s->size) * 0.5f});
    }
}

void RenderSystem::warmUp() {
    if (!backend_->drawsPixels() || seesOnAsking()) return;
    warmingUp_ = true;
    render();
    warmingUp_ = false;
}

void RenderSystem::render() {
    std::vector<Camera*> cams;
    const bool lowest = GraphicsQuality::level() <= GraphicsQuality::kLowest;
    for (Camera* c : LiveList<Camera>::items()) {
        if (!c->isActiveAndEnabled()) continue;
        // A picture for a mirror is drawn less often on the lowest quality: it keeps the last one.
        if (!c->targetTexture.empty() && lowest && !warmingUp_ && frames_ % std::max(1, c->lowQualityEvery) != 0)
            continue;
        cams.push_back(c);
    }
    if (seesOnAsking()) {
        sight_.clear();
        for (Camera* c : cams) {
            if (!c->targetTexture.empty()) continue;  // nothing is drawn, so no mirror picture either
            CameraView v;
            placeView(*c, v);
            sight_.push_back(Frustum::fromMatrix(v.projection * v.view));
        }
        drawCalls_ = 0;
        ++frames_;
        return;
    }
    // Work out every renderer's placement once; cameras only cull.
    std::vector<Drawable> drawables;
    drawables.reserve(LiveList<MeshRenderer>::items().size());
    for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
        r->setVisible(false);
        if (!r->isActiveAndEnabled() || r->materials.empty()) continue;
        const MeshRenderer::Placement* p = r->placement();
        if (!p) continue;
        drawables.push_back({r, p->shape, p->segments, p->mirrored, &r->transform().localToWorld(), &p->bounds});
    }

    Camera* mainCam = Camera::main();
    // Pictures for materials first (the screen's cameras show them); then lower depth first; at
    // equal depth the main camera first, the rest in scene order.
    std::stable_sort(cams.begin(), cams.end(), [mainCam](Camera* a, Camera* b) {
        const bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
        if (ta != tb) return ta;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a == mainCam && b != mainCam;
    });

    frame_.quality = GraphicsQuality::level();
    frame_.renderScale = GraphicsQuality::renderScale();
    frame_.antiAliasing = GraphicsQuality::antiAliasing();
    frame_.width = backend_->width();
    frame_.height = backend_->height();
    frame_.views.resize(cams.size());
    gatherShelters();
    for (size_t i = 0; i < cams.size(); ++i) buildView(*cams[i], frame_.views[i], drawables);
    if (!effects_.cmds.empty()) ui_.cmds.insert(ui_.cmds.begin(), effects_.cmds.begin(), effects_.cmds.end());
    frame_.ui = &ui_;
    planUiBatches(ui_, frame_.uiBatches);

    frame_.number = frames_;
    backend_->setCountPixels(RenderStats::counting());
    backend_->drawFrame(frame_);
    if (warmingUp_) {
        backend_->finish();  // neither shown nor counted
        return;
    }
    drawCalls_ = backend_->drawCalls();
    ++frames_;

    auto shots = std::move(shots_);
    shots_.clear();
    for (auto& s : shots) {
        std::function<bool()> write = backend_->captureScreenshot(s.path);
        if (backgroundShots_) {
            writing_.push_back({std::move(s), std::async(std::launch::async, std::move(write))});
        } else {
            reportShot(s, write());
        }
    }
    backend_->present();
    frameCounts();
}

const FrameCounts& RenderSystem::frameCounts() {
    RenderStats::publish(backend_->frameCounts());
    return RenderStats::last();
}

}  // namespace dravio
