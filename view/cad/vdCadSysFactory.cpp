/*
 * Hands out one shared adapter per CAD name and deletes it when nobody needs it. Creating a view's
 * adapter reuses or replaces the current one, adds a hold and binds the target; deleting takes the
 * hold back. The live list holds the adapters not yet deleted, and DeleteIfUnused is the one place
 * that frees them.
 */
#include "cad/vdCadSysFactory.h"

#include "cad/vdCadSysBase.h"
#include "cad/vdCatiaSys.h"
#include "cad/vdCatiaV6Sys.h"
#include "cad/vdDefaultSys.h"
#include "cad/vdNXSys.h"
#include "cad/vdProESys.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

// Keeps the factory's state and may touch the adapters' hold counts.
class vdCadSysFactory {
 public:
  static vdCadSysFactory& Get() {
    static vdCadSysFactory factory;
    return factory;
  }

  vdCadSysBase* current = nullptr;
  char name[32] = "DEFAULT";
  std::vector<vdCadSysBase*> live;

  static int& Holds(vdCadSysBase* a) { return a->m_holds; }

  // Spares the current adapter, so callers must change current before passing in the old one.
  void DeleteIfUnused(vdCadSysBase* adapter) {
    if (!adapter || adapter == current || Holds(adapter) > 0) return;
    live.erase(std::remove(live.begin(), live.end(), adapter), live.end());
    delete adapter;
  }

  // Compares addresses only and does not read through the argument, so null or an unknown pointer
  // simply finds nothing.
  vdCadSysBase* Find(vdICadSys* adapter) const {
    for (vdCadSysBase* a : live)
      if (static_cast<vdICadSys*>(a) == adapter) return a;
    return nullptr;
  }
};

namespace {
vdCadSysBase* MakeAdapter(const char* upper) {
  if (std::strcmp(upper, "DEFAULT") == 0) return new vdDefaultSys();
  if (std::strcmp(upper, "CATIA V6") == 0) return new vdCatiaV6Sys();
  if (std::strcmp(upper, "CATIA") == 0) return new vdCatiaSys();
  if (std::strcmp(upper, "PROE") == 0) return new vdProESys(QStringLiteral("Pro/ENGINEER"));
  if (std::strcmp(upper, "CREO") == 0) return new vdProESys(QStringLiteral("Creo Parametric"));
  if (std::strcmp(upper, "NX") == 0) return new vdNXSys();
  return new vdDefaultSys();
}
}  // namespace

vdICadSys* vdCreateCadSys(const QString& cadName, const vdCadTarget& target) {
  vdCadSysFactory& f = vdCadSysFactory::Get();
  const QByteArray bytes = cadName.toLatin1();
  char upper[32] = {0};
  const int length = std::min<int>(static_cast<int>(bytes.size()), 31);
  for (int i = 0; i < length; ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i])));
  // The null check matters at the start, when the name is already "DEFAULT" but no adapter exists.
  // An unknown name such as "abc" gets a default adapter but is stored as "ABC", so asking again
  // reuses it.
  if (!f.current || std::strcmp(f.name, upper) != 0) {
    vdCadSysBase* previous = f.current;
    f.current = MakeAdapter(upper);
    f.live.push_back(f.current);
    std::memcpy(f.name, upper, sizeof upper);
    f.DeleteIfUnused(previous);
  }
  ++vdCadSysFactory::Holds(f.current);
  // A reused adapter is bound afresh, so it now serves the latest caller's view.
  f.current->BindTarget(target);
  return f.current;
}

void vdDeleteCadSys(vdICadSys* adapter) {
  vdCadSysFactory& f = vdCadSysFactory::Get();
  vdCadSysBase* a = f.Find(adapter);
  if (!a) return;
  if (vdCadSysFactory::Holds(a) > 0) --vdCadSysFactory::Holds(a);
  // The target may be the releasing view's camera: forget it. Views that still hold the adapter
  // bind themselves again before every event and draw they hand over.
  a->BindTarget(vdCadTarget());
  f.DeleteIfUnused(a);
}

vdICadSys* vdGetCurrentCadSys() { return vdCadSysFactory::Get().current; }

QString vdGetCurrentCadName() { return QString::fromLatin1(vdCadSysFactory::Get().name); }

// A held adapter outlives the reset: with one hold the live count stays 1 until vdDeleteCadSys
// gives it back.
void vdResetCadSysFactory() {
  vdCadSysFactory& f = vdCadSysFactory::Get();
  vdCadSysBase* previous = f.current;
  f.current = nullptr;
  std::strcpy(f.name, "DEFAULT");
  f.DeleteIfUnused(previous);
}

int vdGetLiveCadSysCount() { return static_cast<int>(vdCadSysFactory::Get().live.size()); }
