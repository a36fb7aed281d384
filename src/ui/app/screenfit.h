#pragma once
// Every window of the program fits the screen it opens on: a dialog whose
// size (from its code or its contents) is larger than the screen's free area
// is made smaller, title bar and border included, and moved so that its
// buttons are on the screen. Installed once for the whole program by the
// main window.

class QWidget;

// Shrinks and moves `window` into its screen's available area.
void fitToScreen(QWidget& window);
// Fits every top-level window to its screen when it is shown.
void installScreenFit();
