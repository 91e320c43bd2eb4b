#!/usr/bin/env python3
"""Keeps the includes of src/ and elf/ to the layer order of the libraries.

Every source file belongs to the layer of the longest path prefix in LAYERS that starts its
path (relative to the checkout). A file may include files of its own layer and of the layers
below it, never a file of a layer above. The headers of a private folder (PRIVATE) may be
included only from files in that folder. A source file that no prefix places, and a quoted
include that is neither found (beside the including file, then along the include path) nor a
header the build generates, are breaches as well, so that a new file joins the table.

LAYERS is the one table of the layers: docs/architecture.md shows it as printed by
--markdown, and --check-doc fails when the page shows another table.

  check_layers.py [--root DIR] [--include-dir DIR]...   exit 1 with every breach listed
  check_layers.py --markdown                           print the table
  check_layers.py [--root DIR] --check-doc FILE        exit 1 when FILE shows another table
"""

import argparse
import os
import re
import sys

# Lowest first: (name, what the layer holds, path prefixes). A prefix ending in "/" takes a
# folder, any other the files whose path starts with it. Headers the build writes into its
# own tree are named "(generated)/<name>".
LAYERS = [
    ("host records and vocabulary",
     "records of the two library headers, device descriptors and codes, observation points "
     "and their texts, MCDS register maps, chip register names, device address ranges, "
     "library versions, the bounded text writer of every text",
     ["src/orvo_lib.h", "src/orvo_lib_configurator.h", "src/orvo_lib_decoder.h",
      "src/mcds_control.h", "src/mcds_kvx_devices_tools.h", "src/mcds/mcds_control",
      "src/mcds/mcds_regs_", "src/mcds/mcds_device_addr_range_des", "src/mcds/mcds_text_writer",
      "src/generated/", "(generated)/orvo_version.h"]),
    ("configuration model",
     "`CMcdsConfigRegs` and the back-end of each generation (`Mcr`): register image, "
     "sequences, records, record buffer, observation blocks, trace settings, trigger bus",
     ["src/mcds/mcds_config_"]),
    ("configuration files",
     "the opener and the line reader of every file the libraries read but ELF files, the save "
     "of every file they write, \".mcdsc\" files and the \".mcds\" head, JSON configurations "
     "with the checker of their schema",
     ["src/mcds_tools/mcds_file_io_basic", "src/mcds_tools/mcds_file_io_lines",
      "src/mcds_tools/mcds_file_io_mcr", "src/mcds_tools/mcds_file_save",
      "src/mcds_tools/mcds_json_", "src/mcds_tools/mcds_error.h",
      "(generated)/mcds_configuration_schema_rules.h"]),
    ("message decoders",
     "TDR stream syntax, message decoders of every generation, decompression, the fast "
     "message finder",
     ["src/mcds/mcds_decoder"]),
    ("trace input",
     "raw trace file reader, trace blocks, circular trace put in order (the message finder "
     "walks the stream for it)",
     ["src/mcds/mcds_raw_file_reader", "src/mcds_tools/mcds_mtsc"]),
    ("trigger-bus comments",
     "`CMcdsOtgbDecoder` and its forms: trigger-bus data turned into comments",
     ["src/mcds/mcds_otgb_decoder"]),
    ("code image",
     "ELF32 loader, target integers, TriCore instruction tables, instruction decoder, "
     "disassembler (`elf/include` public, `elf/src` private)",
     ["elf/"]),
    ("device model",
     "device memory cache over the host's callbacks, code and symbol sources, the snapshot "
     "of a decoding (the sources it used and `CMcdsInTrace`: the code, symbols and answers "
     "it used, which the rows, the error counter and the \".mcds\" writer read), "
     "`CMcdsDeviceModel` (`Mdm`)",
     ["src/mcds/mcds_device_", "src/mcds_tools/mcds_elf_file_loader"]),
    ("trace record file sections",
     "the sections behind the \".mcds\" head (symbols, code, trace), file names of a "
     "recording tool",
     ["src/mcds_tools/mcds_file_io_trace", "src/mcds_tools/mcds_file_handler"]),
    ("high-level decoder",
     "`CMcdsHlDecoder` of each generation: set-up, decoding, order of the passes; its text "
     "records and instruction listing",
     ["src/mcds/mcds_hl_decoder", "src/mcds/mcds_hl_msg_"]),
    ("analysis passes",
     "one file per pass (times, program flow, lookups, interrupts and context saves, "
     "stack levels, smart display, trace marker), message records",
     ["src/mcds/mcds_hl_pass_", "src/mcds/mcds_hl_msg_records"]),
    ("packaged decoder",
     "`CMcdsHlDecoderPackaged` (`Mhd`): checks, set-up, circular buffers, decoding modes, "
     "record files, TAB export",
     ["src/mcds/mcds_hl_decoder_packaged"]),
    ("row texts",
     "texts of a listing row: basic columns, OLDA comments, symbols and comments "
     "(`MgmsOlda`, `MgmsMsgStr`)",
     ["src/mcds/mcds_mgms_"]),
    ("library interface",
     "the exported `pelra_` and `quenta_` functions and the process-wide objects they "
     "define",
     ["src/orvo_lib_impl/"]),
]

# Folders whose headers only files in the same folder may include.
PRIVATE = ["elf/src/"]

# Folders whose files are checked, and the kinds of file.
SCANNED = ["src/", "elf/"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")

# The build's include path (ORVO_INCLUDE_DIRS in CMakeLists.txt; CTest hands the build's
# own list in). Folders outside src/ and elf/ (the build's generated headers) are left out.
DEFAULT_INCLUDE_DIRS = ["src", "src/mcds", "src/mcds_tools", "src/generated",
                        "src/orvo_lib_impl", "elf/include"]

GENERATED_PREFIX = "(generated)/"

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

DOC_BEGIN = "<!-- layer table: printed by tests/layers/check_layers.py --markdown -->"
DOC_END = "<!-- end of layer table -->"


def layer_of(path):
    """Index of the layer of a path relative to the checkout, or None."""
    best, best_len = None, -1
    for index, (_, _, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and len(prefix) > best_len:
                best, best_len = index, len(prefix)
    return best


def generated_headers():
    return {p[len(GENERATED_PREFIX):] for _, _, prefixes in LAYERS for p in prefixes
            if p.startswith(GENERATED_PREFIX)}


def source_files(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, includer, name, quoted, include_dirs):
    """Path of an included file relative to the checkout; a "(generated)/" name for a header
    the build writes; None for a file outside the checkout (system and third-party)."""
    folders = ([os.path.dirname(includer)] if quoted else []) + include_dirs
    for folder in folders:
        candidate = os.path.normpath(os.path.join(root, folder, name))
        if os.path.isfile(candidate):
            rel = os.path.relpath(candidate, root).replace(os.sep, "/")
            return None if rel.startswith("../") else rel
    if quoted and name in generated_headers():
        return GENERATED_PREFIX + name
    if quoted:
        raise LookupError(name)
    return None


def private_folder(path):
    for folder in PRIVATE:
        if path.startswith(folder):
            return folder
    return None


def describe(index):
    return f'{index + 1} "{LAYERS[index][0]}"'


def check(root, include_dirs):
    """Every breach as a line of text; empty when the includes keep to the order."""
    breaches = []
    for path in source_files(root):
        own = layer_of(path)
        if own is None:
            breaches.append(f"{path}: no layer (give it a prefix in LAYERS of "
                            f"{os.path.basename(__file__)})")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE_RE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            where = f"{path}:{number}"
            try:
                target = resolve(root, path, name, quoted, include_dirs)
            except LookupError:
                breaches.append(f'{where}: "{name}" is neither a file on the include path '
                                f"nor a generated header")
                continue
            if target is None:
                continue
            folder = private_folder(target)
            if folder is not None and not path.startswith(folder):
                breaches.append(f"{where}: includes {target}, private to {folder}")
            theirs = layer_of(target)
            if theirs is None:
                breaches.append(f"{where}: includes {target}, which has no layer")
            elif theirs > own:
                breaches.append(f"{where}: layer {describe(own)} includes {target} of the "
                                f"higher layer {describe(theirs)}")
    return breaches


def markdown():
    rows = ["| # | layer | files (path prefixes) | what |", "| --- | --- | --- | --- |"]
    for index, (name, what, prefixes) in enumerate(LAYERS):
        files = ", ".join(f"`{p}`" for p in prefixes)
        rows.append(f"| {index + 1} | {name} | {files} | {what} |")
    return "\n".join(rows) + "\n"


def check_doc(doc):
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    begin, end = text.find(DOC_BEGIN), text.find(DOC_END)
    if begin < 0 or end < begin:
        return [f"{doc}: no layer table between '{DOC_BEGIN}' and '{DOC_END}'"]
    shown = text[begin + len(DOC_BEGIN):end].strip("\n") + "\n"
    if shown != markdown():
        return [f"{doc}: the layer table differs from LAYERS; put in the output of "
                f"'{os.path.basename(__file__)} --markdown'"]
    return []


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--include-dir", action="append", default=None,
                        help="a folder of the include path (absolute or relative to the root)")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--check-doc")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)

    if args.markdown:
        sys.stdout.write(markdown())
        return 0
    if args.check_doc:
        problems = check_doc(os.path.join(root, args.check_doc))
    else:
        dirs = DEFAULT_INCLUDE_DIRS if args.include_dir is None else args.include_dir
        include_dirs = []
        for d in dirs:
            rel = os.path.relpath(os.path.join(root, d), root).replace(os.sep, "/")
            if any((rel + "/").startswith(top) for top in SCANNED):
                include_dirs.append(rel)
        problems = check(root, include_dirs)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
