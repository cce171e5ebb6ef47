#!/usr/bin/env python3
"""Plants faults of the Gerber, Excellon and IDF import, one at a time, in a copy of the
tree, builds the tests and runs those that judge the import: a fault no test fails on is
a hole in the tests. Not run by CI: it builds the copy once (without the windows) and
then rebuilds what each fault touches.

    python3 scripts/import_mutations.py [NAME ...]

With names, only those faults are planted. KALVO_MUTATION_DIR keeps the copy and its
build there (a fresh temporary folder otherwise, removed at the end); KALVO_JOBS sets
the build's parallel jobs. The copy is of the working tree as it stands (tracked files
and the new ones git does not ignore). The status is 1 when a fault was missed or could
not be planted (the code it looks for has changed), 2 when the unplanted copy does not
build or already fails.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass

# The tests that judge each part of the import: (test program, GoogleTest filter).
GERBER_TESTS = [("test_import", "*")]
DRILL_TESTS = [("test_import", "*Excellon*:*Drill*")]
IDF_TESTS = [("test_import", "Idf*"), ("test_forms", "Idf*")]


@dataclass
class Fault:
    name: str
    what: str
    file: str
    edits: list  # (text looked for, found once; text put in its place)
    tests: list  # (test program, filter)


FAULTS = [
    Fault("clear-object", "the first object of every drawing laid clear although it is dark",
          "import/gerber_polarity.cpp",
          [("layer.exposure = e.Polarity > 0 ? ShapeLayer::kDark : ShapeLayer::kClear;",
            "layer.exposure = e.Polarity > 0 && &e != drawing.EntityAt(1) ? ShapeLayer::kDark : ShapeLayer::kClear;")],
          GERBER_TESTS),
    Fault("g74-turned", "single-quadrant (G74) arcs turned the other way round",
          "import/rs274x_operations.cpp",
          [("GerberCommand command = written;",
            "GerberCommand command = written;\n  if (singleQuadrant_) command.G = command.G == 2 ? 3 : 2;")],
          GERBER_TESTS),
    Fault("gerber-arc-sweep", "a counter-clockwise Gerber arc of a sweep under 1e-3 rad drawn as a full circle",
          "import/gm2d_entity.cpp",
          [("if (a > b) b += 2 * kPi;", "if (a > b) b += 2 * kPi;\n    if (b - a < 1e-3) b = a + 2 * kPi;")],
          GERBER_TESTS),
    Fault("contour-hole-rule", "the coverage fills a contour by the even-odd rule, the drawing file by the non-zero one",
          "import/coverage_raster.cpp",
          [("if (before == 0) {", "if (before % 2 == 0) {")],
          GERBER_TESTS),
    Fault("excellon-tool-unit", "an Excellon tool's diameter read in millimetres whatever the file's unit",
          "import/excellon_reader.cpp",
          [("StoreTool(tool, size / 2 * unit_);", "StoreTool(tool, size / 2 * kMillimetre);")],
          DRILL_TESTS),
    Fault("drill-by-centres", "each hole's copper taken by the pixels whose centres it holds",
          "import/obj_gerber.cpp",
          [("raster.ShadePointLoops(g.VertexX, g.VertexY, g.LoopFirst, g.LoopSize, g.LoopPiece, g.PieceShade, progress);",
            "for (int f = 0; f < g.FaceCount(); ++f) {\n"
            "      const int* v = &g.FaceIndex[static_cast<std::size_t>(f) * 3];\n"
            "      raster.FillTriangle(g.VertexX[v[0]], g.VertexY[v[0]], g.VertexX[v[1]], g.VertexY[v[1]],\n"
            "                          g.VertexX[v[2]], g.VertexY[v[2]],\n"
            "                          static_cast<std::uint8_t>(std::lround(255 * g.FaceShade[f])));\n"
            "    }")],
          DRILL_TESTS),
    Fault("drill-earlier-on-top", "where holes overlap, the earlier one's copper lies on top",
          "import/coverage_raster.cpp",
          [("for (const int p : open_) top = std::max(top, p);",
            "for (const int p : open_) top = top < 0 ? p : std::min(top, p);")],
          DRILL_TESTS),
    Fault("drill-slot-side-shade", "a slot's side inside a sampled band of a pixel row counted as solid copper",
          "import/coverage_raster.cpp",
          [("correction *= paint->ShadeOf(latest);", "correction *= latest >= -1 ? 1.0 : paint->ShadeOf(latest);")],
          DRILL_TESTS),
    Fault("idf-cutout-unit", "an IDF cut-out's points in THOU taken as millimetres",
          "import/idf_reader.cpp",
          [("const double x = ShapeLength(f[1]), y = ShapeLength(f[2]), angle = ShapeNumber(f[3]);",
            "const double x = label > 0 ? ShapeNumber(f[1]) : ShapeLength(f[1]),\n"
            "                 y = label > 0 ? ShapeNumber(f[2]) : ShapeLength(f[2]), angle = ShapeNumber(f[3]);")],
          IDF_TESTS),
    Fault("idf-arc-sweep", "an IDF arc drawn with half its included angle",
          "import/idf_builder.cpp",
          [("const double h = (a * kPi / 180) / 2;", "const double h = (a * kPi / 180) / 4;")],
          IDF_TESTS),
    Fault("idf-mounting-offset", "an IDF part's mounting offset dropped",
          "import/idf_board.cpp",
          [("const double offset = idf.IdfPlaceOffset[i];", "const double offset = 0;")],
          IDF_TESTS),
    Fault("idf-part-number", "an IDF part takes the first library outline of its package, whatever its part number",
          "import/idf_builder.cpp",
          [("byPair[{idf.IdfLibName[k], idf.IdfLibPartNumber[k]}] = k;",
            "byPair[{idf.IdfLibName[k], std::string()}] = k;"),
           ("byPair.find({idf.IdfPlacePackage[i], idf.IdfPlacePartNumber[i]});",
            "byPair.find({idf.IdfPlacePackage[i], std::string()});")],
          IDF_TESTS),
    Fault("idf-loop-order", "an IDF cut-out written before loop 0 taken as the outline",
          "import/idf_reader.cpp",
          [("if (at == 0) return;", "return;")],
          IDF_TESTS),
    Fault("idf-bottom-mirror", "an IDF part on the bottom side placed without mirroring",
          "import/idf_builder.cpp",
          [("if (idf.IdfPlaceSide[placement] == IdfData::kBottom) x = -x;", "")],
          IDF_TESTS),
    Fault("board-cut-depth", "the board's outline and cut-outs stop above the last layer's copper",
          "model/object_creation.cpp",
          [("return last.PositionZmax - last.WidthHaisenZ;", "return last.PositionZmax + last.WidthHaisenZ;")],
          IDF_TESTS),
]


def run(command, **kwargs):
    return subprocess.run(command, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)


def copy_tree(root, copy):
    listed = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=root)
    for name in filter(None, listed.stdout.split("\0")):
        source = os.path.join(root, name)
        if not os.path.isfile(source):
            continue  # deleted in the working tree
        target = os.path.join(copy, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)


def failing_tests(build, tests):
    failed = set()
    for exe, filter in tests:
        result = run([os.path.join(build, "tests", exe), "--gtest_filter=" + filter, "--gtest_brief=1"],
                     cwd=os.path.join(build, "tests"))
        found = set(re.findall(r"^\[  FAILED  \] ([\w/.]+)", result.stdout, re.M))
        if result.returncode != 0 and not found:
            found.add("(%s ended with status %d)" % (exe, result.returncode))
        failed |= found
    return sorted(failed)


def main(names):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    jobs = os.environ.get("KALVO_JOBS", "4")
    work = os.environ.get("KALVO_MUTATION_DIR") or tempfile.mkdtemp(prefix="kalvo-mutations-")
    keep = bool(os.environ.get("KALVO_MUTATION_DIR"))
    copy, build = os.path.join(work, "tree"), os.path.join(work, "build")
    try:
        print("copy of %s in %s" % (root, copy), flush=True)
        copy_tree(root, copy)
        configured = run(["cmake", "-S", copy, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g0 -DNDEBUG",
                          "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g0 -DNDEBUG", "-DKALVO_BUILD_TESTS=ON",
                          "-DKALVO_BUILD_GUI=OFF"])
        if configured.returncode != 0:
            print(configured.stdout[-3000:])
            return 2

        def build_tests():
            return run(["cmake", "--build", build, "-j", jobs, "--target", "test_import", "test_forms"])

        print("building the tests of the unplanted copy", flush=True)
        built = build_tests()
        if built.returncode != 0:
            print(built.stdout[-3000:])
            return 2
        chosen = [f for f in FAULTS if not names or f.name in names]
        for tests in {tuple(f.tests) for f in chosen}:
            already = failing_tests(build, list(tests))
            if already:
                print("the unplanted copy already fails: " + " ".join(already))
                return 2
        status = 0
        for fault in chosen:
            path = os.path.join(copy, fault.file)
            original = open(path, encoding="utf-8").read()
            text = original
            missing = [old for old, _ in fault.edits if text.count(old) != 1]
            if missing:
                print("%-20s NOT PLANTED: %s no longer holds %r once" % (fault.name, fault.file, missing[0]))
                status = 1
                continue
            for old, new in fault.edits:
                text = text.replace(old, new)
            open(path, "w", encoding="utf-8").write(text)
            try:
                built = build_tests()
                if built.returncode != 0:
                    error = next((l for l in built.stdout.splitlines() if "error" in l), "")
                    print("%-20s DOES NOT BUILD: %s" % (fault.name, error))
                    status = 1
                    continue
                failed = failing_tests(build, fault.tests)
                if failed:
                    print("%-20s caught: %s; %d failing: %s" % (fault.name, fault.what, len(failed), ", ".join(failed)),
                          flush=True)
                else:
                    print("%-20s MISSED: %s" % (fault.name, fault.what), flush=True)
                    status = 1
            finally:
                open(path, "w", encoding="utf-8").write(original)
        return status
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
