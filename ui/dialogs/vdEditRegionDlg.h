// vdEditRegionDlg: "Edit Region Settings" (dialog 373): the status, colour and comment of one or
// several critical regions, run modally by the region list's "Edit" command.
//
// Status 0 is "none" (the empty item; the colour button then shows "..."), 1 to 3 the texts of
// "Not Inspected", "Relevant" and "Irrelevant". A comment of 256 characters or more is refused
// with message 199 and the dialog stays open. Afterwards the caller reads status, comment,
// colour and whether the colour was changed. User-interface thread only; Qt parent ownership.
#pragma once

#include <cstdint>

#include "dialogs/vdDialog.h"

class QComboBox;
class QPlainTextEdit;
class vdButton;

class vdEditRegionDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 373;
  static constexpr int kStatusId = 1299;
  static constexpr int kColorId = 1300;
  static constexpr int kCommentId = 1301;
  static constexpr int kMaxComment = 255;

  vdEditRegionDlg(int status, const QString& comment, uint32_t colorRef, QWidget* parent = nullptr);

  int GetStatus() const { return m_status; }
  // "" for 0, else the status's displayed text.
  QString GetStatusText() const;
  const QString& GetComment() const { return m_comment; }
  uint32_t GetColor() const { return m_color; }
  bool IsColorChanged() const { return m_colorChanged != 0; }

  // The "Color" button: the colour dialog from the current colour.
  void OnColor();
  // OK: false (message 199, dialog open) for a comment that is too long.
  bool OnOK();

 protected:
  bool OnInitDialog() override;

 private:
  QComboBox* m_combo;
  vdButton* m_colorButton;
  QPlainTextEdit* m_edit;
  int m_status;
  QString m_comment;
  uint32_t m_color;
  unsigned char m_colorChanged = 0;
};
