#include "common/vdPath.h"

vdPath::vdPath(const QString& path) : m_full(path) {
  if (path.isEmpty()) return;
  const qsizetype slash = path.lastIndexOf(u'/');
  m_folder = path.left(slash + 1);
  const QString rest = path.mid(slash + 1);
  const qsizetype dot = rest.lastIndexOf(u'.');
  if (dot >= 0) {
    m_name = rest.left(dot);
    m_extension = rest.mid(dot);
  } else {
    m_name = rest;
  }
  // "part.prt.vd" names the model "part": the tessellators append ".vd" to the CAD file's name.
  // A leading dot alone (".hidden.vd") is part of the name, and ".VD" is not a model extension.
  if (!m_name.isEmpty() && m_name.indexOf(u'.', 1) > 0 && m_extension == QLatin1String(".vd"))
    m_name = m_name.left(m_name.lastIndexOf(u'.'));
}
