/*
 * Keeps the codes in press order; Add looks for the code first, so one Remove is enough to release
 * it.
 */
#include "vdEvents.h"

#include <algorithm>

void vdEvents::Add(int code) {
  if (!Holds(code)) m_codes.push_back(code);
  m_lastRemoved = -1;
}

void vdEvents::Remove(int code) {
  m_codes.erase(std::remove(m_codes.begin(), m_codes.end(), code), m_codes.end());
  m_lastRemoved = code;
}

void vdEvents::Clear() {
  m_codes.clear();
  m_lastRemoved = -1;
}

bool vdEvents::Holds(int code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }
