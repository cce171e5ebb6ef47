#pragma once
// The CSV parts library: a maker's parts table kept by the user. A header line of
// column names, then one line per component. Some columns have a meaning of their
// own (part name, reference symbol, size, thermal data, a user-library item); every
// other column is a filter column whose values narrow the part list down.
//
// Reading: CP932 text, or UTF-8 when the file starts with a UTF-8 byte-order mark
// (then left out). Fields are split at commas outside double quotes; the quotes stay
// in the text, blanks around a field are trimmed. Whole lines are read, so a long
// line is never split into rows of its own; a line beyond kMaxCsvLineBytes is left
// out with a log line. A row with a single field, an empty first field or, where the
// library has a part name column, an empty part name is left out and its line told
// (UnlistedRowsNote); a line without any text is no row.
// Column names match exactly; of two equal names the later column counts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr std::size_t kMaxCsvLineBytes = 1 << 20;
// A maker's table of some ten thousand parts is a megabyte or two; one of a million
// rows still fits. Held as fields, a library takes some five times its size.
inline constexpr std::uint64_t kMaxCsvLibraryBytes = std::uint64_t{64} << 20;

class CsvLibrary {
 public:
  // Replaces the library by the file's rows; false (and an empty library) when the
  // file cannot be read: LoadError then says why (empty for a file that is not there,
  // the usual state of a fresh home folder).
  bool Load(const std::filesystem::path& path);
  const std::string& LoadError() const { return loadError_; }
  // The lines of the file left out for having no part name, as one note in the
  // interface language; empty when every row was kept.
  std::string UnlistedRowsNote() const;
  const std::vector<int>& UnlistedLines() const { return unlisted_; }
  // The same from the file's bytes.
  void LoadBytes(const std::string& bytes);

  const std::vector<std::string>& ColumnNames() const { return names_; }
  int RowCount() const { return rows_; }
  // The last column of that name, -1 for none.
  int FindColumn(const std::string& name) const;
  // The line of the file a row was read from, 1 being the header; 0 for no row.
  int LineOf(int row) const;
  // The row's value in a column; "" for column -1 or a row beyond the table.
  const std::string& Value(int column, int row) const;

  // The column chooser: every filter column in header order, or `allText` alone when
  // there is none.
  std::vector<std::string> FilterColumns(const std::string& allText) const;

  struct ValueGroup {
    std::string value;
    int count = 0;
  };
  // The value list for the chosen filter column: `allText` with the number of rows,
  // then each distinct value (byte order) with its number of rows. For a choice that
  // names no column, `allText` alone.
  std::vector<ValueGroup> ValueList(const std::string& chosenColumn, const std::string& allText) const;

  // The part list: the part name of every row, in file order, whose value in the
  // chosen filter column is one of the selected values (or `allText` is selected),
  // and whose part name holds the search text (ignoring letter case) when there is
  // one. False, with `parts` untouched, when the library has no "partname" column.
  bool PartList(const std::string& chosenColumn, const std::vector<std::string>& selectedValues,
                const std::string& allText, const std::string& search, std::vector<std::string>& parts) const;

  // The rows whose part name is `partName` exactly, in file order.
  const std::vector<int>& RowsOf(const std::string& partName) const;

  // What the picked parts propose: the reference symbol (the common one, or the text
  // that says kinds differ) and whether a row of them names a user-library item.
  struct Proposal {
    std::string reference;
    bool userDefined = false;
  };
  Proposal Propose(const std::vector<std::string>& pickedParts) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> columns_;
  int rows_ = 0;
  std::vector<int> lines_;  // per row
  std::vector<int> unlisted_;
  std::unordered_map<std::string, std::vector<int>> rowsByPart_;
  std::string loadError_;
};

// The language key of the reference proposal when the picked parts carry different
// reference symbols.
extern const char* const kMixedReferences;

// Splits one line into its fields by the rule above.
std::vector<std::string> SplitCsvFields(const std::string& line);
