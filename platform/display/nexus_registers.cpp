#include <mutex>
#include <unordered_map>

#include "platform/nexus_platform.h"

namespace {
// Values written since start (or reset); unwritten registers read as their default.
struct Registers {
    std::mutex m;
    std::unordered_map<uint32_t, uint32_t> values;
    std::vector<PlatRegisterWrite> writes;
};
Registers& regs() {
    static Registers* r = new Registers;
    return *r;
}

// Board defaults that differ from 0: the front-panel button register reads with the eject
// button released (bit 25 set).
uint32_t default_value(uint32_t offset) { return offset == 0x406644u ? 1u << 25 : 0u; }

bool valid(uint32_t offset) { return offset < PLAT_REGISTER_SPACE && (offset & 3u) == 0; }
}  // namespace

void plat_registers_reset() {
    std::lock_guard<std::mutex> lk(regs().m);
    regs().values.clear();
    regs().writes.clear();
}

std::vector<PlatRegisterWrite> plat_registers_writes() {
    std::lock_guard<std::mutex> lk(regs().m);
    return regs().writes;
}

NEXUS_Error NEXUS_Platform_ReadRegister(uint32_t offset, uint32_t* value) {
    if (!valid(offset) || value == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(regs().m);
    auto it = regs().values.find(offset);
    *value = it == regs().values.end() ? default_value(offset) : it->second;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Platform_WriteRegister(uint32_t offset, uint32_t value) {
    if (!valid(offset)) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(regs().m);
    regs().values[offset] = value;
    regs().writes.push_back({offset, value});
    return NEXUS_SUCCESS;
}
