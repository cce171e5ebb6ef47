#!/usr/bin/env python3
"""Plants faults of the class "what the solver read is not what was drawn" in a copy of
the source tree, one at a time, builds the run tests of the copy and shows whether they
catch each fault (a test that fails). Not run by CI: it builds the tests once per fault.

    python3 scripts/plant_ledger_faults.py [--jobs N] [--keep] [--only WORD ...] [--source TREE]

A fault whose place in the code is no longer found is reported as such: the script then
needs its text brought up to date with the code. Exit status 0 when every fault planted
was caught."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each fault: a name, the file, and the texts it replaces with their replacements (each
# text found exactly once in the file).
FAULTS = [
    ("via blocks' cells dropped from the S file only", "run/solver_deck_parts.cpp", [(
     '  Line("   %10d %10d %10d %10d %10d %10d ", o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS, o.CellKE);\n',
     '  if (!o.HasTag(tags::kViaBlock))\n'
     '    Line("   %10d %10d %10d %10d %10d %10d ", o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS, o.CellKE);\n')]),
    ("the objects of layer L2 given the material of its base copper", "run/solver_deck_parts.cpp", [(
     '  Line("   %10d %10d     0.0    %s", t, o.tmp_MATID + 2, names_(o).c_str());\n'
     '  Line("   %10d %10d %10d %10d %10d %10d ", o.CellIS',
     '  Line("   %10d %10d     0.0    %s", t,\n'
     '       (o.OwnerLayerIndex() == 1 ? o.OwnerLayer->Objects.front()->tmp_MATID : o.tmp_MATID) + 2,\n'
     '       names_(o).c_str());\n'
     '  Line("   %10d %10d %10d %10d %10d %10d ", o.CellIS')]),
    ("a polygon cut-out (board outline) kept in the plan but not written", "run/solver_deck_parts.cpp", [(
     '    NotePartBox(t, &o, r.left + 1, r.right, r.top + 1, r.bottom, o.CellKS, o.CellKE);\n'
     '    Line(',
     '    NotePartBox(t, &o, r.left + 1, r.right, r.top + 1, r.bottom, o.CellKS, o.CellKE);\n'
     '    if (!o.HasTag(tags::kPolygonCutout)) Line(')]),
    ("rectangular cut-outs left out of the S file but kept in the dry run", "run/solver_deck_parts.cpp", [(
     '        WriteBoxPart(o, t, true);\n',
     '        if (o.HasTag(tags::kCutout) && !planning_) {\n'
     '          o.tmp_PartID = t++;\n'
     '          return;\n'
     '        }\n'
     '        WriteBoxPart(o, t, true);\n')]),
    ("a component's heat scaled by 0.8", "run/solver_deck_conditions.cpp", [(
     'Line("     %.16g   2", part.EffectiveHeat());',
     'Line("     %.16g   2", part.EffectiveHeat() * 0.8);')]),
    ("a heat sink's contact resistance to its component dropped", "run/solver_deck_conditions.cpp", [(
     '      if (r > 0 && dx > 0 && dy > 0) {',
     '      if (false && r > 0 && dx > 0 && dy > 0) {')]),
    ("via blocks on L3 given the insulation's conductivity", "run/solver_deck_head.cpp", [(
     '      const double kz = copper / area * s.HAISEN_R + s.ZETUEN_R * (area - copper) / area;',
     '      const double kz = l == 2 ? s.ZETUEN_R : copper / area * s.HAISEN_R + s.ZETUEN_R * (area - copper) / area;')]),
    ("an outline after the first ignored by the board's checks (calculated unchecked)", "model/board_cut.cpp", [(
     '      if (object->HasTag(tags::kPolygonCutout) && !static_cast<const CPartObj_Pol&>(*object).Loops.Empty())\n',
     '      if (object->HasTag(tags::kPolygonCutout) && !static_cast<const CPartObj_Pol&>(*object).Loops.Empty() &&\n'
     '          cuts.outlines.empty())\n')]),
    ("unheated objects over a cut-out not told", "run/board_consistency.cpp", [(
     '  const BoardSettings& s = doc.Settings;\n  const Footprint f = FootprintOf(o);\n',
     '  const BoardSettings& s = doc.Settings;\n  if (!GivesHeat(o) && !o.HasTag(tags::kViaBlock)) return {};\n'
     '  const Footprint f = FootprintOf(o);\n')]),
    ("copper and vias left out beyond the edge still bring their grid lines", "run/mesh_grid.cpp", [(
     '    if (!WhollyBeyondTheBoard(doc, o)) visit(o);',
     '    visit(o);')]),
]

# The tests that judge the faults: the random boards and the boards of the examples.
TESTS = "BoardLedger.*:ExampleBoards*:OddBoard*:WholeBoardObjects*:SolverInput*"


def run(cmd, cwd, log):
    with open(log, "a") as out:
        out.write("$ " + " ".join(cmd) + "\n")
        out.flush()
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def copy_tree(source, target):
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=source,
                           check=True, stdout=subprocess.PIPE).stdout.decode().split("\0")
    for name in files:
        if not name or not os.path.isfile(os.path.join(source, name)):
            continue
        os.makedirs(os.path.join(target, os.path.dirname(name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(target, name))


def build_and_test(tree, build, jobs, log):
    if run(["cmake", "--build", build, "-j", str(jobs), "--target", "test_run"], tree, log) != 0:
        return "build failed", []
    result = subprocess.run([os.path.join(build, "tests", "test_run"), "--gtest_filter=" + TESTS], cwd=tree,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = result.stdout.decode(errors="replace")
    with open(log, "a") as out:
        out.write(text)
    failed = sorted(set(re.findall(r"^\[  FAILED  \] ([A-Za-z]\S*)", text, re.M)))
    return ("failed" if result.returncode != 0 else "passed"), failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--keep", action="store_true", help="keep the copy and its build")
    parser.add_argument("--only", nargs="*", help="plant only the faults whose names hold one of these words")
    parser.add_argument("--source", default=ROOT, help="the tree to copy (by default the one holding this script)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="kalvo-faults-")
    tree, build, log = os.path.join(work, "tree"), os.path.join(work, "build"), os.path.join(work, "log.txt")
    print(f"copy and build in {work} (log: {log})", flush=True)
    copy_tree(args.source, tree)
    configure = ["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DKALVO_BUILD_GUI=OFF",
                 "-DKALVO_BUILD_TESTS=ON", "-DKALVO_WARNINGS_AS_ERRORS=OFF"]
    if run(configure, tree, log) != 0:
        sys.exit(f"cannot configure the copy; see {log}")
    start = time.time()
    state, failed = build_and_test(tree, build, args.jobs, log)
    if state != "passed":
        sys.exit(f"the copy as it stands does not pass ({state}: {' '.join(failed)}); see {log}")
    print(f"unplanted: the tests pass ({time.time() - start:.0f} s)", flush=True)

    missed = 0
    for name, path, edits in FAULTS:
        if args.only and not any(word in name for word in args.only):
            continue
        source = os.path.join(tree, path)
        with open(source) as f:
            original = f.read()
        if any(original.count(old) != 1 for old, _ in edits):
            print(f"NOT FOUND  {name}: its place in {path} has changed; bring the script up to date", flush=True)
            missed += 1
            continue
        planted = original
        for old, new in edits:
            planted = planted.replace(old, new)
        with open(source, "w") as f:
            f.write(planted)
        start = time.time()
        try:
            state, failed = build_and_test(tree, build, args.jobs, log)
        finally:
            with open(source, "w") as f:
                f.write(original)
        seconds = time.time() - start
        if state == "failed":
            shown = ", ".join(failed[:4]) + (f" and {len(failed) - 4} more" if len(failed) > 4 else "")
            print(f"CAUGHT     {name} ({seconds:.0f} s): {shown}", flush=True)
        else:
            missed += 1
            print(f"{'MISSED    ' if state == 'passed' else 'NOT BUILT '} {name} ({seconds:.0f} s)", flush=True)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{'every fault was caught' if missed == 0 else f'{missed} fault(s) not caught'}")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
