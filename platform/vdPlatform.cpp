// Placeholder translation unit until the platform layer's classes land.
namespace vdplatform_detail { int Placeholder() { return 0; } }
