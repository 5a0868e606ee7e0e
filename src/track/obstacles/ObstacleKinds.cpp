/*
 * Gathers the kinds of the four groups into one table, built on first use and sorted by name, and
 * looks kinds up in it. It also holds the shared helpers that hand a track action its target and
 * lane objects.
 */
#include <algorithm>

#include "track/obstacles/ObstacleKind.h"

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"

namespace holdrun {
namespace {

const std::vector<const ObstacleKind*>& Table() {
    static const std::vector<const ObstacleKind*> table = [] {
        std::vector<const ObstacleKind*> kinds;
        AddBladeKinds(kinds);
        AddCrusherKinds(kinds);
        AddKnockerKinds(kinds);
        AddTraversalKinds(kinds);
        // Find's binary search depends on this order.
        std::sort(kinds.begin(), kinds.end(),
                  [](const ObstacleKind* a, const ObstacleKind* b) { return a->Name() < b->Name(); });
        return kinds;
    }();
    return table;
}

}  // namespace

void ObstacleKind::FillActionHolder(GameObject& obstacle, const ObstacleKindSettings& /*settings*/,
                                    CameraSetter& holder) const {
    // Without such a child the holder keeps the target it had.
    if (Transform* target = FindPart(obstacle, "ActionTarget")) holder.actionTargetTr = target;
}

void ObstacleKind::TransferChildren(Transform* parent, CameraSetter& holder) {
    // Cleared before the null check, so a null parent leaves the list empty.
    holder.objectsToTransfer.clear();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) holder.objectsToTransfer.emplace_back(parent->GetChild(i));
}

Transform* ObstacleKind::FindPart(GameObject& obstacle, std::string_view name) {
    return obstacle.transform()->Find(name);
}

const ObstacleKind* ObstacleKinds::Find(std::string_view name) {
    const auto& t = Table();
    const auto it = std::lower_bound(t.begin(), t.end(), name,
                                     [](const ObstacleKind* k, std::string_view n) { return k->Name() < n; });
    // An unknown name still lands on the next greater one or the end, hence both tests.
    return it != t.end() && (*it)->Name() == name ? *it : nullptr;
}

std::span<const ObstacleKind* const> ObstacleKinds::All() {
    return Table();
}

}  // namespace holdrun
