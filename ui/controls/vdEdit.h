// vdEdit: a read-only value box of the status bar, with its own background and text colours.
//
// The status bar creates five of them over its value panes (2, 4, 6, 7, 8) the first time a probe
// shows a value. Colours are COLORREF values (0x00BBGGRR); the background starts as
// (192, 192, 192). Owned by its status bar (Qt parent). User-interface thread only.
#pragma once

#include <QLineEdit>

#include <cstdint>

class vdEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit vdEdit(QWidget* parent = nullptr);

  void SetPaneIndex(int index) { m_paneIndex = index; }
  int GetPaneIndex() const { return m_paneIndex; }
  void SetBackgroundColor(uint32_t colorRef);
  void SetTextColor(uint32_t colorRef);
  uint32_t GetBackgroundColor() const { return m_background; }
  uint32_t GetTextColor() const { return m_text; }

 private:
  void ApplyColors();

  uint32_t m_background = 0x00C0C0C0;
  uint32_t m_text = 0x00000000;
  int m_paneIndex = 1;
};
