/*
 * Draws a line on the ground behind a moving object, using a ring of reusable line renderers.
 * StartTrail takes the next slot and lays the first point, LateUpdate lays another whenever the
 * object has moved far enough, and EndTrail lets go of the line but leaves it visible. LayPoint
 * finds the ground and restarts the distance measurement.
 */
#include "slicing/CuttedTrailScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Material.h"

namespace holdrun {

void CuttedTrailScript::DescribeFields(FieldVisitor& v) {
    v.Setting("mainColor", mainColor);
    v.Setting("minInterPointDist", minInterPointDist);
    v.Setting("trailWidth", trailWidth);
    v.Setting("pathIsGround", pathIsGround);
    v.Reference("thisTrail", thisTrail);
    for (Handle<LineRenderer>& line : pool) v.Reference("pool", line);
    v.State("nextInPool", nextInPool);
    v.State("previousPointPos", previousPointPos);
    v.Reference("thisParent", thisParent);
    v.Reference("persParent", persParent);
}

// ---------------------------------------------------------------- ticks

void CuttedTrailScript::LateUpdate() {
    if (!thisTrail) return;
    // Along the ground: a crawler's bobbing would crowd the line with points.
    glm::vec3 moved = transform()->position() - previousPointPos;
    moved.y = 0.0f;
    if (glm::length(moved) > minInterPointDist) LayPoint();
}

// ---------------------------------------------------------------- operations

void CuttedTrailScript::StartTrail(Transform* newParent) {
    // A reference, so that a newly made line is stored in the pool. The slots are used in turn, so
    // a finished trail keeps its points until kPoolSize further starts come round to it.
    Handle<LineRenderer>& slot = pool[static_cast<size_t>(nextInPool)];
    nextInPool = (nextInPool + 1) % kPoolSize;
    LineRenderer* line = slot.Get();
    if (!line) {
        line = MakeLine(newParent);
        slot = line;
    } else {
        line->transform()->SetParent(newParent, true);
        line->SetPositionCount(0);  // the points' room is kept
    }
    // Points are appended, so the line's start is its oldest point: it fades in from transparent
    // there to the full colour at the newest.
    line->startColor = glm::vec4(glm::vec3(mainColor), 0.0f);
    line->endColor = mainColor;
    thisTrail = line;
    LayPoint();
}

void CuttedTrailScript::EndTrail() {
    // Only the handle is cleared, which stops LateUpdate; the pool still holds the line.
    thisTrail = Handle<LineRenderer>();
}

// ---------------------------------------------------------------- private helpers

LineRenderer* CuttedTrailScript::MakeLine(Transform* parent) {
    GameObject* go = Engine::Get().CreateGameObject("Cutted Trail", parent);
    go->SetLayer(Layers::kDebris);
    go->transform()->SetRotation(Euler(90.0f, 0.0f, 0.0f));
    auto* line = go->AddComponent<LineRenderer>();
    // LayPoint writes world positions, so a moving parent does not drag the laid points along.
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = trailWidth;
    line->SetPositionCount(kReservedPoints);  // room for a whole crawl, kept when emptied
    line->SetPositionCount(0);
    // Created with the first line and shared by the later ones.
    if (!trailMaterial) {
        trailMaterial = std::make_shared<Material>("Holdrun/Unlit");
        trailMaterial->name = "Cutted Trail";
        trailMaterial->SetMainColor(mainColor);
    }
    line->sharedMaterials = {trailMaterial};
    return line;
}

void CuttedTrailScript::LayPoint() {
    // A full line takes no more points, which keeps it within the room reserved in MakeLine.
    if (const LineRenderer* line = thisTrail.Get(); line && line->positionCount() >= kReservedPoints) return;
    const Transform* carrier = persParent.Get();
    const glm::vec3 forward = carrier ? carrier->forward() : transform()->forward();
    // Starts 1 above the object and 0.2 ahead, so ground slightly higher than its origin is still
    // hit. With level forward, the 10-unit ray reaches 9 below the origin.
    const glm::vec3 from = transform()->position() + 0.2f * forward + glm::vec3(0.0f, 1.0f, 0.0f);
    RaycastHit hit;
    glm::vec3 point;
    bool found =
        Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, Layers::Mask({kGroundLayer}));
    if (found) {
        point = hit.point;
    } else if (pathIsGround && carrier) {
        point = transform()->position() + 0.2f * forward;
        point.y = carrier->position().y;
        found = true;
    }
    // Over a gap nothing is laid, and the line jumps it.
    if (LineRenderer* line = thisTrail.Get(); line && found) {
        const int n = line->positionCount();
        line->SetPositionCount(n + 1);
        // Lifted by 0.02 so that the line does not flicker against the surface it lies on.
        line->SetPosition(n, point + glm::vec3(0.0f, 0.02f, 0.0f));
    }
    // Moved on even when nothing was laid, so over a gap the next ray waits for another
    // minInterPointDist of travel instead of being cast every tick.
    previousPointPos = transform()->position();
}

}  // namespace holdrun
