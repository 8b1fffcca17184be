// rwtklMeshFile: reading and writing a body as a simple triangle file, chosen by extension.
//
// Read: ".stl"/".STL" (ASCII or binary STL, coordinates multiplied by the factor, topology built
// afterwards) and ".xml" (triangles with a value each; no factor, no topology). Write: ".stl"
// (ASCII), ".xml", ".pt" (points) and ".val" (points, normal and value per facet).
// Every reader adds one new face to the body and puts all triangles into it; a stored triangle
// (P1, P2, P3) becomes the facet (P3, P2, P1), so facet normals point into the material.
// Numbers are parsed and formatted in the C locale whatever the process locale is; lines may be
// of any length and may end in "\r\n". A read returns 1 only when the file was read to its
// regular end; a truncated or corrupt file gives 0 and keeps what was read before the fault.
// Refused (0): an empty file; a binary STL whose size is not 84 + 50 x its triangle count (a
// file of exactly that size is binary whatever its header says, and one is read as binary only
// then); a text STL that ends before its "endsolid" line (blank lines are skipped) or holds a
// malformed number ("+-1", "1.5abc", "nan"); and any file with a point beyond the coordinates a
// body can hold (rwtklCoordinateLimit) after the factor. Such a file adds no face (binary STL,
// empty files) or keeps what was read before the fault.
// Writers go through rwtklAtomicFile (a temporary file in the target's folder, renamed when
// complete); a file that cannot be created is skipped. Not thread-safe for one body; distinct
// bodies are fine.
#pragma once

class rwtklLibBody;

// By extension; 0 for another extension or a failed read.
int rwtklReadMeshFile(rwtklLibBody* body, const char* path, double factor);
int rwtklReadStlFile(rwtklLibBody* body, const char* path, double factor);
int rwtklReadXmlFile(rwtklLibBody* body, const char* path);

// By extension (exact, case-sensitive endings); always 0. Another ending writes nothing.
int rwtklWriteMeshFile(rwtklLibBody* body, const char* path);
// Each returns 1 when the file was written completely, 0 otherwise.
int rwtklWriteStlFile(rwtklLibBody* body, const char* path);
int rwtklWriteXmlFile(rwtklLibBody* body, const char* path);
int rwtklWritePointFile(rwtklLibBody* body, const char* path);
int rwtklWriteValueFile(rwtklLibBody* body, const char* path);
