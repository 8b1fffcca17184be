// convApi: the converter behind convInterface::CreateInstance. No data of its own.
#pragma once

#include "convInterface.h"

class convApi : public convInterface {
public:
  // 1 the input does not exist; 3 it cannot be read (no read permission in its mode bits, a
  // folder, or not a complete version-2.0 file); 2 too little free space; 7 a file did not open
  // or the output names the input; 0 converted.
  int Convert(const char* inputPath, const char* outputPath) override;
};

// Reads the input and writes the converted output; 0, 3 (damaged input) or 7 (a file did not
// open, or a write, the close or the rename of the output failed; no output is left then).
int convRunWriter20To21(const char* inputPath, const char* outputPath);
