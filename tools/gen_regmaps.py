#!/usr/bin/env python3
"""Generates the three MCDS register maps from their block layouts.

Writes, into src/mcds:
  mcds_regs_a1g2g_mcds.h/.cpp  full trace unit of the first and second generation (863 registers)
  mcds_regs_a1g2g_mm.h/.cpp    miniMCDS (124 registers)
  mcds_regs_a3g.h/.cpp         third generation and RC1 (1425 registers)

Run from the repository root:  python3 tools/gen_regmaps.py
The output is committed; a change of a layout means editing this script and running it again.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "src", "mcds")


class Map:
    """An ordered list of registers: (name, offset, reset value)."""

    def __init__(self):
        self.regs = []

    def add(self, name, offset, reset=0):
        self.regs.append((name, offset, reset))

    def check(self, expected_num, expected_nonzero):
        offs = [o for _, o, _ in self.regs]
        names = [n for n, _, _ in self.regs]
        assert len(self.regs) == expected_num, (len(self.regs), expected_num)
        assert all(o % 4 == 0 for o in offs)
        assert all(a < b for a, b in zip(offs, offs[1:])), "offsets not ascending"
        assert len(set(names)) == len(names), "duplicate names"
        nz = sum(1 for _, _, r in self.regs if r != 0)
        assert nz == expected_nonzero, (nz, expected_nonzero)


def seq(m, prefix, base, count, step=4, reset=0):
    """prefix0 .. prefix<count-1> at base + step*n."""
    for n in range(count):
        m.add("%s%d" % (prefix, n), base + step * n, reset)


def interleaved(m, count, stride, members):
    """for n in range(count): every (name, offset, reset) of members at offset + stride*n."""
    for n in range(count):
        for name, off, reset in members:
            m.add("%s%d" % (name, n), off + stride * n, reset)


# ---------------------------------------------------------------------------
# Full trace unit, first and second generation
# ---------------------------------------------------------------------------

def a1g2g_processor_block(m, p, base):
    ff = 0xFFFFFFFF
    for name, off in (("DCSTS", 0x000), ("CID", 0x004), ("CIP", 0x008), ("CFT", 0x00C)):
        m.add(p + name, base + off)
    m.add(p + "PALLUTD", base + 0x200)
    m.add(p + "PALLUTA", base + 0x204)
    interleaved(m, 4, 0x10, [(p + "PALBND", base + 0x210, 0), (p + "PALRNG", base + 0x214, 0),
                             (p + "PALMAP", base + 0x218, 0)])
    interleaved(m, 8, 0x10, [(p + "EABND", base + 0x400, 0), (p + "EARNG", base + 0x404, ff)])
    interleaved(m, 4, 0x20, [(p + "WDBND", base + 0x480, 0), (p + "WDHBND", base + 0x484, 0),
                             (p + "WDRNG", base + 0x488, 0), (p + "WDHRNG", base + 0x48C, 0),
                             (p + "WDMSK", base + 0x490, ff), (p + "WDHMSK", base + 0x494, ff),
                             (p + "WDSGN", base + 0x49C, 0)])
    interleaved(m, 4, 0x10, [(p + "ACBND", base + 0x500, 0), (p + "ACRNG", base + 0x504, 0),
                             (p + "ACMSK", base + 0x508, 0x00007FFF)])
    m.add(p + "DTUFLV", base + 0x580)
    seq(m, p + "EVT", base + 0x800, 16)
    seq(m, p + "ACT", base + 0x880, 24)
    interleaved(m, 2, 0x10, [(p + "IDBND", base + 0xC00, 0), (p + "IDRNG", base + 0xC04, 0),
                             (p + "IDMSK", base + 0xC08, 3), (p + "IDSGN", base + 0xC0C, 0)])
    interleaved(m, 6, 0x10, [(p + "IPBND", base + 0x1000, 0), (p + "IPRNG", base + 0x1004, 0xFFFFFFFE)])


def a1g2g_sri_channel_comparators(m, p, base):
    ff = 0xFFFFFFFF
    interleaved(m, 4, 0x10, [(p + "EABND", base + 0x400, 0), (p + "EARNG", base + 0x404, ff)])
    interleaved(m, 4, 0x20, [(p + "WDBND", base + 0x480, 0), (p + "WDHBND", base + 0x484, 0),
                             (p + "WDRNG", base + 0x488, 0), (p + "WDHRNG", base + 0x48C, 0),
                             (p + "WDMSK", base + 0x490, ff), (p + "WDHMSK", base + 0x494, ff),
                             (p + "WDSGN", base + 0x49C, 0)])
    interleaved(m, 4, 0x10, [(p + "ACBND", base + 0x500, 0), (p + "ACRNG", base + 0x504, 0),
                             (p + "ACMSK", base + 0x508, 0x00000FFF)])


def build_a1g2g():
    m = Map()
    for name, off, reset in (("CLC", 0x000, 3), ("OCS", 0x004, 0), ("ID", 0x008, 0x0000ED06),
                             ("CT", 0x010, 0), ("MUX", 0x014, 0), ("SESSIDL", 0x018, 0),
                             ("SESSIDH", 0x01C, 0), ("MUX_TC_RC", 0x020, 0)):
        m.add(name, off, reset)
    for name, off, reset in (("FIFONOW", 0x200, 0), ("FIFOBOT", 0x204, 0), ("FIFOPRE", 0x208, 0),
                             ("FIFOTOP", 0x20C, 0xEFEFEFEF), ("FIFOCTL", 0x210, 0x00002000),
                             ("FIFOWARN0", 0x214, 0), ("FIFOWARN1", 0x218, 0),
                             ("FIFOOVRCNT", 0x21C, 0), ("FIFONTNNOW", 0x220, 0)):
        m.add(name, off, reset)
    m.add("TSUREFCNT", 0x400)
    m.add("TSUPRSCL", 0x404)
    m.add("TSUEMUCNT", 0x408)
    seq(m, "MCXEVT", 0x800, 24)
    seq(m, "MCXACT", 0x880, 81)
    interleaved(m, 32, 0x10, [("MCXCCL", 0xA00, 0), ("MCXLMT", 0xA04, 0), ("MCXCNT", 0xA08, 0)])
    m.add("MCXPERFCFG", 0xC00)
    assert len(m.regs) == 222
    a1g2g_processor_block(m, "TCX", 0x2000)
    a1g2g_processor_block(m, "TCY", 0x4000)
    assert len(m.regs) == 492
    # SPB bus block
    ff = 0xFFFFFFFF
    m.add("SPBDCSTS", 0x6000)
    interleaved(m, 4, 0x10, [("SPBEABND", 0x6400, 0), ("SPBEARNG", 0x6404, ff)])
    interleaved(m, 4, 0x10, [("SPBWDBND", 0x6480, 0), ("SPBWDRNG", 0x6484, 0),
                             ("SPBWDMSK", 0x6488, ff), ("SPBWDSGN", 0x648C, 0)])
    interleaved(m, 4, 0x10, [("SPBACBND", 0x6500, 0), ("SPBACRNG", 0x6504, 0),
                             ("SPBACMSK", 0x6508, 0x00000FFF)])
    seq(m, "SPBEVT", 0x6800, 16)
    seq(m, "SPBACT", 0x6880, 15)
    assert len(m.regs) == 560
    # SRI bus block with its two bus channels SRI1 and SRI2
    m.add("SRIDCSTS", 0x7000)
    for ch, base in (("SRI1", 0x7200), ("SRI2", 0x7300)):
        m.add(ch + "BALLUTD", base)
        m.add(ch + "BALLUTA", base + 4)
        interleaved(m, 4, 0x10, [(ch + "BALBND", base + 0x10, 0), (ch + "BALRNG", base + 0x14, 0),
                                 (ch + "BALMAP", base + 0x18, 0)])
    a1g2g_sri_channel_comparators(m, "SRI1", 0x7000)
    a1g2g_sri_channel_comparators(m, "SRI2", 0x7200)
    seq(m, "SRIEVT", 0x7800, 16)
    seq(m, "SRIACT", 0x7880, 27)
    assert len(m.regs) == 728
    a1g2g_processor_block(m, "TCZ", 0x8000)
    m.check(863, 132)
    return m


def a1g2g_filters(m):
    """Selector ranges for which the smaller trace units lack the register (first, last)."""
    names = [n for n, _, _ in m.regs]
    a1g, light = [], []
    for sel, n in enumerate(names):
        blk = n[:3]
        if n in ("FIFOOVRCNT", "FIFONTNNOW", "MCXPERFCFG"):
            a1g.append(sel)
        elif blk in ("TCX", "TCY") and (n[3:5] == "AC" and n[5:8] in ("BND", "RNG", "MSK")
                                        or n[3:] == "DTUFLV" or n[3:] == "ACT23"):
            a1g.append(sel)
        elif blk == "TCZ":
            a1g.append(sel)
        if n == "MCXPERFCFG":
            light.append(sel)
        elif blk in ("TCX", "TCY") and (n[3:] == "CID" or n[3:5] == "ID"):
            light.append(sel)
        elif blk in ("SPB", "SRI", "TCZ"):
            light.append(sel)
    return to_ranges(a1g), to_ranges(light)


def to_ranges(sels):
    out = []
    for s in sels:
        if out and out[-1][1] + 1 == s:
            out[-1][1] = s
        else:
            out.append([s, s])
    return out


# ---------------------------------------------------------------------------
# miniMCDS
# ---------------------------------------------------------------------------

def build_mm():
    m = Map()
    ff = 0xFFFFFFFF
    for name, off, reset in (("CLC", 0x000, 3), ("OCS", 0x004, 0), ("ID", 0x008, 0x00D6C007),
                             ("CT", 0x010, 0x000000A0), ("MUX", 0x014, 0), ("MUX_TC_RC", 0x020, 0)):
        m.add(name, off, reset)
    for name, off, reset in (("FIFONOW", 0x200, 0), ("FIFOBOT", 0x204, 0), ("FIFOPRE", 0x208, 0),
                             ("FIFOTOP", 0x20C, 0x00001FFF), ("FIFOCTL", 0x210, 0x00002002),
                             ("FIFOWARN0", 0x214, 0), ("FIFOWARN1", 0x218, 0), ("FIFOOVRCNT", 0x21C, 0)):
        m.add(name, off, reset)
    m.add("TSUREFCNT", 0x400)
    m.add("TSUPRSCL", 0x404)
    m.add("TSUEMUCNT", 0x408)
    seq(m, "MCXEVT", 0x800, 16)
    seq(m, "MCXACT", 0x880, 42)
    interleaved(m, 8, 0x10, [("MCXCCL", 0xA00, 0), ("MCXLMT", 0xA04, 0), ("MCXCNT", 0xA08, 0)])
    assert len(m.regs) == 99
    m.add("TCXDCSTS", 0x2000)
    m.add("TCXCIP", 0x2008)
    m.add("TCXCFT", 0x200C)
    interleaved(m, 2, 0x10, [("TCXEABND", 0x2400, 0), ("TCXEARNG", 0x2404, ff)])
    interleaved(m, 2, 0x20, [("TCXWDBND", 0x2480, 0), ("TCXWDRNG", 0x2488, 0),
                             ("TCXWDMSK", 0x2490, ff), ("TCXWDSGN", 0x249C, 0)])
    interleaved(m, 2, 0x18, [("TCXACBND", 0x2500, 0), ("TCXACRNG", 0x2504, 0),
                             ("TCXACMSK", 0x2508, 0x00007FFF)])
    interleaved(m, 2, 0x10, [("TCXIPBND", 0x3000, 0), ("TCXIPRNG", 0x3004, 0xFFFFFFFE)])
    m.check(124, 13)
    return m


# ---------------------------------------------------------------------------
# Third generation and RC1
# ---------------------------------------------------------------------------

A3G_M1_DELTA = 0x40000


def a3g_processor_block(m, p, base):
    ff = 0xFFFFFFFF
    m.add(p + "DCSTS", base + 0x000, 0x20)
    m.add(p + "CIP", base + 0x008)
    m.add(p + "CFT", base + 0x00C)
    interleaved(m, 2, 0x10, [(p + "DCUBND", base + 0x020, 0), (p + "DCURNG", base + 0x024, 0),
                             (p + "DCUMSK", base + 0x028, 0x0003FFFF)])
    m.add(p + "PALLUTD", base + 0x200)
    m.add(p + "PALLUTA", base + 0x204)
    interleaved(m, 4, 0x10, [(p + "PALBND", base + 0x210, 0), (p + "PALRNG", base + 0x214, 0),
                             (p + "PALMAP", base + 0x218, 0)])
    interleaved(m, 8, 0x10, [(p + "EABND", base + 0x400, 0), (p + "EARNG", base + 0x404, ff)])
    interleaved(m, 4, 0x20, [(p + "WDBND", base + 0x480, 0), (p + "WDHBND", base + 0x484, 0),
                             (p + "WDRNG", base + 0x488, 0), (p + "WDHRNG", base + 0x48C, 0),
                             (p + "WDMSK", base + 0x490, ff), (p + "WDHMSK", base + 0x494, ff),
                             (p + "WDSGN", base + 0x49C, 0)])
    interleaved(m, 4, 0x10, [(p + "ACBND", base + 0x500, 0), (p + "ACRNG", base + 0x504, 0),
                             (p + "ACMSK", base + 0x508, 0x80777FFF)])
    m.add(p + "DTUFLV", base + 0x580)
    seq(m, p + "EVT", base + 0x800, 16)
    seq(m, p + "ACT", base + 0x880, 24)
    interleaved(m, 6, 0x10, [(p + "IPBND", base + 0x1000, 0), (p + "IPRNG", base + 0x1004, 0)])


def a3g_instance_part(m, delta, id_reset, blocks):
    """One MCDS instance: module, FIFO, TSU, MCX, the given processor blocks, SPB."""
    mod = (("CLC", 0x000, 3), ("OCS", 0x004, 0), ("ID", 0x008, id_reset), ("MUX", 0x014, 0),
           ("MUXTCRC", 0x020, 0), ("MUXLOCK", 0x024, 0), ("PALTIMER", 0x030, 0x10),
           ("ACCENWRA", 0x0C0, 0x10000003), ("ACCENWRB", 0x0C4, 0), ("ACCENRDA", 0x0C8, 0xFFFFFFFF),
           ("ACCENRDB", 0x0CC, 0xFF), ("ACCENVM", 0x0D0, 0x00FF00FF), ("ACCENPRS", 0x0D4, 0x00FF00FF),
           ("PROTSE", 0x0E0, 0x4C000000), ("RSTCTRLA", 0x0F0, 0), ("RSTCTRLB", 0x0F4, 0),
           ("RSTSTAT", 0x0F8, 0))
    for name, off, reset in mod:
        m.add(name, delta + off, reset)
    for name, off, reset in (("FIFONOW", 0x200, 0), ("FIFOBOT", 0x204, 0), ("FIFOPRE", 0x208, 0),
                             ("FIFOTOP", 0x20C, 0xFFF), ("FIFOCTL", 0x210, 0x3002),
                             ("FIFOOVRCNT", 0x21C, 0), ("TBUFFLV", 0x224, 0), ("TBUFWMLV", 0x228, 0),
                             ("TBUFRDNOW", 0x22C, 0)):
        m.add(name, delta + off, reset)
    m.add("TSUREFCNT", delta + 0x400)
    m.add("TSUPRSCL", delta + 0x404)
    m.add("TSUEMUCNT", delta + 0x408)
    seq(m, "MCXEVT", delta + 0x800, 24)
    seq(m, "MCXACT", delta + 0x880, 85)
    interleaved(m, 32, 0x10, [("MCXCCL", delta + 0xA00, 0), ("MCXLMT", delta + 0xA04, 0),
                              ("MCXCNT", delta + 0xA08, 0)])
    for p, base in blocks:
        a3g_processor_block(m, p, delta + base)
    ff = 0xFFFFFFFF
    interleaved(m, 4, 0x10, [("SPBEABND", delta + 0xA400, 0), ("SPBEARNG", delta + 0xA404, ff)])
    interleaved(m, 4, 0x10, [("SPBWDBND", delta + 0xA480, 0), ("SPBWDRNG", delta + 0xA484, 0),
                             ("SPBWDMSK", delta + 0xA488, ff), ("SPBWDSGN", delta + 0xA48C, 0)])
    interleaved(m, 4, 0x10, [("SPBACBND", delta + 0xA500, 0), ("SPBACRNG", delta + 0xA504, 0),
                             ("SPBACMSK", delta + 0xA508, 0x80777FFF)])
    seq(m, "SPBEVT", delta + 0xA800, 16)
    seq(m, "SPBACT", delta + 0xA880, 15)


def build_a3g():
    """Registers with their full name part (M0_, M1_, T_) so that the names stay unique."""
    m0, m1, t = Map(), Map(), Map()
    a3g_instance_part(m0, 0, 0x0105C001, (("TCX", 0x2000), ("TCY", 0x4000), ("TCW", 0x6000), ("TCZ", 0x8000)))
    a3g_instance_part(m1, A3G_M1_DELTA, 0x0104C001, (("TCX", 0x2000), ("TCW", 0x6000)))
    assert len(m0.regs) == 829 and len(m1.regs) == 565
    t.add("TFIFREAD", 0x100000)
    for name, off, reset in (("CLC", 0x101000, 3), ("ID", 0x101008, 0x0103C001), ("CTRL", 0x101010, 0),
                             ("TSR", 0x101014, 0), ("ISR", 0x101018, 0), ("IRE", 0x10101C, 0),
                             ("TBUF0FLV", 0x101020, 0), ("TBUF1FLV", 0x101024, 0), ("TBTMESR", 0x101030, 0),
                             ("TBWMCTRL", 0x101034, 0), ("TMECTRL", 0x101040, 0), ("TMEBASE", 0x101044, 0),
                             ("TMEPRE", 0x101048, 0), ("TMETMR", 0x10104C, 0), ("TMEDEST", 0x101050, 0),
                             ("Q0TO7L", 0x101060, 0x33333333), ("Q8TO15L", 0x101064, 0x33333333),
                             ("Q16TO23L", 0x101068, 0x33333333), ("Q24TO31L", 0x10106C, 0x03333333),
                             ("SGBTTACU", 0x101070, 0),
                             ("ACCENWRA", 0x1010C0, 0x10000003), ("ACCENWRB", 0x1010C4, 0),
                             ("ACCENRDA", 0x1010C8, 0xFFFFFFFF), ("ACCENRDB", 0x1010CC, 0xFF),
                             ("ACCENVM", 0x1010D0, 0x00FF00FF), ("ACCENPRS", 0x1010D4, 0x00FF00FF),
                             ("PROTSE", 0x1010E0, 0x4C000000), ("RSTCTRLA", 0x1010F0, 0),
                             ("RSTCTRLB", 0x1010F4, 0), ("RSTSTAT", 0x1010F8, 0)):
        t.add(name, off, reset)
    assert len(t.regs) == 31
    # (enumerator part, text prefix, register, offset, reset)
    regs = ([("M0_", "MCDS4P_", n, o, r) for n, o, r in m0.regs] +
            [("M1_", "MCDS2P_", n, o, r) for n, o, r in m1.regs] +
            [("T_", "TRIF_", n, o, r) for n, o, r in t.regs])
    chk = Map()
    for e, _, n, o, r in regs:
        chk.add(e + n, o, r)
    chk.check(1425, 196)
    return regs


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

BANNER = "/* Generated by tools/gen_regmaps.py from the register block layouts; do not edit. */\n"

EXPORT_DATA = """\
/* Declares a constant table that the libraries export under its plain name. */
#ifndef MCDS_REGS_API_DATA
#ifdef __cplusplus
#define MCDS_REGS_API_DATA extern "C" __attribute__((visibility("default")))
#else
#define MCDS_REGS_API_DATA extern __attribute__((visibility("default")))
#endif
#endif
"""


def write(path, text):
    with open(path, "w", newline="\n") as f:
        f.write(text)


# The maps lie in mcds/ below the library headers, in the source tree as in an installed
# include folder; the relative include finds orvo_lib.h in both without a search path.
def emit(stem, guard, title, sel_type, addr_type, rs_prefix, roa_prefix, regs, fn_prefix,
         extra_decl="", extra_def="", reg_num_doc=""):
    """regs: list of (enumerator suffix, text name, offset, reset)."""
    n = len(regs)
    h = [BANNER, "/*\n * %s\n%s */\n" % (title, reg_num_doc), "#ifndef %s\n#define %s\n\n" % (guard, guard),
         "#include <stdbool.h>\n#include <stdint.h>\n\n#include \"../orvo_lib.h\"\n\n", EXPORT_DATA, "\n"]
    h.append("/* Register selector: dense number of a register in ascending order of offset. */\n")
    h.append("typedef enum {\n")
    for i, (e, _, _, _) in enumerate(regs):
        h.append("    %s%s = %d,\n" % (rs_prefix, e, i))
    h.append("    %sREG_NUM = %d,\n" % (rs_prefix, n))
    h.append("    %sERROR = 0xFFFF\n" % rs_prefix)
    h.append("} %s;\n\n" % sel_type)
    h.append("/* Register offset from the base address of the register window. */\n")
    h.append("typedef enum {\n")
    for i, (e, _, o, _) in enumerate(regs):
        h.append("    %s%s = 0x%X%s\n" % (roa_prefix, e, o, "," if i + 1 < n else ""))
    h.append("} %s;\n\n" % addr_type)
    h.append("/* Register names and reset values, indexed by selector (0 to %sREG_NUM - 1). */\n" % rs_prefix)
    h.append("MCDS_REGS_API_DATA const char* const %s_name[%sREG_NUM];\n" % (fn_prefix, rs_prefix))
    h.append("MCDS_REGS_API_DATA const uint32_t %s_reset_value[%sREG_NUM];\n\n" % (fn_prefix, rs_prefix))
    h.append("/* Selector of the register at offset addr; %sERROR when no register lies there. */\n" % rs_prefix)
    h.append("ORVO_API uint16_t %s_get_sel(uint32_t addr);\n" % fn_prefix)
    h.append("/* Offset of the register with selector sel; 0xFFFFFFFF (no register) for a selector\n"
             "   outside the map. */\n")
    h.append("ORVO_API uint32_t %s_get_addr(uint16_t sel);\n" % fn_prefix)
    h.append(extra_decl)
    h.append("\n#endif /* %s */\n" % guard)
    write(os.path.join(OUT_DIR, stem + ".h"), "".join(h))

    c = [BANNER, "#include \"%s.h\"\n\n#include <algorithm>\n\n" % stem]
    c.append("namespace {\n\n")
    c.append("// Offsets indexed by selector; strictly ascending.\n")
    c.append("constexpr uint32_t kOffset[%sREG_NUM] = {\n" % rs_prefix)
    for i in range(0, n, 8):
        c.append("    " + " ".join("0x%06X," % o for _, _, o, _ in regs[i:i + 8]) + "\n")
    c.append("};\n\n")
    c.append("constexpr bool offsets_ascending() {\n"
             "    for (unsigned i = 1; i < %sREG_NUM; ++i)\n"
             "        if (kOffset[i - 1] >= kOffset[i]) return false;\n"
             "    return true;\n}\n" % rs_prefix)
    c.append("static_assert(offsets_ascending(), \"register offsets must ascend with the selector\");\n\n")
    c.append("}  // namespace\n\n")
    c.append("const char* const %s_name[%sREG_NUM] = {\n" % (fn_prefix, rs_prefix))
    for i, (_, t, _, _) in enumerate(regs):
        c.append("    \"%s\",  // %d\n" % (t, i))
    c.append("};\n\n")
    c.append("const uint32_t %s_reset_value[%sREG_NUM] = {\n" % (fn_prefix, rs_prefix))
    for i in range(0, n, 8):
        c.append("    " + " ".join("0x%08X," % r for _, _, _, r in regs[i:i + 8]) + "  // %d\n" % i)
    c.append("};\n\n")
    c.append("uint16_t %s_get_sel(uint32_t addr) {\n" % fn_prefix)
    c.append("    const uint32_t* end = kOffset + %sREG_NUM;\n" % rs_prefix)
    c.append("    const uint32_t* it = std::lower_bound(kOffset, end, addr);\n")
    c.append("    if (it == end || *it != addr) return %sERROR;\n" % rs_prefix)
    c.append("    return static_cast<uint16_t>(it - kOffset);\n}\n\n")
    c.append("uint32_t %s_get_addr(uint16_t sel) {\n" % fn_prefix)
    c.append("    if (sel >= %sREG_NUM) return 0xFFFFFFFFu;\n" % rs_prefix)
    c.append("    return kOffset[sel];\n}\n")
    c.append(extra_def)
    write(os.path.join(OUT_DIR, stem + ".cpp"), "".join(c))


def ranges_code(fn, ranges, doc):
    out = ["\n// %s\n" % doc, "bool %s(uint16_t sel) {\n" % fn]
    for a, b in ranges:
        if a == b:
            out.append("    if (sel == %d) return false;\n" % a)
        else:
            out.append("    if (sel >= %d && sel <= %d) return false;\n" % (a, b))
    out.append("    return true;\n}\n")
    return "".join(out)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)

    a = build_a1g2g()
    a1g, light = a1g2g_filters(a)
    assert a1g == [[15, 16], [221, 221], [284, 296], [336, 336], [419, 431], [471, 471], [728, 862]], a1g
    assert light == [[221, 221], [223, 223], [337, 344], [358, 358], [472, 479], [492, 862]], light
    emit("mcds_regs_a1g2g_mcds", "MCDS_REGS_A1G2G_MCDS_H",
         "Register map of the full MCDS trace unit of the first and second generation:\n"
         " * 863 registers in the window at the device's MCDS base address.",
         "mcds_reg_mod_sel_et", "_mcds_reg_mod_addr_et", "RS_MCDS_", "ROA_MCDS_",
         [(n, "MCDS_" + n, o, r) for n, o, r in a.regs], "mcds_reg_mod",
         extra_decl="/* false for the registers that the first-generation MCDS lacks; true otherwise\n"
                    "   (selectors beyond the map included). */\n"
                    "ORVO_API bool mcds_reg_existing_a1g(uint16_t sel);\n"
                    "/* false for the registers that the MCDSlight lacks; true otherwise. */\n"
                    "ORVO_API bool mcds_reg_existing_mcdslight(uint16_t sel);\n",
         extra_def=ranges_code("mcds_reg_existing_a1g", a1g, "First-generation MCDS: registers it lacks.") +
         ranges_code("mcds_reg_existing_mcdslight", light, "MCDSlight: registers it lacks."))

    mm = build_mm()
    emit("mcds_regs_a1g2g_mm", "MCDS_REGS_A1G2G_MM_H",
         "Register map of the miniMCDS of first- and second-generation devices:\n"
         " * 124 registers in the window at the device's miniMCDS base address.",
         "_mm_reg_mod_sel_et", "_mm_reg_mod_addr_et", "RS_MINIMCDS_", "ROA_MINIMCDS_",
         [(n, "MINIMCDS_" + n, o, r) for n, o, r in mm.regs], "mm_reg_mod")

    x = build_a3g()
    emit("mcds_regs_a3g", "MCDS_REGS_A3G_H",
         "Register map of the trace module of third-generation and RC1 devices: 1425 registers\n"
         " * of instance M0 (MCDS4P_), instance M1 (MCDS2P_, M0 offset + 0x40000) and the trace\n"
         " * interface (TRIF_) in the window at the device's MCDS base address.",
         "mcdsxp_reg_mod_sel_et", "mcdsxp_reg_mod_addr_et", "RS_TM_", "ROA_TM_",
         [(e + n, p + n, o, r) for e, p, n, o, r in x], "mcdsxp_reg_mod")
    return 0


if __name__ == "__main__":
    sys.exit(main())
