// tckDoc: the Thickness Checker's block of the exchange record (Export and Import Results).
#include <cstring>

#include "dialogs/vdSelectMethodDlg.h"
#include "io/rwtklImpExpData.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "thickness/tckDoc.h"

namespace {

// Part A: int32 sphere result (1 contact distance, 0 diameter), byte ignore flag, 15 bytes of
// ignore value text (terminated, at most 14 characters).
constexpr int kContactOffset = 0;
// The flag follows the four bytes of the integer and the text fills bytes 5 to 19, so the part
// must hold at least 20 bytes. Moving an offset makes records written earlier unreadable.
constexpr int kIgnoreFlagOffset = 4;
constexpr int kIgnoreTextOffset = 5;
constexpr int kIgnoreTextSize = 15;

// Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1, 0, 0. The unsigned
// copy keeps the shifts well defined for negative values.
void PutInt32(unsigned char* at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t GetInt32(const unsigned char* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace

void tckDoc::WriteExportParameters(rwtklImpExpData* record) {
  if (!record || !record->m_thickness) return;
  unsigned char* partA = record->m_thickness->m_partA;
  std::memset(partA, 0, kRwtklPartASize);
  vdSelectMethodDlg* dlg = GetMethodDlg();
  PutInt32(partA + kContactOffset, dlg->IsContactDistance() ? 1 : 0);
  partA[kIgnoreFlagOffset] = dlg->GetIgnoreEdges() ? 1 : 0;
  // At most 14 characters are copied into the cleared bytes, so a zero always follows the text.
  const QByteArray text = dlg->GetIgnoreValueText().toLatin1().left(kIgnoreTextSize - 1);
  std::memcpy(partA + kIgnoreTextOffset, text.constData(), static_cast<size_t>(text.size()));
  if (m_colorBandPanel) {
    vdColorBandLegend legend;
    m_colorBandPanel->FillLegend(&legend);
    legend.Write(record->m_thickness->m_colorBand);
  }
  // The critical-regions panel adds its region part here once it exists.
}

void tckDoc::ReadImportParameters(rwtklImpExpData* record) {
  if (!record || !record->m_thickness) return;
  const unsigned char* partA = record->m_thickness->m_partA;
  vdSelectMethodDlg* dlg = GetMethodDlg();
  // Set before the start, so the run or restore already applies the imported sphere result.
  dlg->SetContactDistance(GetInt32(partA + kContactOffset) == 1);
  StartComputation();
  dlg->SetIgnoreEdges(partA[kIgnoreFlagOffset] != 0);
  // One byte longer than the field: the text stays terminated even if all 15 bytes are used.
  char text[kIgnoreTextSize + 1] = {};
  std::memcpy(text, partA + kIgnoreTextOffset, kIgnoreTextSize);
  dlg->SetIgnoreValueText(QString::fromLatin1(text));
  dlg->SetReadRegistryAtOpening(false);
  // The start above still used the dialog's earlier ignore settings, so the sphere values are
  // derived again with the imported ones.
  if (dlg->GetMethodChoice() == vdSelectMethodDlg::kSphere && dlg->GetIgnoreEdges()) ReapplyIgnoreEdges();
  if (m_colorBandPanel) {
    vdColorBandLegend legend = vdColorBandLegend::Read(record->m_thickness->m_colorBand);
    m_colorBandPanel->SetIntervals(&legend);
  }
  UpdateViews();
}
