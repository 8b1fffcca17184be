// convInterface: the exchange-file converter Morvex. It copies an exchange file (.vdx, .vdr) of
// the old version 2.0 into today's layout (length-prefixed blocks, a record-size table, facet
// centroids) so that the toolkit's reader loads it. The library keeps no state, writes no log
// and shows nothing; it reports through its result code only, on the caller's thread.
//
// Use, once per conversion:
//   convTempCopy copy;                                   // convTempCopy.h
//   if (!copy.Create(input)) ...;                        // a new private folder in the temp folder
//   std::unique_ptr<convInterface> conv(convInterface::CreateInstance());
//   const int rc = conv->Convert(input, copy.GetPath());
//   ... load copy.GetPath() when rc is convConverted ...
//   // copy's destructor removes the converted file and its folder, whatever happened
#pragma once

#define CONV_EXPORT __attribute__((visibility("default")))

// Result codes of convInterface::Convert.
enum convResult : int {
  convConverted = 0,
  convInputMissing = 1,
  convNoDiskSpace = 2,   // the output's file system has fewer free bytes than the input plus 8 MiB
  convInputNotReadable = 3,  // also an input that is not a complete version-2.0 exchange file
  convFileNotOpened = 7,     // the input or the output did not open (or the output is the input)
};

class CONV_EXPORT convInterface {
public:
  convInterface();
  convInterface(const convInterface&);
  // Copies nothing and returns the object itself.
  convInterface& operator=(const convInterface&);
  // The object may be deleted through the interface (it holds no data).
  virtual ~convInterface();

  // Converts the version-2.0 file at inputPath into today's layout at outputPath, which must be
  // another file. The output is written under a new name beside it and renamed only when
  // complete: on any result but 0 no output file is left (an existing one stays as it was).
  virtual int Convert(const char* inputPath, const char* outputPath) = 0;

  // A new converter; the caller owns it.
  static convInterface* CreateInstance();
};
