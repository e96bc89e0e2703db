#!/usr/bin/env python3
"""The layering check on small trees in a temporary folder, under the real table of this
checkout: one planted include against the table each, which must fail with its file, line and
rule, and a clean tree, which must pass."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_layers.py")
CHECKOUT = os.path.normpath(os.path.join(HERE, "..", ".."))
DOC = os.path.join(CHECKOUT, "docs", "architecture.md")


class Tree:
    def __init__(self, root):
        self.root = root
        os.makedirs(os.path.join(root, "docs"))
        shutil.copy(DOC, os.path.join(root, "docs", "architecture.md"))

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        run = subprocess.run([sys.executable, CHECKER, "--root", self.root], capture_output=True, text=True)
        return run.returncode, run.stderr


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="layering")
        self.tree = Tree(self.dir)
        # A little game that keeps to the table: the run reads the model, the page drives the run.
        self.tree.write("platform/core/Log.h", "#pragma once\n#include <string>\n")
        self.tree.write("state/Modules.h", '#pragma once\n#include "platform/core/Log.h"\n')
        self.tree.write("state/Modules.cpp", '#include "state/Modules.h"\n#include "Modules.h"\n')
        self.tree.write("run/Hero.h", '#pragma once\n#include "state/Modules.h"\n')
        self.tree.write("flow/Page.cpp", '#include "run/Hero.h"\n#include "state/Modules.h"\n')
        self.tree.write("app/main.cpp", '#include "flow/Page.h"\n#include <vector>\n')
        self.tree.write("build/generated.cpp", '#include "app/main.h"\n')  # build output is not checked

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_a_tree_that_keeps_to_the_table_passes(self):
        code, errors = self.tree.check()
        self.assertEqual(code, 0, errors)
        self.assertEqual(errors, "")

    def test_each_planted_include_fails_with_its_place_and_rule(self):
        cases = [
            ("an upward include", "state/ModulesRunEnd.cpp", '#include <algorithm>\n#include "run/Hero.h"\n',
             'state/ModulesRunEnd.cpp:2: state/ may not include run/ ("run/Hero.h"); state/ may include platform/'),
            ("the engine layer reaching the game", "platform/engine/Engine.cpp", '\n\n#include "state/Modules.h"\n',
             'platform/engine/Engine.cpp:3: platform/ may not include state/ ("state/Modules.h"); '
             "platform/ may include no other folder"),
            ("a path relative to the file", "run/Camera.cpp", '#include "../flow/Page.h"\n',
             'run/Camera.cpp:1: run/ may not include flow/ ("../flow/Page.h")'),
            ("a folder with angle brackets", "monetization/Ads.cpp", "#  include <flow/Page.h>\n",
             'monetization/Ads.cpp:1: monetization/ may not include flow/ ("flow/Page.h")'),
            ("a new folder with no row", "gadgets/Thing.cpp", '#include "state/Modules.h"\n',
             "gadgets/Thing.cpp:1: gadgets/ has sources but no row in the layering table"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                self.tree.write(path, text)
                code, errors = self.tree.check()
                os.remove(os.path.join(self.dir, path))
                self.assertEqual(code, 1, errors)
                self.assertIn(expected, errors)
                self.assertEqual(len([l for l in errors.splitlines() if not l.startswith("check_layers:")]), 1,
                                 errors)

    def test_a_table_that_cannot_be_read_is_an_error_not_a_pass(self):
        self.tree.write("docs/architecture.md", "# Architecture\n\nNo table here.\n")
        code, errors = self.tree.check()
        self.assertEqual(code, 2)
        self.assertIn('no table whose header starts with "| Folder | May include |"', errors)
        self.tree.write("docs/architecture.md", "| Folder | May include | Why |\n|---|---|---|\n"
                        "| `state/` | `plattform/` | a misspelt folder |\n")
        code, errors = self.tree.check()
        self.assertEqual(code, 2)
        self.assertIn("state/ may include plattform/, which the table has no row for", errors)

    def test_this_checkout_passes(self):
        run = subprocess.run([sys.executable, CHECKER, "--root", CHECKOUT], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
