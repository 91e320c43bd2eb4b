#!/usr/bin/env python3
"""Turns a text file into a C++ header that holds it as a character array.

usage: gen_text_header.py INPUT OUTPUT SYMBOL

The header defines `SYMBOL` (the bytes of INPUT followed by a terminating 0) and
`SYMBOL_len` (the number of bytes without the terminator). Bytes are written as numbers,
so any content (quotes, backslashes, raw-string delimiters) is carried unchanged.
"""
import os
import sys


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    src, out, symbol = sys.argv[1:]
    with open(src, "rb") as f:
        data = f.read()
    if b"\0" in data:
        print(f"{src}: a text file holds no NUL byte", file=sys.stderr)
        return 1
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join(str(b) for b in data[i:i + 16]) + ",")
    text = (
        f"// Generated from {os.path.basename(src)} by tools/gen_text_header.py; do not edit.\n"
        "#pragma once\n\n"
        f"inline constexpr char {symbol}[] = {{\n" + "\n".join(lines) + "\n    0};\n"
        f"inline constexpr unsigned long {symbol}_len = {len(data)};\n"
    )
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
