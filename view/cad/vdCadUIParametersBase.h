// vdCadUIParametersBase: vdICadUIParameters over stored values. The looks of the CAD systems
// (vdProEUIParameters, vdCatiaUIParameters, vdNXUIParameters, vdDefaultUIParameters) only set
// the values in their constructors.
//
// Constant after construction; embedded in its adapter. Any thread may read.
#pragma once

#include "cad/vdICadUIParameters.h"

class vdCadUIParametersBase : public vdICadUIParameters {
 public:
  struct Values {
    uint32_t back, color1, color2, text, color4, color5, header1, header2, headerText, color9;
    int expandBitmap, collapseBitmap;
  };

  uint32_t GetBackColor() const override { return m_values.back; }
  uint32_t GetColor1() const override { return m_values.color1; }
  uint32_t GetColor2() const override { return m_values.color2; }
  uint32_t GetTextColor() const override { return m_values.text; }
  uint32_t GetColor4() const override { return m_values.color4; }
  uint32_t GetColor5() const override { return m_values.color5; }
  uint32_t GetHeaderColor1() const override { return m_values.header1; }
  uint32_t GetHeaderColor2() const override { return m_values.header2; }
  uint32_t GetHeaderTextColor() const override { return m_values.headerText; }
  uint32_t GetColor9() const override { return m_values.color9; }
  int GetExpandBitmapId() const override { return m_values.expandBitmap; }
  int GetCollapseBitmapId() const override { return m_values.collapseBitmap; }
  ~vdCadUIParametersBase() override;

 protected:
  explicit vdCadUIParametersBase(const Values& values) : m_values(values) {}

 private:
  Values m_values;
};
