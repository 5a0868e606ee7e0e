/*
 * Gives each object a numbered slot in a shared table so that handles can find it without holding
 * a pointer. Construction registers the object, retiring empties the slot and puts it up for
 * reuse, and a lookup succeeds only while slot and generation both still match.
 */
#include "platform/core/Object.h"

namespace holdrun {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the empty handle
    std::vector<uint32_t> freeSlots;
};

uint64_t g_nextSerial = 0;

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    Register();
}
Object::Object(const Object& other) : name(other.name) {
    Register();
}

void Object::Register() {
    serial = ++g_nextSerial;
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
}

Object::~Object() {
    Retire();
}

void Object::Retire() {
    // Slot 0 means already retired, so the destructor does not free the slot a second time after
    // an early Retire.
    if (slot == 0) return;
    SlotTable& t = Table();
    Slot& s = t.slots[slot];
    s.object = nullptr;
    ++s.generation;
    // When the count wraps to 0 it moves on to 1, because 0 is the generation of an empty handle.
    if (s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(slot);
    slot = 0;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    if (slot == 0) return nullptr;
    const SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace holdrun
