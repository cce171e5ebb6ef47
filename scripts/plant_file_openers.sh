#!/usr/bin/env bash
# Shows that the test of the built code's symbols (FileRoad in tests/shell) catches every
# way of opening a file past the road: each form below is planted, one at a time, in a
# copy of a reader of the project, the copy's library is built again, and the test is
# run on the copy's objects; it must fail, naming the reader. Not run by CI (it builds a
# copy of the program): run it by hand after a change to the test or to the road.
#
#   bash scripts/plant_file_openers.sh            # units of eight files, as CI builds
#   KALVO_UNITY=OFF bash scripts/plant_file_openers.sh   # one object per file
#
# The copy lives in build-plant/ (or $KALVO_PLANT_DIR) and is kept between runs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copy=${KALVO_PLANT_DIR:-$root/build-plant}
unity=${KALVO_UNITY:-ON}
jobs=${KALVO_JOBS:-3}
build=$copy/build-$unity

rm -rf "$copy/src"
mkdir -p "$copy/src"
tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$copy/src" -xf -
cmake -S "$copy/src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DKALVO_BUILD_TESTS=ON -DKALVO_UNITY="$unity" -DKALVO_UNITY_TESTS="$unity" >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target test_shell >/dev/null || { echo "the copy does not build"; exit 1; }

test_on_copy() {
  "$build/tests/test_shell" --gtest_filter=FileRoad.NoObjectButTheRoadsOpensCopiesOrMakesAFile 2>&1
}
if ! test_on_copy >/dev/null; then
  echo "the test fails on the copy before anything is planted"
  test_on_copy | grep -E "calls|Failure"
  exit 1
fi

# Each plant: a name, the reader it goes into, the library to build again, and the code
# appended to the reader (a function of its own, so the compiler keeps the call).
readers=(import/excellon_reader.cpp library/xml_reader.cpp gui/widgets/picture_image_loader.cpp)
libraries=(kalvo_import kalvo_library kalvo_gui)
plants=(
  "std::basic_ifstream|0|#include <fstream>
bool PlantedOpener(const char* p) { std::basic_ifstream<char> in(p); return in.good(); }"
  "std::wifstream|0|#include <fstream>
bool PlantedOpener(const char* p) { std::wifstream in(p); return in.good(); }"
  "std::filebuf::open|0|#include <fstream>
bool PlantedOpener(const char* p) { std::filebuf b; return b.open(p, std::ios::in) != nullptr; }"
  "fopen64|0|#include <stdio.h>
bool PlantedOpener(const char* p) { FILE* f = fopen64(p, \"rb\"); return f && fclose(f) == 0; }"
  "std::freopen|0|#include <cstdio>
bool PlantedOpener(const char* p) { return std::freopen(p, \"rb\", stdin) != nullptr; }"
  "ofstream without std::|0|#include <fstream>
bool PlantedOpener(const char* p) {
  using namespace std;
  ofstream out(p);
  return out.good();
}"
  "::openat|0|#include <fcntl.h>
bool PlantedOpener(const char* p) { return ::openat(AT_FDCWD, p, O_RDONLY) >= 0; }"
  "open64|0|#include <fcntl.h>
bool PlantedOpener(const char* p) { return open64(p, O_RDONLY) >= 0; }"
  "std::filesystem::copy_file|0|#include <filesystem>
bool PlantedOpener(const char* p) { std::error_code e; return std::filesystem::copy_file(p, \"copy\", e); }"
  "g_file_get_contents|1|#include <glib.h>
bool PlantedOpener(const char* p) { gchar* t = nullptr; const bool ok = g_file_get_contents(p, &t, nullptr, nullptr); g_free(t); return ok; }"
  "wxBitmap(path, type)|2|#include <wx/bitmap.h>
bool PlantedOpener(const wxString& p) { const wxBitmap b(p, wxBITMAP_TYPE_PNG); return b.IsOk(); }"
  "wxImage(path, type)|2|#include <wx/image.h>
bool PlantedOpener(const wxString& p) { const wxImage i(p, wxBITMAP_TYPE_PNG); return i.IsOk(); }"
  "wxTextFile::Open|2|#include <wx/textfile.h>
bool PlantedOpener(const wxString& p) { wxTextFile f; return f.Open(p); }"
  "wxFFileInputStream|2|#include <wx/wfstream.h>
bool PlantedOpener(const wxString& p) { wxFFileInputStream in(p); return in.IsOk(); }"
  "fopen after a string holding //|0|#include <cstdio>
bool PlantedOpener(const char* p) { const char* mode = \"http://rb\" + 7; std::FILE* f = std::fopen(p, mode); return f && std::fclose(f) == 0; }"
  "an opener marked // own file:|0|#include <cstdio>
bool PlantedOpener(const char* p) {
  std::FILE* f = std::fopen(p, \"rb\");  // own file: the program's own
  return f && std::fclose(f) == 0;
}"
  "plain fopen|0|#include <stdio.h>
bool PlantedOpener(const char* p) { FILE* f = fopen(p, \"rb\"); return f && fclose(f) == 0; }"
  "std::ifstream|0|#include <fstream>
bool PlantedOpener(const char* p) { std::ifstream in(p, std::ios::binary); return in.good(); }"
  "::open|0|#include <fcntl.h>
bool PlantedOpener(const char* p) { return ::open(p, O_RDONLY) >= 0; }"
)

caught=0
missed=0
for plant in "${plants[@]}"; do
  name=${plant%%|*}
  rest=${plant#*|}
  which=${rest%%|*}
  code=${rest#*|}
  reader=${readers[$which]}
  cp "$root/$reader" "$copy/src/$reader"
  printf '\n%s\n' "$code" >>"$copy/src/$reader"
  if ! cmake --build "$build" -j "$jobs" --target "${libraries[$which]}" >/dev/null 2>&1; then
    echo "[not built] $name in $reader"
    missed=$((missed + 1))
  elif out=$(test_on_copy); then
    echo "[MISSED]    $name in $reader"
    missed=$((missed + 1))
  else
    echo "[caught]    $name in $reader"
    echo "$out" | grep -E ": calls " | sed 's/^/              /'
    caught=$((caught + 1))
  fi
  # The reader as it was, built again, before the next plant.
  cp "$root/$reader" "$copy/src/$reader"
  cmake --build "$build" -j "$jobs" --target "${libraries[$which]}" >/dev/null 2>&1
done
echo
echo "$caught of ${#plants[@]} planted forms caught, $missed missed ($unity units)"
[ "$missed" -eq 0 ]
