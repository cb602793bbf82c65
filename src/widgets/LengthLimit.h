#pragma once

class QLineEdit;
class QPlainTextEdit;

// Stops typing at the length the column stores: an edit that would make the
// text longer is refused as a whole, so no text is ever cut short (nor a
// character split) to fit.
void LimitLength(QLineEdit* edit, int maxLength);
void LimitLength(QPlainTextEdit* edit, int maxLength);
