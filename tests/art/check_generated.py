#!/usr/bin/env python3
"""The picture files in the repository are exactly what art/make_art.py makes
from the sources in art/: run the tool into a temporary folder and compare
every output byte for byte.

    check_generated.py REPO
"""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

REPO = None


class GeneratedFilesMatchSources(unittest.TestCase):
    def test_every_output_is_what_the_tool_makes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(REPO, "art", "make_art.py"), "--out", out],
                           check=True)
            made = sorted(os.path.relpath(os.path.join(folder, name), out)
                          for folder, _, names in os.walk(out) for name in names)
            self.assertIn(os.path.join("src", "pictures", "start_picture.inc"), made)
            self.assertIn(os.path.join("src", "window", "resources", "panyura.ico"), made)
            for icon in ["icon-192.png", "icon-512.png", "icon-maskable.png"]:
                self.assertIn(os.path.join("src", "web", icon), made)
            self.assertEqual(len([m for m in made if m.startswith("cg" + os.sep)]), 21)
            for relative in made:
                with self.subTest(file=relative):
                    kept = os.path.join(REPO, relative)
                    self.assertTrue(os.path.exists(kept), f"{relative} is made by the tool but missing "
                                    "from the repository: run python3 art/make_art.py")
                    self.assertTrue(filecmp.cmp(kept, os.path.join(out, relative), shallow=False),
                                    f"{relative} differs from what art/make_art.py makes from art/: "
                                    "edit the source in art/ and run python3 art/make_art.py")

    def test_cg_holds_nothing_the_tool_does_not_make(self):
        expected = {f"{n}.bmp" for n in list(map(str, range(1, 15))) +
                    ["naku", "naku2", "naku3", "sabi", "komaru", "warau", "warau2"]}
        self.assertEqual(set(os.listdir(os.path.join(REPO, "cg"))), expected)


if __name__ == "__main__":
    REPO = os.path.abspath(sys.argv.pop(1))
    unittest.main()
