// vdStrtok: splits a text at runs of delimiter characters into tokens.
//
// Empty tokens never occur (leading, trailing and repeated delimiters produce none). The current
// index is 0 when there are tokens, else -1; GetToken with a valid index makes it current.
// Used by the plane-point and coordinate parsers ("x, y, z").
//
// Owns its copy of the tokens. Reentrant (unlike the runtime's tokenizer it keeps no shared
// state), so two threads may split texts at once.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class vdStrtok {
 public:
  vdStrtok(const QString& text, const QString& delimiters);
  virtual ~vdStrtok();

  int32_t GetCount() const { return m_count; }
  // The token at the index; empty when the index lies outside 0..count-1 (current index kept).
  QString GetToken(int32_t index);
  int32_t GetCurrentIndex() const { return m_current; }

 private:
  QStringList m_tokens;
  int32_t m_count = 0;
  int32_t m_current = -1;
};
