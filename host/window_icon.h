#pragma once
// The window's icon, written beside the art by the art generator and read by
// the window: 64x64 pixels as raw RGBA bytes, so no picture decoder is needed.
namespace zwerk::host {

inline constexpr const char* kWindowIconFile = "zwerk-day-icon.rgba";
inline constexpr int kWindowIconSize = 64;

}  // namespace zwerk::host
