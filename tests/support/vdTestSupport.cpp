// The test-support library: parts of known wall thickness built in code (see vdTestParts.h once present).
namespace vdtest {
int SupportLibraryVersion() { return 1; }
}  // namespace vdtest
