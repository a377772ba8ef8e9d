#pragma once
// The result file the list shows and how it comes to be: one file opened,
// several merged into a total file, one added to another, the list written
// back after deletions or saved under another name, the start files of the
// file management dialog, and the export of rows to a spreadsheet.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"

namespace results {

class BrowserFrame;
class BrowserSettings;
class ListPane;

class ResultFileSet {
 public:
  // program_folder: the folder current at start, where the default result
  // file and the total file of the start files live.
  ResultFileSet(ListPane& pane, BrowserFrame& frame, platform::Dialogs& dialogs, const BrowserSettings& settings,
                std::filesystem::path program_folder);

  // One file is listed as it is, none lists the default file, several are
  // merged into the total file first.
  void Open(const std::vector<std::string>& paths);
  // "&Ouvrir ...", "&Ajouter ...", "Enregistrer &sous ..." and a recent result file (1..5).
  void OpenWithDialog();
  void AddWithDialog();
  void SaveAsWithDialog();
  void OpenRecent(int k);
  // Asks whether to write the deletions to the file; true when the file now holds the list.
  bool SaveListChanges();
  // Before the window closes: false when it must stay open (the list could
  // not be written); else the total file and stale scratch files go.
  bool Close();

  // The file management dialog: OK opens the start files; Annuler keeps the edits.
  void ApplyFileManagement(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                           bool keep_checked);
  void KeepFileManagement(std::vector<std::string> start_files, std::vector<std::string> delete_files,
                          bool keep_checked);
  // "&Supprimer les fichiers": deletes every listed file that exists.
  void DeleteFiles(const std::vector<std::string>& files);
  // Read from the settings: the start files (opened), the files to delete, the keep box.
  void SetStartFiles(std::vector<std::string> paths);
  // A result file named on the command line (opened from the desktop): it is
  // opened in place of the start files, once the settings are read.
  void OpenAtStart(std::string path) { open_at_start_ = std::move(path); }
  // Opens that file if the settings named no start files to open instead.
  void OpenNamedAtStart();
  void SetDeleteFiles(std::vector<std::string> paths) { delete_files_ = std::move(paths); }
  void SetKeepTotal(bool keep) { keep_total_ = keep_box_checked_ = keep; }

  // "E&xporter ...": the selected rows, or the whole list when one row or
  // none is selected, to a spreadsheet file (ODS or CSV by its name).
  void Export(int selection_top, int selection_bottom);

  const std::string& CurrentResultFile() const { return current_file_; }
  const std::string& LastTotalFile() const { return last_total_file_; }
  bool KeepTotalFile() const { return keep_total_; }
  bool KeepBoxChecked() const { return keep_box_checked_; }
  const std::vector<std::string>& StartFiles() const { return start_files_; }
  const std::vector<std::string>& DeleteList() const { return delete_files_; }
  const std::filesystem::path& ProgramFolder() const { return program_folder_; }
  const std::filesystem::path& DefaultResultFile() const { return default_file_; }
  // The folder of a file, the program's folder for a bare name.
  std::filesystem::path FolderOf(const std::string& file) const;

 private:
  void AppendFile(const std::string& source, const std::string& target);
  // Writes the list (and records appended since it was read) to target, the
  // file in use or another one that then becomes it; false when nothing was written.
  bool WriteListTo(const std::string& target);
  // After a refused write-back: another name for the list, or the list read again.
  bool OfferSaveListAs(const std::string& why);  // true when the list was written
  void OfferReload(const std::string& why);
  void OpenCurrent();  // the current file listed, its last row current
  void RemoveOldTotalUnlessMerged(const std::vector<std::string>& paths);
  std::filesystem::path TotalFileIn(const std::filesystem::path& folder) const;

  ListPane& pane_;
  BrowserFrame& frame_;
  platform::Dialogs& dialogs_;
  const BrowserSettings& settings_;
  std::filesystem::path program_folder_, default_file_;
  std::string current_file_, last_total_file_;
  bool keep_total_ = false;
  bool save_failed_ = false;
  bool keep_box_checked_ = false;
  std::vector<std::string> start_files_, delete_files_;
  std::optional<std::string> open_at_start_;
};

}  // namespace results
