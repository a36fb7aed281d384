#pragma once
// The main window's share of the version check: the background timer, the
// new-version link it shows or hides, and the link to the maker's site.

class QWidget;
class TFPragmoreFirmWare;
class UpdateCheckScheduler;

// Creates the window's background check (running when both internet options
// are set), fills the new-version and maker-site links and keeps their texts
// in the current language.
void installUpdateCheck(TFPragmoreFirmWare& window);

// The background check installed on `window`, or null.
UpdateCheckScheduler* updateCheckSchedulerOf(QWidget* window);
