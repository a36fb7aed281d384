#pragma once
// Opening the update dialog of the converter type and the ping test from the
// main window's steps. Each dialog is created once, as a child of the main
// window, and reused.

struct StepContext;

// After a successful compile ("Update Device"): opens, modally, the update
// dialog of the converter type: CAN for types 10 and 12, USB for type 13,
// Ethernet for every other type (type 7 hands over BACnet_Type of pargen.xml).
void openUpdateDialog(StepContext& ctx);

// "Ping Device": opens the ping test modally.
void openPingTest(StepContext& ctx);
