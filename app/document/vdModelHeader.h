// vdModelHeader: the 120-byte model header of a tessellated-model (.vd) file.
//
// Layout (little-endian, read and written field by field): CAD-system name char[30] at 0, CAD
// version char[30] at 30, length-unit text char[10] at 60, mode byte at 70, one reserved byte
// at 71, doubles resolution at 72, step at 80 and sag at 88, three doubles at 96 (the CAD
// plug-in's graphics colour, else 0.0). Lengths are in the unit the header names.
//
// The texts are kept as the file stores them, all bytes of each field (so the header copied
// into exported results is the file's own), and read up to the first zero byte or the field's
// end, whichever comes first: a name that fills its field without a terminator is cut at the
// field end, never read on into the next field. Setting a text copies at most field size - 1
// bytes and zero-fills the rest.
//
// Plain value type, no ownership; reentrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class vdModelHeader {
 public:
  static constexpr std::size_t kSize = 120;
  static constexpr std::size_t kCadNameSize = 30;
  static constexpr std::size_t kCadVersionSize = 30;
  static constexpr std::size_t kUnitSize = 10;

  // The program's own header: CAD-system name "DEFAULT", CAD version empty, unit "mm", mode 0,
  // every double 0.0.
  vdModelHeader();

  // Reads the 120 bytes at `bytes`.
  static vdModelHeader FromBytes(const unsigned char* bytes);
  // Writes the 120 bytes to `bytes`.
  void ToBytes(unsigned char* bytes) const;

  std::string GetCadName() const { return FieldText(m_cadName, kCadNameSize); }
  std::string GetCadVersion() const { return FieldText(m_cadVersion, kCadVersionSize); }
  std::string GetUnit() const { return FieldText(m_unit, kUnitSize); }
  void SetCadName(std::string_view text) { SetField(m_cadName, kCadNameSize, text); }
  void SetCadVersion(std::string_view text) { SetField(m_cadVersion, kCadVersionSize, text); }
  void SetUnit(std::string_view text) { SetField(m_unit, kUnitSize, text); }

  uint8_t GetMode() const { return m_mode; }
  void SetMode(uint8_t mode) { m_mode = mode; }
  double GetResolution() const { return m_resolution; }
  void SetResolution(double value) { m_resolution = value; }
  double GetStep() const { return m_step; }
  void SetStep(double value) { m_step = value; }
  double GetSag() const { return m_sag; }
  void SetSag(double value) { m_sag = value; }
  // Three doubles: red, green, blue as the CAD plug-in writes them.
  const double* GetColor() const { return m_color; }
  void SetColor(double r, double g, double b);

  // True when the CAD-system name contains the text (case-sensitive), e.g. "CATIA V6".
  bool CadNameContains(std::string_view text) const;

  bool operator==(const vdModelHeader& other) const;

 private:
  static std::string FieldText(const char* field, std::size_t size);
  static void SetField(char* field, std::size_t size, std::string_view text);

  char m_cadName[kCadNameSize];
  char m_cadVersion[kCadVersionSize];
  char m_unit[kUnitSize];
  uint8_t m_mode = 0;
  uint8_t m_reserved = 0;
  double m_resolution = 0.0;
  double m_step = 0.0;
  double m_sag = 0.0;
  double m_color[3] = {0.0, 0.0, 0.0};
};
