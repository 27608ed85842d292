"""The art runner: what --check reports, which paths it refuses, and the tables it reads from
the code. Run from the repository root: python3 -m unittest tests/art_test.py"""

import contextlib
import io
import os
import tempfile
import types
import unittest

from tools.art import __main__ as runner
from tools.art import svg


def family(pictures):
    return types.SimpleNamespace(pictures=lambda: dict(pictures))


class CheckTest(unittest.TestCase):
    def test_lists_every_missing_or_changed_picture(self):
        pictures = runner.collect([("a", family({"i/a.svg": "<svg/>\n", "ui/b.svg": "<b/>\n"})),
                                   ("c", family({"i/c.svg": "<c/>\n"}))])
        with tempfile.TemporaryDirectory() as assets:
            self.assertEqual(sorted(runner.write(pictures, assets)), sorted(pictures))
            self.assertEqual(runner.differences(pictures, assets), [])
            self.assertEqual(runner.write(pictures, assets), [])
            with open(os.path.join(assets, "i/a.svg"), "a") as f:
                f.write(" ")
            os.remove(os.path.join(assets, "i/c.svg"))
            self.assertEqual(runner.differences(pictures, assets),
                             [("i/a.svg", "differs"), ("i/c.svg", "missing")])

    def test_refuses_a_path_claimed_twice_or_outside_assets(self):
        cases = [
            ([("a", family({"i/x.svg": ""})), ("b", family({"i/x.svg": ""}))], "both a and b"),
            ([("a", family({"../x.svg": ""}))], "not a path"),
            ([("a", family({"/i/x.svg": ""}))], "not a path"),
            ([("a", family({"i/x.png": ""}))], "not a path"),
        ]
        for mods, message in cases:
            with self.subTest(mods=[m.pictures() for _, m in mods]):
                with self.assertRaisesRegex(runner.Fault, message):
                    runner.collect(mods)
        sheet = svg.Sheet("i")
        sheet.add("x", 10, 10, lambda p: None)
        sheet.add("x", 20, 20, lambda p: None)
        with self.assertRaisesRegex(ValueError, "i/x.svg is drawn twice"):
            sheet.render()

    def test_finds_the_families_and_checks_a_fresh_folder(self):
        names = [name for name, _ in runner.families()]
        self.assertIn("ui", names)
        self.assertIn("wheels", names)
        self.assertNotIn("svg", names)
        with tempfile.TemporaryDirectory() as assets, \
                contextlib.redirect_stdout(io.StringIO()), \
                contextlib.redirect_stderr(io.StringIO()) as said:
            self.assertEqual(runner.main(["--check"], assets), 1)
            self.assertIn("assets/i/gs48_b0.svg missing", said.getvalue())
            self.assertEqual(runner.main([], assets), 0)
            self.assertEqual(runner.main(["--check"], assets), 0)


class CodeTableTest(unittest.TestCase):
    HEADER = """
    struct Lock {
        // {9, 9} is not the table
        static constexpr int STEPS[2][3] = {
            {1, 0, -1},  // the first button
            {0, 1, 1},
        };
        int FLAT[] = {4, 5, 6};
    };
    """

    def test_reads_rows_and_flat_tables_and_names_a_missing_one(self):
        with tempfile.NamedTemporaryFile("w", suffix=".h", delete=False) as f:
            f.write(self.HEADER)
        try:
            self.assertEqual(svg.code_table(f.name, "STEPS"), [(1, 0, -1), (0, 1, 1)])
            self.assertEqual(svg.code_table(f.name, "FLAT"), [4, 5, 6])
            with self.assertRaisesRegex(ValueError, "no table MISSING"):
                svg.code_table(f.name, "MISSING")
        finally:
            os.remove(f.name)


class RingHubTest(unittest.TestCase):
    """The hubs of 28, 46 and 53 turn their rings counter-clockwise on the screen: each of the
    four arrows runs from its tail along the rim to a head whose tip points on the same way."""

    def test_every_arrow_runs_counter_clockwise(self):
        import math
        import re
        from tools.art import rings

        picture = types.SimpleNamespace(radial=lambda *a, **k: "#000000")
        cx = cy = 80
        parts = rings.hub(picture, 1, cx, cy, 78)

        def angle(x, y):
            return math.degrees(math.atan2(float(y) - cy, float(x) - cx))

        def turn(a, b):
            # The signed turn from a to b in (-180, 180]; on the screen (y down) negative is
            # counter-clockwise.
            return (b - a + 180) % 360 - 180

        drawn = "".join(parts)
        arcs = [re.findall(r"-?[\d.]+", m) for m in re.findall(r'd="(M[^"]*A[^"]*)" fill="none"', drawn)]
        heads = [re.findall(r"-?[\d.]+", m)
                 for m in re.findall(r'd="(M[^"A]*Z)" fill="%s" stroke="%s"' % (svg.CREAM, svg.CREAM), drawn)]
        self.assertEqual(len(heads), 4)
        self.assertEqual(len(arcs), 4)
        for arc in arcs:
            tail, end = angle(arc[0], arc[1]), angle(arc[-2], arc[-1])
            self.assertLess(turn(tail, end), 0, "an arc runs clockwise")
            # The head nearest the arc's end: its tip is the point furthest along the turn.
            tips = [angle(h[4], h[5]) for h in heads]
            nearest = min(tips, key=lambda t: abs(turn(end, t)))
            self.assertLess(turn(end, nearest), 0, "a head points clockwise")


if __name__ == "__main__":
    unittest.main()
