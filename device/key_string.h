#pragma once
// Key strings as a poll returns them: empty, one character, or 0 and a scan code.
#include <string>
#include <string_view>

namespace zwerk::keys {

inline std::string Extended(unsigned char scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

inline constexpr unsigned char kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;

inline const std::string kUp = Extended(kScanUp);
inline const std::string kDown = Extended(kScanDown);
inline const std::string kLeft = Extended(kScanLeft);
inline const std::string kRight = Extended(kScanRight);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kSpace = " ";

}  // namespace zwerk::keys
