#!/usr/bin/env python3
"""The dependency check on small source trees, one fault each: python3 dependencies_test.py"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "dependencies.py"

TABLE = """common   ^common/
core     ^order/OrderDraft\\.
widgets  ^widgets/
app      ^app/
windows  .
"""

# A tree without a fault: each tier including only those below it.
CLEAN = {
    "common/Numbers.h": "#include <QString>\n",
    "order/OrderDraft.h": '#include "common/Numbers.h"\n',
    "widgets/Combo.h": '#include "order/OrderDraft.h"\n#include <QComboBox>\n',
    "order/OrderForm.cpp": '#include "order/OrderForm.h"\n#include "widgets/Combo.h"\n',
    "order/OrderForm.h": "#include <QWidget>\n",
    "history/HistoryWindow.cpp": '#include "order/OrderForm.h"\n',
    "app/MainMenu.cpp": '#include "history/HistoryWindow.h"\n#include "order/OrderForm.h"\n',
    "history/HistoryWindow.h": "",
}


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        src = Path(root) / "src"
        for path, text in {**files, "tiers.txt": table}.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text, encoding="utf-8")
        qt = Path(root) / "qt" / "QtWidgets"
        qt.mkdir(parents=True)
        for header in ("QWidget", "QComboBox", "QDialog"):
            (qt / header).write_text("")
        result = subprocess.run([sys.executable, str(SCRIPT), "--check", "--src", str(src),
                                 f"--qt-include-dirs={qt}"], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class DependencyCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, output = run(CLEAN)
        self.assertEqual((code, output), (0, ""))

    def test_each_fault_fails_the_check(self):
        cases = [
            ("a model including a window's header, header only",
             {"order/OrderDraft.h": '#include "order/OrderForm.h"\n'},
             "upward include: order/OrderDraft.h (core) includes order/OrderForm.h (windows)"),
            ("a window including the app",
             {"history/HistoryWindow.h": '#include "app/MainMenu.h"\n', "app/MainMenu.h": ""},
             "upward include: history/HistoryWindow.h (windows) includes app/MainMenu.h (app)"),
            ("a widget header in common",
             {"common/Numbers.cpp": "#include <QDialog>\n"},
             "widget header below the widgets tier: common/Numbers.cpp (common) includes <QDialog>"),
            ("two windows' folders including each other",
             {"order/OrderForm.cpp": '#include "history/HistoryWindow.h"\n'},
             "circle of modules: history -> order"),
            ("two files of one folder including each other",
             {"order/Settling.cpp": '#include "order/OrderForm.h"\n',
              "order/OrderForm.cpp": '#include "order/Settling.h"\n', "order/Settling.h": ""},
             "circle of files: order/OrderForm -> order/Settling"),
        ]
        for name, change, fault in cases:
            with self.subTest(name):
                code, output = run({**CLEAN, **change})
                self.assertEqual(code, 1, output)
                self.assertIn(fault, output)

    def test_an_allowed_circle_is_reported_without_failing(self):
        circle = {"order/Settling.cpp": '#include "order/OrderForm.h"\n',
                  "order/OrderForm.cpp": '#include "order/Settling.h"\n', "order/Settling.h": ""}
        allowed = TABLE + "allow-circle order/OrderForm order/Settling order/OrderClock\n"
        code, output = run({**CLEAN, **circle}, allowed)
        self.assertEqual(code, 0, output)
        self.assertIn("circle of files allowed by the tier table: order/OrderForm -> order/Settling", output)

    def test_a_file_no_rule_places_fails(self):
        table = TABLE.replace("windows  .\n", "windows  ^(order|history)/\n")
        code, output = run({**CLEAN, "backup/Backup.cpp": ""}, table)
        self.assertEqual(code, 1)
        self.assertIn("no tier for backup/Backup.cpp", output)


if __name__ == "__main__":
    unittest.main()
