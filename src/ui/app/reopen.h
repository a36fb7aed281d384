#pragma once
// The dialogs are created once and shown again at every use. Each opening
// starts alike: in the normal window state (a dialog maximised or minimised
// at its last use does not come back so) and centred over its parent window,
// computed afresh, so it never creeps across the screen.

class QDialog;

void prepareReopen(QDialog& dialog);
// prepareReopen, then the modal run.
int execReopened(QDialog& dialog);
