// Placeholder translation unit until the viewer library's classes land.
namespace plexa_detail { int Placeholder() { return 0; } }
