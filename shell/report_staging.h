#pragma once
// The Output report and its pictures, made where the report they replace cannot see
// them and swapped in together at the end: a run killed or stopped by a full disk
// half way leaves the old report and every old picture as they were.
//
// A report's pictures live in a folder of its own inside "IMG" beside it
// ("IMG/<title>"), so that the reports of one folder keep their own pictures. The new
// pictures go into a folder inside a staging folder beside the report
// (".kalvo-report-<process id>-XXXXXX"), the report beside them. Commit exchanges the
// staged pictures with the report's old picture folder in one step where the file
// system can, and renames the report over the old one; a report that cannot be renamed
// puts the old pictures back. Files of the old picture folder that the new report does
// not write (the user's) are carried over. A staging folder left by a process that no
// longer runs (a killed Output) is removed by the next Output in that folder, and at
// the next start of the program, which finds the folders in a list that every Output
// adds its folder to. A staging folder whose process still runs is never touched.
#include <filesystem>
#include <string>

class ReportStaging {
 public:
  // `folder`: the report's folder, with its trailing "/" ("" for the working folder);
  // `pictureFolder`: the name of the report's own folder inside "IMG".
  // `folderList`: the list of report folders (ReportFolderListPath) that Open adds the
  // report's folder to; "" keeps no list.
  ReportStaging(const std::string& folder, const std::string& reportName, const std::string& pictureFolder,
                const std::string& folderList = "");
  ~ReportStaging();  // removes the staging folder, whatever happened
  ReportStaging(const ReportStaging&) = delete;
  ReportStaging& operator=(const ReportStaging&) = delete;

  // Made the staging folder and its picture folder; false with `Error` set otherwise
  // (also when the report's or the pictures' place is taken by something else). The
  // folder "IMG" is made here when there is none, so that Commit only renames.
  bool Open();
  // Where the pictures go, with a trailing "/", and where the report is written.
  std::string ImageFolder() const;
  std::string StagedReport() const;
  // Carries over the old pictures' neighbours and swaps the staged report and
  // pictures in. False, with the old ones in place, when that could not be done.
  bool Commit();
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string why);
  bool KeepOtherOldFiles();
  bool SwapImages();
  void SwapImagesBack();

  std::string folder_;      // the report's folder ("." for the working folder)
  std::string folderList_;  // the list of report folders, "" for none
  std::string reportName_;  // "<title>.html"
  std::string pictures_;    // "IMG/<title>", relative to the report's folder
  std::string staging_;     // the staging folder, "" until made
  bool exchanged_ = false;  // the old pictures were exchanged, not moved aside
  std::string error_;
};

// The list of the folders Output has staged reports in: "report-folders.txt" in the
// program's home folder (given with its trailing "/").
std::filesystem::path ReportFolderListPath(const std::string& homeFolder);

// Removes, in every folder of the list, the staging folders whose process has ended
// (a killed Output), and keeps in the list only the folders that still hold a staging
// folder of a running process. Returns how many staging folders it removed.
int RemoveLeftReportStaging(const std::filesystem::path& folderList);
