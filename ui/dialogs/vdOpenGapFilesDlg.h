// vdOpenGapFilesDlg: the gap analysis' input dialog (178, "Gap Analysis"): the reference part and
// the compare part, each a file (read-only path edits 169 and 170, "&Browse ..." 173 and
// "B&rowse ..." 174), per-part accuracy controls (radio pairs 1337/1339 and 1341/1343: the
// resolution slider 1338 / 1342, or step 1353 / 1344 and sag 1340 / 1345) and the minimum
// deviation (edit 1334). "&OK" (1) is enabled exactly when both paths are set; "Allign" (3) is
// the default button and stays hidden.
//
// Browse runs the open-file dialog through the platform seam; the filter starts with the model
// files the application opens (.vd, the default extension). A .vd or STL file is tessellated:
// its accuracy controls are disabled. OK refuses, with its message and the dialog left open: a
// reference that is no readable regular file (61568), equal paths (61569, exact comparison), a
// compare file that is none (61570), for a part in step-and-sag mode that is not tessellated a
// step that is no number (112), not above 0 (113) or not below 100 (114) and a sag that is no
// number (115) or outside 0.001..1 (116), a minimum deviation that is no non-negative number
// (117) or above 10000 (118). The existence checks go by status: a folder or a named pipe is
// missing, and nothing is opened.
//
// Only the two paths and the minimum deviation are read by the analysis. Owned by the gap tool;
// user-interface thread only.
#pragma once

#include <QString>

#include "dialogs/vdDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class vdOpenGapFilesDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 178;
  static constexpr int kAlignId = 3;
  static constexpr int kReferencePathId = 169, kComparePathId = 170;
  static constexpr int kReferenceBrowseId = 173, kCompareBrowseId = 174;
  static constexpr int kReferenceSliderModeId = 1337, kReferenceSliderId = 1338;
  static constexpr int kReferenceStepModeId = 1339, kReferenceStepId = 1353, kReferenceSagId = 1340;
  static constexpr int kCompareSliderModeId = 1341, kCompareSliderId = 1342;
  static constexpr int kCompareStepModeId = 1343, kCompareStepId = 1344, kCompareSagId = 1345;
  static constexpr int kMinDeviationId = 1334;

  explicit vdOpenGapFilesDlg(QWidget* parent = nullptr);
  ~vdOpenGapFilesDlg() override;

  void GetFilePaths(QString* reference, QString* compare) const;
  double GetMinDeviation() const;

  // Sets a part's path as a browse would (the controls follow); for the dialog's users and tests.
  void SetReferencePath(const QString& path);
  void SetComparePath(const QString& path);

  // A regular file this process may read, by its status (never opened).
  static bool IsReadableFile(const QString& path);
  // A file the accuracy controls do not apply to: .vd or .stl, in any letter case.
  static bool IsTessellated(const QString& path);

  void OnOK();
  void OnAlign();
  void OnBrowseReference();
  void OnBrowseCompare();

 protected:
  // Every opening starts from the defaults.
  bool OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  struct PartControls {
    QLineEdit* path = nullptr;
    QRadioButton* sliderMode = nullptr;
    QRadioButton* stepMode = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* step = nullptr;
    QLineEdit* sag = nullptr;
  };
  void BuildPart(PartControls* part, const QString& title, int x, int pathId, int browseId, const QString& browse,
                 int sliderModeId, int sliderId, int stepModeId, int stepId, int sagId);
  void RefreshPart(const PartControls& part, const QString& path);
  void RefreshOk();
  bool Browse(QString* path);
  // Step and sag of one part in step-and-sag mode; the message id of the first failure, else 0.
  static unsigned CheckAccuracy(const PartControls& part, const QString& path);

  QString m_referencePath;
  QString m_comparePath;
  QString m_minDeviationText;
  bool m_align = false;
  PartControls m_reference;
  PartControls m_compare;
  QLineEdit* m_minDeviation = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_alignButton = nullptr;
};
