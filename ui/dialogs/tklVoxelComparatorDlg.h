// tklVoxelComparatorDlg: the voxel comparator's input dialog (140, "Voxel Comparator: Browse
// files"): the current file (edit 1025, "..." 1019), the base file (edit 1026, "..." 1020) and the
// resolution in percent (edit 1027, 5.0 at construction, accepted from 0.5 to 100).
//
// The "..." buttons run the open-file dialog through the platform seam (files that exist, default
// extension "xml", the voxel-input filter). OK checks the two paths as they stand in the edits,
// the base file first: a path that is not a readable regular file shows "Cannot read " and the
// path, and the dialog stays open (a folder or a named pipe is refused by its status, never
// opened). Then the resolution must be a number from 0.5 to 100, else a message and the dialog
// stays open; otherwise the dialog ends with 1. Paths are kept whole, whatever their length.
//
// Usually on the caller's stack; user-interface thread only.
#pragma once

#include <QString>

#include "dialogs/vdDialog.h"

class QLineEdit;

class tklVoxelComparatorDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 140;
  static constexpr int kCurrentBrowseId = 1019, kBaseBrowseId = 1020;
  static constexpr int kCurrentPathId = 1025, kBasePathId = 1026, kResolutionId = 1027;
  static constexpr double kMinResolution = 0.5, kMaxResolution = 100.0;

  explicit tklVoxelComparatorDlg(QWidget* parent = nullptr);
  ~tklVoxelComparatorDlg() override;

  const QString& GetCurrentPath() const { return m_currentPath; }
  const QString& GetBasePath() const { return m_basePath; }
  double GetResolution() const { return m_resolution; }
  void SetCurrentPath(const QString& path);
  void SetBasePath(const QString& path);
  void SetResolution(double percent);

  // A regular file whose mode lets someone read it and that this process may read.
  static bool IsReadableFile(const QString& path);

  // The OK button's handling (also Return).
  void OnOK();
  // The "..." buttons.
  void OnBrowseCurrent();
  void OnBrowseBase();

 protected:
  bool OnInitDialog() override;

 private:
  bool Browse(QString* path, QLineEdit* edit);

  QString m_currentPath;
  QString m_basePath;
  double m_resolution = 5.0;
  QLineEdit* m_currentEdit = nullptr;
  QLineEdit* m_baseEdit = nullptr;
  QLineEdit* m_resolutionEdit = nullptr;
};
