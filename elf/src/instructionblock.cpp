/*
 * Builds the instruction decode tables for one chosen TriCore implementation and answers lookups
 * from them. Setup layers static row sets: shared rows first, then the rows of a family (1.3 or
 * 1.6-derived), then the rows of a version, so a later row replaces an earlier one under the same
 * key. Three maps own the data: decode entries by virtual opcode, primary rows by op1, and
 * secondary keys by op1. build_fast_lookup then flattens them into an array of raw decode pointers
 * and a per-primary slice of one flat virtual-opcode vector. Because these flat copies point into
 * the maps, they are reset before the maps are cleared and rebuilt after every change to the maps.
 */
#include "instructionblock.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "instructionblock_static.h"

namespace {
// Answer of lookups while no tables stand (a set-up that failed half way by an exception).
const decode_table k_no_tables_entry;
}  // namespace

InstructionBlock::InstructionBlock(tricore_implementation_enum implementation)
    : m_implementation(TC_UNDEF), m_instructions_setup(false), m_has_cop2(false), m_has_cop3(false) {
    // Slot 0 of the flat vector holds virtual opcode 0 even before setup, so a lookup after a
    // failed setup still lands on a zero entry.
    m_opcode_flat.assign(1, 0);
    m_illegal = &k_no_tables_entry;
    try {
        setup_instructions(implementation);
    } catch (...) {
        clear_instruction_maps();
        // clear_instruction_maps leaves the secondary map alone, so a failed setup must empty it
        // here as well before the exception goes on.
        m_sec_opc_map.clear();
        throw;
    }
}

InstructionBlock::~InstructionBlock() { clear_instruction_maps(); }

void InstructionBlock::clear_instruction_maps() {
    // Drop the flat copies first: they point into the maps.
    m_decode_fast.fill(nullptr);
    m_slice.fill(opcode_slice{});
    m_illegal = &k_no_tables_entry;
    m_decode_map.clear();
    m_prim_opc_map.clear();
}

void InstructionBlock::setup_instructions(tricore_implementation_enum new_implementation) {
    // Only a completed earlier setup has flat pointers into the maps, so only then must they be
    // dropped before the maps change.
    if (m_instructions_setup) {
        clear_instruction_maps();
    }
    // A new version starts from an empty secondary map, so no row of the version before
    // can survive the change.
    m_sec_opc_map.clear();

    setup_instructions_shared();
    setup_primary_opc_table_shared();
    setup_secondary_opc_table_shared();
    // Any version the switch does not list ends the process in the default branch, so this value
    // never outlives an unsupported choice.
    m_implementation = new_implementation;

    switch (new_implementation) {
    case TC_131:
    case TC_1311:
        // The 1.3 family adds decode and secondary rows but no primary rows of its own, so its
        // primaries are exactly the shared ones.
        setup_instructions_shared_13_deriv();
        setup_secondary_opc_table_shared_13_deriv();
        m_has_cop2 = false;
        break;
    case TC_16:
    case TC_16P_DEMO:
    case TC_16P_ASTEP:
    case TC_16P_BSTEP:
    case TC_16P_CSTEP:
    case TC_162P:
    case TC_162P_BSTEP:
    case TC_16E_DEMO:
    case TC_16E_ASTEP:
    case TC_16E_BSTEP:
    case TC_18_ASTEP:
    case TC_18_ASTEP_NO_HV:
    case TC_18_CS_ASTEP:
    case TC_18_CS_ASTEP_NO_HV:
    case TC_18:
    case TC_18_NO_HV:
    case TC_18_CS:
    case TC_18_CS_NO_HV:
        setup_instructions_shared_tc16_deriv();
        setup_primary_opc_table_shared_tc16_deriv();
        setup_secondary_opc_table_shared_tc16_deriv();
        switch (new_implementation) {
        case TC_16:
            setup_instructions_TC_16();
            setup_secondary_opc_table_TC_16();
            m_has_cop2 = false;
            break;
        case TC_162P:
        case TC_162P_BSTEP:
            setup_instructions_TC_162P();
            setup_secondary_opc_table_TC_162P();
            m_has_cop2 = false;
            break;
        case TC_18_ASTEP:
        case TC_18_ASTEP_NO_HV:
        case TC_18_CS_ASTEP:
        case TC_18_CS_ASTEP_NO_HV:
            setup_instructions_TC_18_ASTEP();
            setup_primary_opc_table_TC_18_ASTEP();
            setup_secondary_opc_table_TC_18_ASTEP();
            m_has_cop2 = true;
            break;
        case TC_18:
        case TC_18_NO_HV:
        case TC_18_CS:
        case TC_18_CS_NO_HV:
            setup_instructions_TC_18();
            setup_primary_opc_table_TC_18();
            setup_secondary_opc_table_TC_18();
            m_has_cop2 = true;
            break;
        // Every 1.6-derived value not named above (the 1.6P and 1.6E steps) takes the 1.6P B-step
        // rows.
        default:  // 1.6P and 1.6E
            setup_instructions_TC_16P_BSTEP();
            setup_secondary_opc_table_TC_16P_BSTEP();
            m_has_cop2 = false;
            break;
        }
        break;
    default:
        std::printf("Error: InstructionBlock::setup_instructions: Unimplemented ZEMT version selected.\n");
        std::fflush(stdout);
        std::exit(1);
    }
    // No version sets coprocessor 3, so build_fast_lookup always fills the cop field 3 slots of
    // 0x4B and 0x6B with the fallback opcodes.
    m_has_cop3 = false;

    // The limit counts entries, not key values; build_fast_lookup separately skips any key at or
    // above MAX_VIRTUAL_OPCODES.
    if (m_decode_map.size() > MAX_VIRTUAL_OPCODES) {
        std::printf("Error: InstructionBlock::setup_instructions: Error allocating decode tables.\n");
        std::fflush(stdout);
        std::exit(1);
    }
    // This must run after m_has_cop2 and m_has_cop3 are settled, because coprocessor_fallback
    // reads them while the slices are filled.
    build_fast_lookup();
    m_instructions_setup = true;
}

void InstructionBlock::add_decode_rows(const instr_table_set& set) {
    for (size_t i = 0; i < set.n_decode; ++i) {
        const instr_decode_row& r = set.decode[i];
        // Assigning through operator[] frees any entry an earlier row set stored under the same
        // virtual opcode, and this is how version rows override shared ones.
        m_decode_map[r.virtual_opcode] = std::make_unique<decode_table>(
            r.mnem, r.primary_opcode, r.secondary_opcode, r.decode_format, r.immediate, r.wb, r.wb_reg,
            r.instr_class, r.data_change, r.LS_size_offset);
    }
}

void InstructionBlock::add_primary_rows(const instr_table_set& set) {
    for (size_t i = 0; i < set.n_prim; ++i) {
        const instr_prim_row& r = set.prim[i];
        m_prim_opc_map[r.op1] =
            std::make_unique<prim_opc_table>(r.secondary_opcode, r.op2_shift, r.op2_mask, r.virtual_opcode);
    }
}

void InstructionBlock::add_secondary_rows(const instr_table_set& set) {
    for (size_t i = 0; i < set.n_sec; ++i) {
        const instr_sec_row& r = set.sec[i];
        // The key is the secondary opcode. For primaries 0x4B and 0x6B it also carries the cop
        // field at COP_TO_SEC_OPC_SHIFT, which build_fast_lookup splits out again.
        m_sec_opc_map[r.op1][r.key] = r.virtual_opcode;
    }
}

void InstructionBlock::setup_instructions_shared() {
    // Entry 0 is the default decode_table that build_fast_lookup makes the illegal answer and that
    // unmatched secondary slots resolve to, unless a shared row replaces it.
    m_decode_map[0] = std::make_unique<decode_table>();
    add_decode_rows(k_instr_set_shared);
}
void InstructionBlock::setup_primary_opc_table_shared() { add_primary_rows(k_instr_set_shared); }
void InstructionBlock::setup_secondary_opc_table_shared() { add_secondary_rows(k_instr_set_shared); }

void InstructionBlock::setup_instructions_shared_13_deriv() { add_decode_rows(k_instr_set_13_deriv); }
void InstructionBlock::setup_secondary_opc_table_shared_13_deriv() { add_secondary_rows(k_instr_set_13_deriv); }

void InstructionBlock::setup_instructions_shared_tc16_deriv() { add_decode_rows(k_instr_set_tc16_deriv); }
void InstructionBlock::setup_primary_opc_table_shared_tc16_deriv() { add_primary_rows(k_instr_set_tc16_deriv); }
void InstructionBlock::setup_secondary_opc_table_shared_tc16_deriv() { add_secondary_rows(k_instr_set_tc16_deriv); }

void InstructionBlock::setup_instructions_TC_16() { add_decode_rows(k_instr_set_TC_16); }
void InstructionBlock::setup_secondary_opc_table_TC_16() { add_secondary_rows(k_instr_set_TC_16); }

void InstructionBlock::setup_instructions_TC_16P_BSTEP() { add_decode_rows(k_instr_set_TC_16P_BSTEP); }
void InstructionBlock::setup_secondary_opc_table_TC_16P_BSTEP() { add_secondary_rows(k_instr_set_TC_16P_BSTEP); }

void InstructionBlock::setup_instructions_TC_162P() { add_decode_rows(k_instr_set_TC_162P); }
void InstructionBlock::setup_secondary_opc_table_TC_162P() { add_secondary_rows(k_instr_set_TC_162P); }

void InstructionBlock::setup_instructions_TC_18() { add_decode_rows(k_instr_set_TC_18); }
void InstructionBlock::setup_primary_opc_table_TC_18() { add_primary_rows(k_instr_set_TC_18); }
void InstructionBlock::setup_secondary_opc_table_TC_18() { add_secondary_rows(k_instr_set_TC_18); }

// The A-step of 1.8 has exactly the rows of 1.8.
void InstructionBlock::setup_instructions_TC_18_ASTEP() { add_decode_rows(k_instr_set_TC_18); }
void InstructionBlock::setup_primary_opc_table_TC_18_ASTEP() { add_primary_rows(k_instr_set_TC_18); }
void InstructionBlock::setup_secondary_opc_table_TC_18_ASTEP() { add_secondary_rows(k_instr_set_TC_18); }

void InstructionBlock::build_fast_lookup() {
    m_decode_fast.fill(nullptr);
    for (const auto& [key, entry] : m_decode_map) {
        if (key < MAX_VIRTUAL_OPCODES) m_decode_fast[key] = entry.get();
    }
    // Without entry 0 (no tables), lookups fall back to the static empty entry instead of a null
    // pointer.
    m_illegal = m_decode_fast[0] != nullptr ? m_decode_fast[0] : &k_no_tables_entry;

    // Slot 0 answers every primary without rows.
    m_slice.fill(opcode_slice{});
    m_opcode_flat.assign(1, 0);
    for (const auto& [op1, row] : m_prim_opc_map) {
        if (op1 >= 256) continue;
        opcode_slice& s = m_slice[op1];
        // base is an index, not a pointer, so resizing the vector for later primaries leaves
        // earlier slices valid.
        s.base = static_cast<uint32_t>(m_opcode_flat.size());
        // A primary without a secondary opcode needs one slot holding its virtual opcode.
        if (row->secondary_opcode != SecondaryOpcode) {
            m_opcode_flat.push_back(static_cast<uint32_t>(row->virtual_opcode));
            continue;
        }
        s.op2_shift = static_cast<uint8_t>(static_cast<uint32_t>(row->op2_shift) & 31u);
        s.op2_mask = static_cast<uint32_t>(row->op2_mask);
        const bool cop_primary = (op1 == 0x4B || op1 == 0x6B);
        if (cop_primary) {
            s.cop_mask = 3;
            // The cop field sits just above the op2 bits. With op2_mask 0xFF, bit_width gives
            // cop_shift 8, the largest key is 0xFF | 3<<8 = 0x3FF, and the slice takes 1024 slots.
            s.cop_shift = static_cast<uint8_t>(std::bit_width(s.op2_mask));
        }
        const uint64_t largest_key = uint64_t(s.op2_mask) | (uint64_t(s.cop_mask) << s.cop_shift);
        const uint64_t size = largest_key + 1;
        // New slots start at 0, so any op2/cop pair without a secondary row decodes to virtual
        // opcode 0.
        m_opcode_flat.resize(m_opcode_flat.size() + size, 0);
        auto it = m_sec_opc_map.find(op1);
        if (it != m_sec_opc_map.end()) {
            for (const auto& [key, vop] : it->second) {
                // Keys the word cannot produce are never looked up.
                const uint32_t op2 = cop_primary ? key & ~(3u << COP_TO_SEC_OPC_SHIFT) : key;
                if (op2 > s.op2_mask) continue;
                const uint32_t cop = cop_primary ? (key >> COP_TO_SEC_OPC_SHIFT) & 3u : 0;
                m_opcode_flat[s.base + (op2 | cop << s.cop_shift)] = vop;
            }
        }
        if (cop_primary) {
            for (uint32_t cop = 0; cop < 4; ++cop) {
                for (uint32_t op2 = 0; op2 <= s.op2_mask; ++op2) {
                    uint32_t& slot = m_opcode_flat[s.base + (op2 | cop << s.cop_shift)];
                    // Only slots left empty by real secondary rows get a fallback, so an explicit
                    // row always wins.
                    if (slot == 0) slot = coprocessor_fallback(op1, cop);
                }
            }
        }
    }
}

uint32_t InstructionBlock::coprocessor_fallback(uint32_t op1, uint32_t cop) const {
    // The cop value 2 or 3 maps to a fixed virtual opcode only when the version lacks that
    // coprocessor. Otherwise 0 is returned and the slot stays illegal.
    if (!m_has_cop2 && op1 == 0x6B && cop == 2) return 146;  // COP2RRR
    if (!m_has_cop3 && op1 == 0x6B && cop == 3) return 148;  // COP3RRR
    if (!m_has_cop2 && op1 == 0x4B && cop == 2) return 145;  // COP2RR
    if (!m_has_cop3 && op1 == 0x4B && cop == 3) return 147;  // COP3RR
    return 0;
}

// Reads the maps directly rather than the flat slices, so no coprocessor fallback applies and, for
// 0x4B and 0x6B, sec_opc must already hold the cop bits. An unknown primary gives nullptr, an
// unmatched secondary gives entry 0's mnemonic, and a missing decode entry gives "ERROR".
const char* InstructionBlock::get_mnem_from_opcode(uint32_t prim_opc, uint32_t sec_opc) const {
    auto p = m_prim_opc_map.find(prim_opc);
    if (p == m_prim_opc_map.end()) return nullptr;
    uint32_t vop = 0;
    if (p->second->secondary_opcode != SecondaryOpcode) {
        vop = static_cast<uint32_t>(p->second->virtual_opcode);
    } else {
        auto s = m_sec_opc_map.find(prim_opc);
        if (s != m_sec_opc_map.end()) {
            auto k = s->second.find(sec_opc);
            if (k != s->second.end()) vop = k->second;
        }
    }
    auto d = m_decode_map.find(vop);
    if (d == m_decode_map.end()) return "ERROR";
    return d->second->Mnem;
}

// Class 0 stands for an unknown virtual opcode.
uint32_t InstructionBlock::get_instr_class(uint32_t virt_opc) const {
    auto d = m_decode_map.find(virt_opc);
    return d == m_decode_map.end() ? 0 : d->second->instr_class;
}

// Writes into the map-owned entry, which m_decode_fast points at, so the fast path sees the new
// cycles. An unknown opcode is ignored.
void InstructionBlock::set_cycles(uint32_t virt_opc, int64_u cycles) {
    auto d = m_decode_map.find(virt_opc);
    if (d != m_decode_map.end()) d->second->cycles = cycles;
}

// Like set_cycles: the shared entry is updated in place and an unknown opcode changes nothing.
void InstructionBlock::set_latency(uint32_t virt_opc, uint32_t latency) {
    auto d = m_decode_map.find(virt_opc);
    if (d != m_decode_map.end()) d->second->latency = latency;
}
