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

// What building a frame's views fills, kept from frame to frame: cleared, not given back, so that
// a frame allocates only where it holds more than the frames before it.
struct RenderSystem::Scratch {
    // A see-through material of a visible renderer, waiting to be sorted far to near.
    struct SeeThrough {
        float distance;  // from the eye to its box's centre
        const Drawable* d;
        const Material* m;
        Vec4 lamps;
    };
    std::vector<Camera*> cameras;  // the frame's, in drawing order
    std::vector<Drawable> drawables;
    std::vector<std::pair<float, LightData>> lamps;              // how near each one's reach comes
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchOf;  // a solid look's batch in the view
    std::vector<float> nearest;  // per solid batch: squared distance of its nearest instance
    // Per solid batch: of each instance, squared (only as many in use as the view has batches).
    std::vector<std::vector<float>> distances;
    std::vector<SeeThrough> seeThrough;
    std::vector<float> particleDistance;  // per particle batch of the view
    std::vector<size_t> order;            // a sort's permutation
    std::vector<MeshInstance> byDistance;
    std::vector<MeshBatch> sortedBatches;
    std::vector<ParticleBatch> sortedParticles;
    // The batches of the views of the frame before, emptied: the new ones are made from them.
    std::vector<MeshBatch> spareBatches;
    std::vector<ParticleBatch> spareParticles;
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : scratch_(std::make_unique<Scratch>()), backend_(std::move(backend)) {
    g_instance = this;
}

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

// Builds one camera's view of the frame from the renderers placed this frame.
void RenderSystem::buildView(Camera& cam, CameraView& view) {
    Scratch& s = *scratch_;
    recycleBatches(view);
    describeCamera(cam, view);
    gatherLights(view);

    // Renderers: cull, pick each one's detail and lamps, then group the solid ones and set the
    // see-through ones aside to be sorted.
    const Frustum frustum = Frustum::fromMatrix(view.projection * view.view);
    s.batchOf.clear();
    s.nearest.clear();
    s.seeThrough.clear();
    // Pixels across per world unit at one unit from the eye: what a shape spans in this view.
    const float pixelsPerUnit = std::abs(view.projection[1][1]) * 0.5f * static_cast<float>(view.viewport[3]);
    for (const Drawable& d : s.drawables) {
        if (!frustum.intersects(d.bounds())) continue;
        d.renderer->setVisible(true);
        const int segments = detailSegments(d, view.position, pixelsPerUnit);
        const MeshInstance inst{d.model(), d.renderer->mainTextureOffset, lampsFor(view, d.bounds())};
        for (const Material& m : d.renderer->materials) {
            if (m.transparent) {
                const Vec3 centre = (d.bounds().min + d.bounds().max) * 0.5f;
                s.seeThrough.push_back({glm::distance(centre, view.position), &d, &m, inst.lamps});
                continue;
            }
            addOpaque(view, d, segments, m, inst);
        }
    }
    sortOpaque(view);
    batchTransparent(view);
    gatherParticles(view, frustum);
}

void RenderSystem::recycleBatches(CameraView& view) {
    Scratch& s = *scratch_;
    for (std::vector<MeshBatch>* batches : {&view.opaque, &view.transparent}) {
        for (MeshBatch& b : *batches) {
            b.instances.clear();
            s.spareBatches.push_back(std::move(b));
        }
        batches->clear();
    }
    for (ParticleBatch& b : view.particles) {
        b.particles.clear();
        s.spareParticles.push_back(std::move(b));
    }
    view.particles.clear();
}

MeshBatch RenderSystem::takeBatch(PrimitiveShape shape, int segments, const Material& m, bool mirrored) {
    Scratch& s = *scratch_;
    MeshBatch b;
    if (!s.spareBatches.empty()) {
        b = std::move(s.spareBatches.back());
        s.spareBatches.pop_back();
    }
    b.shape = shape;
    b.segments = segments;
    b.material = m;
    b.mirrored = mirrored;
    return b;
}

// Where the camera stands and what it shows around the objects: its viewport and matrices,
// the clear colour, fog, the ambient light, lightning and the sky (its sun comes with the lights).
void RenderSystem::describeCamera(Camera& cam, CameraView& view) const {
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
}

// Lights: which of the scene's lights the view uses. The first directional ones (up to
// kMaxSuns) light everything, the first of them is the sky's sun; of the lamps, the kMaxLamps
// whose reach comes nearest to the camera, nearest first.
void RenderSystem::gatherLights(CameraView& view) {
    std::vector<std::pair<float, LightData>>& lamps = scratch_->lamps;
    view.lights.clear();
    lamps.clear();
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
}

// Lamps per object: of the view's lamps, the kLampsPerObject nearest whose reach touches the
// box (a spot light's only when the box is not wholly behind it), nearest first, as indices
// into view.lights; -1 for the slots left empty.
Vec4 RenderSystem::lampsFor(const CameraView& view, const Bounds& box) const {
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
}

// Level of detail: the segments a solid renderer is drawn with in this view. Round shapes and
// lofted models far enough to span only a few pixels get fewer corners (see kCoarsePixels and
// kHalvedPixels): the traffic far down the road is most of a frame's triangles, and a software
// renderer pays for each one on its main thread.
int RenderSystem::detailSegments(const Drawable& d, const Vec3& eye, float pixelsPerUnit) {
    if (d.shape != PrimitiveShape::Loft && d.shape != PrimitiveShape::Cylinder && d.shape != PrimitiveShape::Sphere &&
        d.shape != PrimitiveShape::Dome)
        return d.segments;
    const Vec3 extent = d.bounds().max - d.bounds().min;
    const float dist2 = boxDistance2(d.bounds(), eye);
    // The box's span on screen, squared and times dist2: compared without a division.
    const float span2 = glm::dot(extent, extent) * pixelsPerUnit * pixelsPerUnit;
    if (span2 < kCoarsePixels * kCoarsePixels * dist2) return coarseSegments(d.shape, d.segments);
    if (d.shape == PrimitiveShape::Loft && span2 < kHalvedPixels * kHalvedPixels * dist2)
        return LoftLibrary::halved(d.segments);
    return d.segments;
}

// Opaque batches: a solid material goes into the one draw of its shape, detail, winding and
// material, with how near its box comes to the eye.
void RenderSystem::addOpaque(CameraView& view, const Drawable& d, int segments, const Material& m,
                             const MeshInstance& inst) {
    Scratch& s = *scratch_;
    const bool drawn = backend_->drawsPixels();
    const BatchKey key{d.shape, segments, d.mirrored, &m};
    auto [it, added] = s.batchOf.try_emplace(key, view.opaque.size());
    const size_t b = it->second;
    if (added) {
        view.opaque.push_back(takeBatch(d.shape, segments, m, d.mirrored));
        s.nearest.push_back(1e30f);
        if (drawn) {
            if (s.distances.size() <= b) s.distances.emplace_back();
            s.distances[b].clear();
        }
    }
    view.opaque[b].instances.push_back(inst);
    const float dist = boxDistance2(d.bounds(), view.position);
    s.nearest[b] = std::min(s.nearest[b], dist);
    if (drawn) s.distances[b].push_back(dist);
}

// Opaque batches in order: near to far by their nearest instance, so the cockpit (the nearest of
// all) and the cars in front hide what lies behind them before it is shaded; for a backend that
// draws, inside a batch too, its instances near to far. Ties keep the scene's order.
void RenderSystem::sortOpaque(CameraView& view) {
    Scratch& s = *scratch_;
    std::vector<size_t>& order = s.order;
    if (backend_->drawsPixels()) {
        for (size_t b = 0; b < view.opaque.size(); ++b) {
            auto& inst = view.opaque[b].instances;
            if (inst.size() < 2) continue;
            const std::vector<float>& dist = s.distances[b];
            order.resize(inst.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&dist](size_t x, size_t y) { return dist[x] < dist[y]; });
            s.byDistance.clear();
            for (size_t i : order) s.byDistance.push_back(inst[i]);
            inst.swap(s.byDistance);
        }
    }
    order.resize(view.opaque.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::vector<float>& nearest = s.nearest;
    std::stable_sort(order.begin(), order.end(), [&nearest](size_t a, size_t b) { return nearest[a] < nearest[b]; });
    s.sortedBatches.clear();
    for (size_t i : order) s.sortedBatches.push_back(std::move(view.opaque[i]));
    view.opaque.swap(s.sortedBatches);
    s.sortedBatches.clear();
}

// Transparent batches: the see-through materials far to near (by their box's centre), each
// drawn over what lies behind it; neighbours in that order that look the same share one draw.
// They keep their full detail.
void RenderSystem::batchTransparent(CameraView& view) {
    using SeeThrough = Scratch::SeeThrough;
    std::vector<SeeThrough>& clear = scratch_->seeThrough;
    std::stable_sort(clear.begin(), clear.end(),
                     [](const SeeThrough& a, const SeeThrough& b) { return a.distance > b.distance; });
    for (const SeeThrough& c : clear) {
        const MeshInstance inst{c.d->model(), c.d->renderer->mainTextureOffset, c.lamps};
        if (!view.transparent.empty()) {
            MeshBatch& last = view.transparent.back();
            if (last.shape == c.d->shape && last.segments == c.d->segments && last.mirrored == c.d->mirrored &&
                last.material == *c.m) {
                last.instances.push_back(inst);
                continue;
            }
        }
        view.transparent.push_back(takeBatch(c.d->shape, c.d->segments, *c.m, c.d->mirrored));
        view.transparent.back().instances.push_back(inst);
    }
}

// Particles: each system one draw of the particles the camera can see (weather kept out of the
// car's shelters), the systems far to near by their box's centre.
void RenderSystem::gatherParticles(CameraView& view, const Frustum& frustum) {
    Scratch& s = *scratch_;
    s.particleDistance.clear();
    for (ParticleSystem* ps : LiveList<ParticleSystem>::items()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        ParticleBatch b;
        if (!s.spareParticles.empty()) {
            b = std::move(s.spareParticles.back());
            s.spareParticles.pop_back();
        }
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
                const bool inside = std::any_of(shelters_.begin(), shelters_.end(), [&](const Shelter& sh) {
                    return sh.holds(pi.position) || sh.holds(pi.position + along) || sh.holds(pi.position - along);
                });
                if (inside) continue;
            }
            pi.color = ps->colorAt(p);
            box.min = glm::min(box.min, pi.position - Vec3(reach));
            box.max = glm::max(box.max, pi.position + Vec3(reach));
            b.particles.push_back(pi);
        }
        if (b.particles.empty() || !frustum.intersects(box)) {
            b.particles.clear();
            s.spareParticles.push_back(std::move(b));
            continue;
        }
        s.particleDistance.push_back(glm::distance((box.min + box.max) * 0.5f, view.position));
        view.particles.push_back(std::move(b));
    }
    std::vector<size_t>& order = s.order;
    order.resize(view.particles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::vector<float>& dist = s.particleDistance;
    std::stable_sort(order.begin(), order.end(), [&dist](size_t a, size_t b) { return dist[a] > dist[b]; });
    s.sortedParticles.clear();
    for (size_t i : order) s.sortedParticles.push_back(std::move(view.particles[i]));
    view.particles.swap(s.sortedParticles);
    s.sortedParticles.clear();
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
    std::vector<Camera*>& cams = scratch_->cameras;
    cams.clear();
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
    std::vector<Drawable>& drawables = scratch_->drawables;
    drawables.clear();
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
    for (size_t i = 0; i < cams.size(); ++i) buildView(*cams[i], frame_.views[i]);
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
