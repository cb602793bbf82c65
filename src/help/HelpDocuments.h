#pragma once

#include <QString>
#include <functional>

// The two guides the program carries and writes out beside itself on request.
enum class HelpDocument { UserGuide, PrintingGuide };

// The document's title, which names its file and its source text.
QString HelpDocumentTitle(HelpDocument document);

// Where the document is written: the program's folder and its file name.
QString HelpDocumentPath(HelpDocument document);

// Writes the carried document to HelpDocumentPath, replacing any file there,
// and hands the path to the system to open. When the system has nothing to
// open it with, the same guide shows in a window of the program, over the
// active window. Returns the path.
QString OpenHelpDocument(HelpDocument document);

// How a written file is opened; false when nothing opened it. The default
// asks the desktop to open it with the application registered for its type;
// tests install a recorder.
using DocumentOpener = std::function<bool(const QString& path)>;
// An empty opener restores the default.
void SetDocumentOpener(DocumentOpener opener);
