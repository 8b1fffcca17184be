// Installs the program's string table (vdLoadString, which a translated string file may
// replace) as the source of the regions' displayed status texts. Called once at start-up, after
// the string file is loaded; without it the regions use the English texts.
#pragma once

void vdInstallRegionStatusStrings();
