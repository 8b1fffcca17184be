// vdEvents: the held mouse buttons and modifier keys of a navigation chord, in the order they
// went down (1 left, 2 middle, 3 right, 4 Ctrl, 5 Shift), without duplicates, and the code
// released last (-1 when none since the last press or clear).
//
// Owned by its adapter; user-interface thread only.
#pragma once

#include <vector>

class vdEvents {
 public:
  // Appends the code unless it is held already; the last removed code becomes -1.
  void Add(int code);
  // Removes the code; the last removed code becomes the code.
  void Remove(int code);
  // The earliest held code; 0 when nothing is held.
  int First() const { return m_codes.empty() ? 0 : m_codes.front(); }
  void Clear();
  int GetCount() const { return static_cast<int>(m_codes.size()); }
  int GetLastRemoved() const { return m_lastRemoved; }
  bool Holds(int code) const;

 private:
  std::vector<int> m_codes;
  int m_lastRemoved = -1;
};
