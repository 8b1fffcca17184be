#include "cad/vdProESys.h"

vdProESys::vdProESys(const QString& cadName) : m_cadName(cadName) {}
vdProESys::~vdProESys() = default;
