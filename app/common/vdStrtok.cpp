/*
 * Splits the whole text in the constructor, so later lookups only index the stored list.
 */
#include "common/vdStrtok.h"

vdStrtok::vdStrtok(const QString& text, const QString& delimiters) {
  QString token;
  for (const QChar c : text) {
    if (delimiters.contains(c)) {
      // Skipping empty tokens collapses runs: "a,,b" gives "a" and "b".
      if (!token.isEmpty()) m_tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  // No delimiter follows the last token to store it.
  if (!token.isEmpty()) m_tokens.push_back(token);
  m_count = static_cast<int32_t>(m_tokens.size());
  m_current = m_count > 0 ? 0 : -1;
}

vdStrtok::~vdStrtok() {
  m_tokens.clear();
  m_count = 0;
  m_current = -1;
}

QString vdStrtok::GetToken(int32_t index) {
  if (index < 0 || index >= m_count) return QString();
  m_current = index;
  return m_tokens[index];
}
