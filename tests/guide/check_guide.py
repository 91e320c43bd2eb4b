#!/usr/bin/env python3
"""Checks of the user guide (docs/guide.md) against the code.

  snippets  every fenced C block of the guide, in the guide's order, is one translation unit
            (later blocks use what earlier ones define); it compiles against the library
            headers as C11 and as C++17 without warnings. A compiler message points at the
            guide's line.
  program   writes that translation unit to --out, for the build to link it with the
            libraries and a test that runs its recipes (a message of the compiler or of a
            sanitizer points at the guide's line)
  texts     every quoted text in the "text" column of the guide's tables is an error text of
            the libraries: it stands in a string literal of the sources (adjacent literals
            joined, escapes read), so a guide never shows a text the libraries do not give.
"""

import argparse
import os
import re
import subprocess
import sys


class Failure(Exception):
    pass


def c_blocks(guide_lines):
    """The fenced ```c blocks: (line number of the first code line, code lines)."""
    blocks, cur, start = [], None, 0
    for n, line in enumerate(guide_lines, 1):
        stripped = line.strip()
        if cur is None:
            if stripped == "```c":
                cur, start = [], n + 1
        elif stripped == "```":
            blocks.append((start, cur))
            cur = None
        else:
            cur.append(line)
    if cur is not None:
        raise Failure("a ```c block starting at line %d is not closed" % (start - 1))
    return blocks


def unit_of_blocks(a, guide_lines):
    """The C blocks as one translation unit: (number of blocks, lines)."""
    blocks = c_blocks(guide_lines)
    if not blocks:
        raise Failure("no ```c block in %s" % a.guide)
    guide = os.path.abspath(a.guide)
    unit = []
    for start, lines in blocks:
        # Indented blocks (inside a list) lose the list's indentation.
        indent = min((len(l) - len(l.lstrip()) for l in lines if l.strip()), default=0)
        unit.append('#line %d "%s"\n' % (start, guide))
        unit.extend(l[indent:] + "\n" for l in lines)
    return len(blocks), unit


def write_if_changed(path, lines):
    """Writes the file only when its text changes, so that the build recompiles only then."""
    text = "".join(lines)
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def program(a, guide_lines):
    if not a.out:
        raise Failure("program needs --out")
    num, unit = unit_of_blocks(a, guide_lines)
    write_if_changed(a.out, unit)
    print("%d C blocks of %s written to %s" % (num, a.guide, a.out))


def snippets(a, guide_lines):
    num, unit = unit_of_blocks(a, guide_lines)
    os.makedirs(a.work, exist_ok=True)
    src = os.path.join(a.work, "guide_snippets.c")
    with open(src, "w") as f:
        f.writelines(unit)
    includes = ["-I" + d for d in a.include]
    problems = []
    for compiler, lang, std in ((a.cc, "c", "-std=c11"), (a.cxx, "c++", "-std=c++17")):
        cmd = [compiler, "-x", lang, std, "-Wall", "-Wextra", "-Werror", "-fsyntax-only"] + includes + [src]
        r = subprocess.run(cmd, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if r.returncode != 0:
            problems.append("the guide's C blocks as %s:\n%s" % (lang, r.stdout))
    print("%d C blocks of %s compiled as C and C++" % (num, a.guide))
    if problems:
        raise Failure("\n".join(problems))


def table_texts(guide_lines):
    """(line number, text) of every quoted text in a "text" column of a table."""
    out, column = [], None
    for n, line in enumerate(guide_lines, 1):
        if not line.startswith("|"):
            column = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if column is None:
            column = cells.index("text") if "text" in cells else -1
            continue
        if column < 0 or column >= len(cells) or set(cells[column]) <= set("-: "):
            continue
        out.extend((n, t) for t in re.findall(r'"([^"]+)"', cells[column]))
    return out


LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def source_literals(dirs):
    """Every string literal of the C and C++ sources, adjacent literals joined."""
    out = []
    for d in dirs:
        for root, _, files in os.walk(d):
            for name in files:
                if not name.endswith((".c", ".cpp", ".h")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                joined, end = None, -1
                for m in LITERAL.finditer(text):
                    body = re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), e.group(0)), m.group(1))
                    if joined is not None and text[end:m.start()].strip() == "":
                        joined += body
                    else:
                        if joined is not None:
                            out.append(joined)
                        joined = body
                    end = m.end()
                if joined is not None:
                    out.append(joined)
    return out


def texts(a, guide_lines):
    quoted = table_texts(guide_lines)
    if not quoted:
        raise Failure("no quoted text in a \"text\" column of %s" % a.guide)
    literals = source_literals(a.sources)
    missing = ["%s:%d: \"%s\"" % (a.guide, n, t) for n, t in quoted if not any(t in lit for lit in literals)]
    print("%d texts of the guide's tables looked up in %d string literals" % (len(quoted), len(literals)))
    if missing:
        raise Failure("texts the libraries do not give:\n" + "\n".join(missing))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("check", choices=("snippets", "texts", "program"))
    p.add_argument("--guide", required=True)
    p.add_argument("--cc", default="cc")
    p.add_argument("--cxx", default="c++")
    p.add_argument("--include", action="append", default=[], help="include folder of the headers")
    p.add_argument("--sources", action="append", default=[], help="source folder that holds the texts")
    p.add_argument("--work", default=".")
    p.add_argument("--out", default="", help="file the program check writes")
    a = p.parse_args()
    with open(a.guide, encoding="utf-8") as f:
        guide_lines = f.read().splitlines()
    try:
        {"snippets": snippets, "texts": texts, "program": program}[a.check](a, guide_lines)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
