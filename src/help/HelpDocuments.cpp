#include "help/HelpDocuments.h"

#include "common/AppPaths.h"
#include "common/FileBytes.h"
#include "help/HelpWindow.h"
#include "resources/CarriedResources.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The desktop's open call often only starts xdg-open and reports success
// whether or not any application takes the file; where xdg-mime can tell, a
// file type without an application counts as not opened.
bool desktopHasApplicationFor(const QString& path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool openWithDesktop(const QString& path)
{
    return desktopHasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener& opener()
{
    static DocumentOpener current = openWithDesktop;
    return current;
}

QString fileName(HelpDocument document) { return HelpDocumentTitle(document) + QStringLiteral(".docx"); }

// A failed write (full disk, the old copy locked by a word processor) leaves
// the previous file whole instead of a truncated document.
void writeCarriedBytes(HelpDocument document, const QString& path)
{
    const QByteArray carried = CarriedBytes(QStringLiteral(":/help/") + fileName(document));
    if (carried.isEmpty())
        return;
    WriteFileBytes(path, carried);
}

} // namespace

QString HelpDocumentTitle(HelpDocument document)
{
    switch (document) {
    case HelpDocument::UserGuide: return QStringLiteral("怎样使用软件");
    case HelpDocument::PrintingGuide: return QStringLiteral("打印不了怎么办");
    }
    return {};
}

QString HelpDocumentPath(HelpDocument document)
{
    return AppPaths::programDir() + u'/' + fileName(document);
}

QString OpenHelpDocument(HelpDocument document)
{
    const QString path = HelpDocumentPath(document);
    writeCarriedBytes(document, path);
    if (!opener()(path))
        ShowHelpWindow(HelpDocumentTitle(document), QApplication::activeWindow());
    return path;
}

void SetDocumentOpener(DocumentOpener replacement)
{
    opener() = replacement ? std::move(replacement) : DocumentOpener(openWithDesktop);
}
