#!/usr/bin/env python3
"""The layer check on small trees written here: each breach it must find, the includes it must
let through, and the checkout itself with a breach planted in a copy."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CHECKOUT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


# (case, files of the tree, the text every breach line holds; None: no breach).
CASES = [
    ("a message decoder includes the high-level decoder",
     {"src/mcds/mcds_decoder.h": '#include "mcds_hl_decoder.h"\n',
      "src/mcds/mcds_hl_decoder.h": ""},
     'src/mcds/mcds_decoder.h:1: layer 4 "message decoders" includes src/mcds/mcds_hl_decoder.h'),
    ("the high-level decoder includes a message decoder",
     {"src/mcds/mcds_hl_decoder.h": '#include "mcds_decoder.h"\n',
      "src/mcds/mcds_decoder.h": ""},
     None),
    ("files of one layer include each other",
     {"src/mcds/mcds_config_regs.h": '#include "mcds_config_regs_a1g.h"\n',
      "src/mcds/mcds_config_regs_a1g.h": '#include "mcds_config_regs.h"\n'},
     None),
    ("the longest prefix decides: a pass includes the packaged decoder",
     {"src/mcds/mcds_hl_pass_x.cpp": '#include "mcds_hl_decoder.h"\n'
                                     '#include "mcds_hl_decoder_packaged.h"\n',
      "src/mcds/mcds_hl_decoder.h": "", "src/mcds/mcds_hl_decoder_packaged.h": ""},
     'src/mcds/mcds_hl_pass_x.cpp:2: layer 11 "analysis passes" includes '
     'src/mcds/mcds_hl_decoder_packaged.h of the higher layer 12 "packaged decoder"'),
    ("a path beside the includer is resolved before the include path",
     {"src/mcds/mcds_control.h": '#include "../mcds_control.h"\n', "src/mcds_control.h": ""},
     None),
    ("the row texts include the library interface",
     {"src/mcds/mcds_mgms_basic.cpp": '#include "orvo_lib_decoder_internal.h"\n',
      "src/orvo_lib_impl/orvo_lib_decoder_internal.h": ""},
     'layer 13 "row texts" includes src/orvo_lib_impl/orvo_lib_decoder_internal.h'),
    ("a private header of elf/src reached from src/",
     {"src/mcds/mcds_hl_decoder.h": '#include "../../elf/src/decoder_gen_enum.h"\n',
      "elf/src/decoder_gen_enum.h": ""},
     "includes elf/src/decoder_gen_enum.h, private to elf/src/"),
    ("a public header of elf/include includes a private one",
     {"elf/include/decoder.h": '#include "../src/instructionblock_static.h"\n',
      "elf/src/instructionblock_static.h": ""},
     "elf/include/decoder.h:1: includes elf/src/instructionblock_static.h, private to elf/src/"),
    ("elf/src includes its own headers and the public ones",
     {"elf/src/instructionblock.cpp": '#include "instructionblock_static.h"\n'
                                      '#include "decoder.h"\n',
      "elf/src/instructionblock_static.h": "", "elf/include/decoder.h": ""},
     None),
    ("a quoted include found nowhere",
     {"src/mcds/mcds_decoder.cpp": '#include "mcds_decoder_gone.h"\n'},
     '"mcds_decoder_gone.h" is neither a file on the include path nor a generated header'),
    ("generated headers take their layer from the table",
     {"src/mcds/mcds_hl_decoder_packaged_file.cpp": '#include "orvo_version.h"\n',
      "src/mcds/mcds_control_texts.cpp": '#include "mcds_configuration_schema_rules.h"\n'},
     'layer 1 "host records and vocabulary" includes (generated)/mcds_configuration_schema_rules.h'),
    ("a source file that no prefix places",
     {"src/mcds/mcds_new_area.cpp": ""},
     "src/mcds/mcds_new_area.cpp: no layer"),
    ("angle includes: system headers pass, project headers are checked",
     {"src/mcds/mcds_decoder.cpp": "#include <cstdint>\n#include <valijson/validator.hpp>\n"
                                   "#include <mcds_mgms_olda.h>\n",
      "src/mcds/mcds_mgms_olda.h": ""},
     'src/mcds/mcds_decoder.cpp:3: layer 4 "message decoders" includes src/mcds/mcds_mgms_olda.h'),
    ("an indented include inside a preprocessor block",
     {"src/mcds/mcds_regs_a3g.h": '#if 1\n  #  include "mcds_device_model.h"\n#endif\n',
      "src/mcds/mcds_device_model.h": ""},
     "src/mcds/mcds_regs_a3g.h:2: layer 1"),
]


class LayerCheck(unittest.TestCase):
    def test_small_trees(self):
        for case, files, breach in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                found = check_layers.check(root, check_layers.DEFAULT_INCLUDE_DIRS)
                if breach is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(breach, found[0])

    def test_every_prefix_has_one_layer(self):
        seen = {}
        for index, (_, _, prefixes) in enumerate(check_layers.LAYERS):
            for prefix in prefixes:
                self.assertNotIn(prefix, seen, f"{prefix} in two layers")
                seen[prefix] = index

    def test_checkout_passes_and_fails_on_a_planted_breach(self):
        with tempfile.TemporaryDirectory() as root:
            for top in ("src", "elf"):
                shutil.copytree(os.path.join(CHECKOUT, top), os.path.join(root, top))
            self.assertEqual(check_layers.check(root, check_layers.DEFAULT_INCLUDE_DIRS), [])
            victim = os.path.join(root, "src", "mcds", "mcds_decoder.h")
            with open(victim, "a", encoding="utf-8") as f:
                f.write('#include "mcds_device_model.h"\n')
            found = check_layers.check(root, check_layers.DEFAULT_INCLUDE_DIRS)
            self.assertEqual(len(found), 1, found)
            self.assertIn('src/mcds/mcds_decoder.h', found[0])
            self.assertIn('of the higher layer 8 "device model"', found[0])

    def test_page_shows_the_table(self):
        with tempfile.TemporaryDirectory() as root:
            page = os.path.join(root, "architecture.md")
            table = check_layers.markdown()
            good = f"# Page\n\n{check_layers.DOC_BEGIN}\n{table}{check_layers.DOC_END}\n"
            for case, text, ok in [
                ("the printed table", good, True),
                ("a row changed", good.replace("| code image |", "| code |"), False),
                ("no markers", table, False),
            ]:
                with self.subTest(case):
                    with open(page, "w", encoding="utf-8") as f:
                        f.write(text)
                    self.assertEqual(check_layers.check_doc(page) == [], ok)


if __name__ == "__main__":
    unittest.main()
