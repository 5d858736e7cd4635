/*
 * Turns UTF-8 text into code page 437 bytes and prints it, a panel's lines each on the row after
 * the last.
 */
#include "screens/print_panel.h"

#include "device/cp437.h"

namespace zwerk {

void PrintText(Device& device, std::string_view utf8) { device.PrintLine(Utf8ToCp437(utf8)); }

void PrintPanel(Device& device, const TextPanel& panel) {
  int row = panel.firstRow;
  for (std::string_view line : panel.lines) {
    device.SetTextCursor(row++, panel.column);
    PrintText(device, line);
  }
}

}  // namespace zwerk
