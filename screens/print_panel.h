#pragma once
#include <string_view>

#include "device/device.h"
#include "screens/panel_texts.h"

namespace zwerk {

// Prints one fixed text (UTF-8 in the source) at the cursor and ends the line.
void PrintText(Device& device, std::string_view utf8);
// Sets the cursor to each line's row and prints it, in the current text colour.
void PrintPanel(Device& device, const TextPanel& panel);

}  // namespace zwerk
