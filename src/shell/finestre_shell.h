#pragma once

// The shell's own windows join the register the subsystems fill; the main
// window does it before it builds its menus.
void registra_finestre_shell();
