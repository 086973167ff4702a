#pragma once
// How the program's choice lists take what is typed into them.
//
// An editable list completes the typed text with the first entry it begins.
// The entry so completed, or typed whole, becomes the list's current entry in
// its own spelling: the arrow keys move on from it, and a window reading the
// choice reads the entry shown. Leaving the list (Tab, Enter, a click
// elsewhere) then tells the window of the choice once, as picking it from the
// list would.
//
// A drop-down list that takes no typing searches its entries by the letters
// typed in quick succession; a blank typed in the middle of that search goes
// on searching ("ROSSI MARIO" finds ROSSI MARIO) instead of opening the list.
//
// One filter on the application does both for every list of every window;
// the program installs it as its application starts.

class QComboBox;

// The filter, installed once on the running application (more calls do nothing).
void installa_scelta_completata();
