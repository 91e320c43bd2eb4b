#!/usr/bin/env python3
"""The example host decode_file on the recordings make_recording writes (a TC39x trace-memory
image cut inside a KiB, and TC4Dx trace blocks): it decodes each, and its listing gives back,
line after line, every instruction of the walk the trace stands for, each with a function
name. It saves a ".mcds" file when asked, and names what it cannot read.

  check_example.py --make-recording EXE --decode-file EXE --work DIR

The packaging tests call check() with a decode_file built against the install tree.
"""

import argparse
import os
import re
import subprocess
import sys


class Failure(Exception):
    pass


def run(cmd, env=None, expect_rc=0):
    r = subprocess.run(cmd, env=env, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != expect_rc:
        raise Failure("%s answered %d, not %d:\n%s%s" % (" ".join(cmd), r.returncode, expect_rc, r.stdout[-2000:],
                                                        r.stderr))
    return r


def listing_addresses(out):
    """The addr column of every listing line, in order."""
    lines = out.splitlines()
    if len(lines) < 3 or not re.match(r"\d+ messages from \d+ trace bytes$", lines[0]):
        raise Failure("no listing:\n" + out[:2000])
    header = lines[1]
    a, s = header.index("addr"), header.index("symbol")
    rows = []
    for line in lines[2:]:
        addr = line[a:s].strip()
        if addr:
            rows.append((addr, line[s:].split()[0] if len(line) > s and line[s:].strip() else ""))
    return int(lines[0].split()[0]), rows


def check(make_recording, decode_file, work, env=None):
    for layout in ("", "--blocks"):
        d = os.path.join(work, "recording_blocks" if layout else "recording")
        run([make_recording] + ([layout] if layout else []) + [d])
        base = os.path.join(d, "recording")
        saved = base + "_saved"
        r = run([decode_file, "-s", saved, base + ".mcdsc", base + ".trace", base + ".elf"], env=env)
        num, rows = listing_addresses(r.stdout)
        with open(base + ".walk") as f:
            walk = f.read().split()
        got = [addr for addr, _ in rows]
        if got != walk:
            first = next((i for i, (g, w) in enumerate(zip(got, walk)) if g != w), min(len(got), len(walk)))
            raise Failure("%s: the listing's %d instruction lines differ from the walk's %d at line %d"
                          % (base, len(got), len(walk), first))
        unnamed = [addr for addr, sym in rows if not re.match(r"(main|fa|fb|fc|isr)\+0x[0-9A-F]+$", sym)]
        if unnamed:
            raise Failure("%s: listing lines without function and offset: %s" % (base, unnamed[:5]))
        with open(saved + ".mcds", "rb") as f:
            if not f.read(200).startswith(b"McdsDevice="):
                raise Failure("%s.mcds is no trace record file" % saved)
        print("%s: %d messages, %d instructions, as walked" % (base, num, len(walk)))
    # What it cannot read it names, with the library's text.
    base = os.path.join(work, "recording", "recording")
    r = run([decode_file, base + ".missing.mcdsc", base + ".trace"], env=env, expect_rc=1)
    if "Could not open .mcdsc file" not in r.stderr:
        raise Failure("a missing .mcdsc file gives: " + r.stderr)
    r = run([decode_file, base + ".mcdsc", base + ".trace", base + ".missing.elf"], env=env, expect_rc=1)
    if "Cannot find" not in r.stderr:
        raise Failure("a missing ELF file gives: " + r.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--make-recording", required=True)
    p.add_argument("--decode-file", required=True)
    p.add_argument("--work", required=True)
    a = p.parse_args()
    try:
        check(a.make_recording, a.decode_file, a.work)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
