// The factory of CAD-system adapters and the program-wide adapter state.
//
// vdCreateCadSys upper-cases the CAD name (C library mapping, at most 31 characters) and answers
// the current adapter when it was made for the same name; otherwise it makes a new one
// ("DEFAULT" default, "CATIA V6", "CATIA", "PROE" as "Pro/ENGINEER", "CREO" as "Creo Parametric",
// "NX"; anything else the default) which becomes the current adapter. Every answer counts as one
// hold of the calling view, given back with vdDeleteCadSys when the view goes. An adapter lives
// while it is current or some view holds it, so a replaced adapter that a view still uses stays
// valid until that view releases it. User-interface thread only.
#pragma once

#include "cad/vdCadTarget.h"

#include <QString>

class vdICadSys;

// The new hold's adapter, bound to the target (never null).
vdICadSys* vdCreateCadSys(const QString& cadName, const vdCadTarget& target);
// Gives back one hold; the adapter is deleted once it is neither current nor held. Null and an
// adapter the factory does not know are ignored.
void vdDeleteCadSys(vdICadSys* adapter);

// The current adapter (null at start) and the name it was made for ("DEFAULT" at start).
vdICadSys* vdGetCurrentCadSys();
QString vdGetCurrentCadName();
// Tests: lets go of the current adapter (deleted unless held) and restores the start state.
void vdResetCadSysFactory();
// Tests: the number of adapters alive.
int vdGetLiveCadSysCount();
