// rwtklResultsFile: the exported-results file (.vdx, and .vdr for the copy handed over on the
// command line): one analysis of one model.
//
// Layout, little-endian, [n] meaning an int32 n and then n bytes:
//   version text (15 bytes, zero-padded), "START VDX" (15), [248] header,
//   the analysis blocks: the thickness checker's block ([20] part A, [312] colour band, region
//   list) when the header starts with "ThicknessChecker" and its terminator, else the section
//   block ([20] part A, [44] part B, [312] colour band, region list),
//   region list: [76] header (region count at 52), per region [456] record (point count at 444)
//   and per point [16],
//   [48] record-size table (twelve int32), int32 body-group count 1, int32 body count, each
//   body's part (body record, vertices, face records, section-face records), "END VDX" (15).
// Older layouts read as well: version "2.1" section files have no region list; version "2.0"
// files (written by the converter of old exchange files) carry the section block as part B,
// part A, colour band without a region list, and 64-byte facet records.
//
// Writing goes to a new file in the target's folder that is renamed over the target only once
// every byte was written and the file closed: a failed export leaves an existing file whole and
// no partial file behind. Reading checks every count against the bytes present and every index
// it reads, and takes the file in only when all of it is good: a damaged file changes neither
// the session nor the record. Not thread-safe for one session.
#pragma once

class rwtklSession;
class rwtklImpExpData;

// 1 written, 0 not written (the file could not be created, a write or the close failed, or the
// rename failed); the target is then as it was.
int rwtklWriteResultsFile(rwtklSession* session, const char* path, rwtklImpExpData* record);
// 1 read; 0 when the file does not open, is damaged, or the session already holds bodies.
int rwtklReadResultsFile(rwtklSession* session, const char* path, rwtklImpExpData* record);
// The header's CAD-system name and CAD version (each at most 29 characters and a terminator)
// into buffers of at least 30 bytes; 1 read, 0 not opened or too short (buffers untouched).
int rwtklPeekResultsFile(const char* path, char* cadName, char* cadVersion);
