// Free-space check of the converter: the output's file system must hold the input's size plus
// 8 MiB. The probe of free bytes can be replaced (tests stand in for a full disk).
#pragma once

#include <cstdint>

#include "convInterface.h"

constexpr uint64_t kConvSpareBytes = 0x800000;

// Free bytes available to this process on the file system of the folder; UINT64_MAX when the
// folder cannot be asked (the output then fails to open instead).
using convFreeSpaceProbe = uint64_t (*)(const char* folder);
// Installs a probe (null restores the real one) and returns the one installed before.
CONV_EXPORT convFreeSpaceProbe convSetFreeSpaceProbe(convFreeSpaceProbe probe);

// 2 when the output's folder has fewer free bytes than the input's size plus 8 MiB, else 0.
CONV_EXPORT int convCheckDiskSpace(const char* inputPath, const char* outputPath);
