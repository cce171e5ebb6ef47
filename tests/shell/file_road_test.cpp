// Every file of the program goes by one road: the reads of model/user_file.h, the
// replacements of model/atomic_file.h and the copies, folders and names of
// model/file_road.h. The test looks at the built code, not at its text: it lists what
// each object file of the program's own libraries and programs calls from outside
// (its undefined symbols, as nm gives them) and fails where any object but the road's
// own calls a function of the C library, the C++ library, GLib, GIO or the
// window toolkit that opens, copies, renames, makes or loads a file or folder by its
// name. No comment in the source exempts anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One way of reaching a file by its name, as the reader knows it, and the forms its
// symbols take in an object file: "=name" a C function (any symbol version), "^text"
// a mangled name that starts so, "~text" one that holds the text (a class any of whose
// members, vtable or type information is called on).
struct Opener {
  const char* name;
  std::vector<const char*> forms;
};

const std::vector<Opener>& Openers() {
  static const std::vector<Opener> openers = {
      // The C library (std::fopen, ::open, std::freopen are these; the large-file and
      // checked forms are what _FILE_OFFSET_BITS and _FORTIFY_SOURCE turn them into).
      {"open, open64, openat, creat (POSIX)",
       {"=open", "=open64", "=openat", "=openat64", "=__open_2", "=__open64_2", "=__openat_2", "=__openat64_2",
        "=creat", "=creat64", "=open_by_handle_at"}},
      {"fopen, fopen64, freopen, tmpfile (stdio)",
       {"=fopen", "=fopen64", "=freopen", "=freopen64", "=tmpfile", "=tmpfile64"}},
      {"mkstemp, mkdtemp, mkdir, mkfifo (files and folders made)",
       {"=mkstemp", "=mkstemp64", "=mkostemp", "=mkostemp64", "=mkstemps", "=mkostemps", "=mkdtemp", "=mkdir",
        "=mkdirat", "=mkfifo", "=mkfifoat", "=mknod", "=mknodat"}},
      {"rename, link, symlink, truncate (names and sizes changed)",
       {"=rename", "=renameat", "=renameat2", "=link", "=linkat", "=symlink", "=symlinkat", "=truncate",
        "=truncate64"}},
      // The C++ library: the file streams (std::ifstream, std::wifstream, ofstream and
      // fstream in both widths are the basic_ templates), their buffer's open, and the
      // file system library's copies, renames and folders.
      {"std::basic_ifstream (std::ifstream, std::wifstream)", {"~St14basic_ifstreamI"}},
      {"std::basic_ofstream (std::ofstream, std::wofstream)", {"~St14basic_ofstreamI"}},
      {"std::basic_fstream (std::fstream, std::wfstream)", {"~St13basic_fstreamI"}},
      {"std::basic_filebuf::open (std::filebuf, std::wfilebuf)",
       {"^_ZNSt13basic_filebufIcSt11char_traitsIcEE4open", "^_ZNSt13basic_filebufIwSt11char_traitsIwEE4open",
        "^_ZNSt12__basic_fileIcE4open"}},
      {"std::filesystem::copy_file, copy, copy_symlink",
       {"^_ZNSt10filesystem9copy_file", "^_ZNSt10filesystem4copy", "^_ZNSt10filesystem12copy_symlink"}},
      {"std::filesystem::rename, resize_file", {"^_ZNSt10filesystem6rename", "^_ZNSt10filesystem11resize_file"}},
      {"std::filesystem::create_directory, create_directories, create_*link",
       {"^_ZNSt10filesystem16create_directory", "^_ZNSt10filesystem18create_directories",
        "^_ZNSt10filesystem14create_symlink", "^_ZNSt10filesystem16create_hard_link",
        "^_ZNSt10filesystem24create_directory_symlink"}},
      // GLib and GIO: files read, written, copied or made by their name (libgcab reaches
      // a file only through a GIO file, made by one of these).
      {"g_fopen, g_open, g_rename, g_mkdir, g_mkstemp (GLib)",
       {"=g_fopen", "=g_freopen", "=g_open", "=g_creat", "=g_rename", "=g_mkdir", "=g_mkdir_with_parents", "=g_mkdtemp",
        "=g_mkdtemp_full", "=g_mkstemp", "=g_mkstemp_full", "=g_file_open_tmp", "=g_dir_make_tmp", "=g_mapped_file_new",
        "=g_io_channel_new_file", "=g_key_file_load_from_file", "=g_key_file_save_to_file"}},
      {"g_file_get_contents, g_file_set_contents (GLib)",
       {"=g_file_get_contents", "=g_file_set_contents", "=g_file_set_contents_full"}},
      {"g_file_new_for_path, g_file_read, g_file_copy, g_file_replace (GIO)",
       {"=g_file_new_for_path", "=g_file_new_for_uri", "=g_file_new_for_commandline_arg", "=g_file_parse_name",
        "=g_file_new_tmp", "=g_file_read", "=g_file_load_contents", "=g_file_replace", "=g_file_replace_contents",
        "=g_file_create", "=g_file_append_to", "=g_file_copy", "=g_file_move", "=g_file_make_directory",
        "=g_file_make_directory_with_parents", "=g_file_open_readwrite", "=g_file_create_readwrite",
        "=g_file_replace_readwrite"}},
      // The window toolkit: images, bitmaps and icons loaded or saved by a path, text
      // files, file streams and files, copies, renames and folders.
      {"wxImage(path, type), wxImage::LoadFile(path), SaveFile(path)",
       {"^_ZN7wxImageC1ERK8wxString", "^_ZN7wxImageC2ERK8wxString", "^_ZN7wxImage8LoadFileERK8wxString",
        "^_ZNK7wxImage8SaveFileERK8wxString", "^_ZN7wxImage7CanReadERK8wxString",
        "^_ZN7wxImage13GetImageCountERK8wxString"}},
      {"wxBitmap(path, type), wxBitmap::LoadFile(path), SaveFile(path), wxIcon(path)",
       {"^_ZN8wxBitmapC1ERK8wxString", "^_ZN8wxBitmapC2ERK8wxString", "^_ZN8wxBitmap8LoadFileERK8wxString",
        "^_ZNK8wxBitmap8SaveFileERK8wxString", "^_ZN6wxIconC1ERK8wxString", "^_ZN6wxIconC2ERK8wxString",
        "^_ZN6wxIcon8LoadFileERK8wxString", "^_ZN14wxBitmapBundle11FromSVGFile"}},
      {"wxTextFile::Open, Create (wxTextBuffer)",
       {"~10wxTextFile", "^_ZN12wxTextBuffer4OpenERK8wxString", "^_ZN12wxTextBuffer6CreateERK8wxString"}},
      {"wxFFileInputStream, wxFileInputStream and their output and both-way kinds",
       {"~18wxFFileInputStream", "~17wxFileInputStream", "~19wxFFileOutputStream", "~18wxFileOutputStream",
        "~13wxFFileStream", "~12wxFileStream", "~22wxTempFileOutputStream", "~23wxTempFFileOutputStream"}},
      {"wxFile, wxFFile, wxTempFile opened by a name",
       {"^_ZN6wxFileC1ERK8wxString", "^_ZN6wxFileC2ERK8wxString", "^_ZN6wxFile4OpenERK8wxString",
        "^_ZN6wxFile6CreateERK8wxString", "^_ZN7wxFFileC1ERK8wxString", "^_ZN7wxFFileC2ERK8wxString",
        "^_ZN7wxFFile4OpenERK8wxString", "~10wxTempFile", "~11wxTempFFile"}},
      {"wxCopyFile, wxRenameFile, wxMkdir, wxFileName::Mkdir",
       {"^_Z10wxCopyFile", "^_Z12wxRenameFile", "^_Z7wxMkdir", "^_ZN10wxFileName5Mkdir", "^_ZNK10wxFileName5Mkdir"}},
      {"wxHtmlWindow::LoadFile, wxFileSystem::OpenFile, wxFileConfig, wxXmlDocument::Load (by path)",
       {"^_ZN12wxHtmlWindow8LoadFileERK10wxFileName", "^_ZN12wxFileSystem8OpenFile", "~12wxFileConfig",
        "^_ZN13wxXmlDocument4LoadERK8wxString"}},
  };
  return openers;
}

bool FormMatches(std::string_view form, std::string_view symbol) {
  const char how = form.front();
  form.remove_prefix(1);
  if (how == '=') {
    // A linked program names the C library's functions with their version ("fopen@GLIBC_2.2.5").
    const std::size_t at = symbol.find('@');
    return symbol.substr(0, at) == form;
  }
  if (how == '^') return symbol.substr(0, form.size()) == form;
  return symbol.find(form) != std::string_view::npos;
}

// The way of opening a symbol is, or null when it is none.
const Opener* OpenerOf(std::string_view symbol) {
  for (const Opener& opener : Openers())
    for (const char* form : opener.forms)
      if (FormMatches(form, symbol)) return &opener;
  return nullptr;
}

struct Reference {
  std::string object;
  std::string symbol;
  std::string where;  // the source line that calls it, when nm can tell
};

std::string Run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char piece[1 << 16];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;) out.append(piece, n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The undefined symbols of the objects ("<object>: U <symbol>[\t<file:line>]" lines of
// nm -A -u, with -l for the source line of a call).
std::vector<Reference> UndefinedSymbols(const std::vector<std::string>& objects, bool lines) {
  std::string command = std::string(KALVO_NM) + " -A -u" + (lines ? " -l" : "");
  for (const std::string& object : objects) command += " " + Quoted(object);
  std::vector<Reference> found;
  std::istringstream listing(Run(command + " 2>/dev/null"));
  for (std::string line; std::getline(listing, line);) {
    const std::size_t mark = line.find(" U ");
    if (mark == std::string::npos) continue;
    std::string object = line.substr(0, line.find_last_not_of(" :", mark) + 1);
    const std::size_t start = mark + 3, tab = line.find('\t', start);
    found.push_back({std::move(object), line.substr(start, tab == std::string::npos ? std::string::npos : tab - start),
                     tab == std::string::npos ? std::string() : line.substr(tab + 1)});
  }
  return found;
}

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// A path below the source tree as the project names it ("import/gerber_reader.cpp"),
// whichever checkout it was compiled in; "" for one outside the project (a system
// header whose inline code made the call).
std::string ProjectFile(const std::string& where) {
  const fs::path path = fs::path(where.substr(0, where.rfind(':'))).lexically_normal();
  std::vector<fs::path> parts(path.begin(), path.end());
  for (std::size_t first = path.has_root_path() ? 1 : 0; first < parts.size(); ++first) {
    fs::path tail;
    for (std::size_t i = first; i < parts.size(); ++i) tail /= parts[i];
    if (!tail.empty() && fs::is_regular_file(fs::path(KALVO_SOURCE_DIR) / tail))
      return tail.generic_string() + where.substr(where.rfind(':'));
  }
  return {};
}

// The sources compiled into an object: the one of its name, or those a unit includes.
std::string SourcesOf(const std::string& object) {
  const std::string unit = object.substr(0, object.size() - 2);  // ".../unity_x_cxx.cxx"
  if (fs::path(unit).extension() != ".cxx") {
    const std::size_t target = unit.find(".dir/");  // ".../<target>.dir/model/x.cpp"
    return target == std::string::npos ? unit : fs::path(unit.substr(target + 5)).lexically_normal().generic_string();
  }
  std::string sources;
  for (const std::string& line : Lines(unit)) {
    const std::size_t open = line.find("#include \""), close = line.rfind('"');
    if (open == std::string::npos || close <= open + 10) continue;
    const std::string named = ProjectFile(line.substr(open + 10, close - open - 10) + ":0");
    sources += (sources.empty() ? "" : ", ") + named.substr(0, named.rfind(':'));
  }
  return sources;
}

bool IsRoadObject(const std::string& object) {
  for (const std::string& source : Split(KALVO_FILE_ROAD, ','))
    if (object.size() > source.size() + 2 &&
        object.compare(object.size() - source.size() - 2, std::string::npos, source + ".o") == 0)
      return true;
  return false;
}

struct Bypass {
  std::string object, symbol, way, where;
};

// The calls past the road in the built objects; `roadObjects` counts the road's own.
std::vector<Bypass> BypassesInTheProgram(std::size_t& scanned, std::size_t& roadObjects) {
  std::vector<std::string> objects;
  for (const std::string& object : Lines(KALVO_PRODUCT_OBJECTS)) {
    if (IsRoadObject(object)) {
      ++roadObjects;
      continue;
    }
    objects.push_back(object);
  }
  scanned = objects.size();
  std::set<std::string> flagged;
  for (const Reference& ref : UndefinedSymbols(objects, false))
    if (OpenerOf(ref.symbol)) flagged.insert(ref.object);
  if (flagged.empty()) return {};
  // Only the objects that call past the road are listed again, slower, with the lines.
  std::vector<Bypass> bypasses;
  for (const Reference& ref : UndefinedSymbols(std::vector<std::string>(flagged.begin(), flagged.end()), true)) {
    const Opener* opener = OpenerOf(ref.symbol);
    if (!opener) continue;
    std::string where = ProjectFile(ref.where);
    // A call made by a library header's inline code names the header: the object, and
    // the sources of its unit, say where it is.
    if (where.empty())
      where = (ref.where.empty() ? std::string() : "inline code of " + ref.where + " ") + "in " + SourcesOf(ref.object);
    bypasses.push_back({ref.object, ref.symbol, opener->name, where});
  }
  return bypasses;
}

}  // namespace

TEST(FileRoad, NoObjectButTheRoadsOpensCopiesOrMakesAFile) {
  std::size_t scanned = 0, roadObjects = 0;
  const std::vector<Bypass> bypasses = BypassesInTheProgram(scanned, roadObjects);
  // The list and nm work: the program's objects are there, the road's among them.
  ASSERT_GT(scanned, 20u) << "no objects listed in " KALVO_PRODUCT_OBJECTS;
  EXPECT_EQ(roadObjects, Split(KALVO_FILE_ROAD, ',').size()) << "the road's objects are not where the build puts them";
  std::set<std::string> said;
  for (const Bypass& b : bypasses) {
    if (!said.insert(b.where + b.way).second) continue;
    ADD_FAILURE() << b.where << ": calls " << b.way << " past the road of files (model/user_file.h, "
                  << "model/atomic_file.h, model/file_road.h)\n  symbol " << b.symbol << "\n  object " << b.object;
  }
}

// The list itself: the symbols the compiler makes of each way of opening a file (taken
// from objects it built), and of calls that only look alike.
TEST(FileRoad, TheListKnowsTheSymbolsOfEachWayOfOpening) {
  const char* const openers[] = {
      "fopen",
      "fopen64",
      "freopen",
      "open64",
      "openat",
      "__open_2",
      "fopen@GLIBC_2.2.5",
      "_ZNSt14basic_ifstreamIcSt11char_traitsIcEEC1ERKNSt7__cxx1112basic_stringIcS1_SaIcEEESt13_Ios_Openmode",
      "_ZTVSt14basic_ifstreamIwSt11char_traitsIwEE",
      "_ZNSt14basic_ofstreamIcSt11char_traitsIcEED1Ev",
      "_ZNSt13basic_filebufIcSt11char_traitsIcEE4openEPKcSt13_Ios_Openmode",
      "_ZNSt10filesystem9copy_fileERKNS_7__cxx114pathES3_NS_12copy_optionsERSt10error_code",
      "_ZNSt10filesystem6renameERKNS_7__cxx114pathES3_RSt10error_code",
      "_ZNSt10filesystem18create_directoriesERKNS_7__cxx114pathERSt10error_code",
      "g_file_get_contents",
      "g_file_new_for_path",
      "_ZN8wxBitmapC1ERK8wxString12wxBitmapType",
      "_ZN7wxImageC1ERK8wxString12wxBitmapTypei",
      "_ZN12wxTextBuffer4OpenERK8wxStringRK8wxMBConv",
      "_ZN18wxFFileInputStreamC1ERK8wxStringS2_",
      "_ZN12wxHtmlWindow8LoadFileERK10wxFileName",
  };
  for (const char* symbol : openers) EXPECT_NE(OpenerOf(symbol), nullptr) << symbol;
  const char* const others[] = {
      "fdopen",
      "openlog",
      "iconv_open",
      "g_file_test",
      "_ZNSt10filesystem6statusERKNS_7__cxx114pathERSt10error_code",
      "_ZNSt10filesystem6removeERKNS_7__cxx114pathERSt10error_code",
      "_ZN7wxImageC1EP13wxInputStream12wxBitmapTypei",
      "_ZN7wxImage8LoadFileER13wxInputStream12wxBitmapTypei",
      "_ZN8wxBitmapC1ERK7wxImageid",
      "_Z11OpenFileFooRKNSt10filesystem7__cxx114pathE",
  };
  for (const char* symbol : others) EXPECT_EQ(OpenerOf(symbol), nullptr) << symbol;
}
