#pragma once

class QDialog;
class QWidget;

// Runs `dialog` like QDialog::exec() and returns its result, but keeps every key
// typed meanwhile: Qt drops keys aimed at a window blocked by a modal dialog, and
// until the window system has mapped and focused the dialog, keys typed right
// after the one that opened it (a scanner, a fast cashier) still go to the old
// window. So the dialog runs non-modal and modality is emulated: keys aimed at
// any other window of the program go, in order, to the dialog's focus widget;
// clicks, the wheel, shortcuts and closing there do nothing. The dialog's parent
// is activated again afterwards. A dialog placed inside another window (not a
// window of its own) takes the keyboard when shown and gives it back to
// `focusBefore` the moment it closes. Safe to nest, and to delete the dialog
// meanwhile (the result is then Rejected).
int execWithTypeAhead(QDialog& dialog, QWidget* focusBefore = nullptr);
