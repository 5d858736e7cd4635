// Placeholder until the main menu lands.
#include "shell/main_menu.h"
#include "screens/exit_screen.h"
namespace zwerk {
TopState MainMenu(Game& game) { ExitScreen(game); }
}  // namespace zwerk
