// vdXmlError: the failure the XML layer raises where a DOM call fails (a missing document or
// node, a file that cannot be saved, a second document element). Callers that can meet a broken
// file catch it, as the settings road does.
//
// Carries a COM-style code (so messages and tests can tell the kinds apart) and a text.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

class vdXmlError : public std::runtime_error {
 public:
  static constexpr int32_t kPointer = static_cast<int32_t>(0x80004003);       // E_POINTER
  static constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);    // E_INVALIDARG
  static constexpr int32_t kFail = static_cast<int32_t>(0x80004005);          // E_FAIL
  static constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80070005);  // E_ACCESSDENIED

  vdXmlError(int32_t code, const QString& text)
      : std::runtime_error(text.toStdString()), m_code(code), m_text(text) {}

  int32_t Code() const { return m_code; }
  const QString& Text() const { return m_text; }

 private:
  int32_t m_code;
  QString m_text;
};
