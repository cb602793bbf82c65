/*
 * Holds the two dialog implementations as file-level pointers and picks between them: an installed
 * replacement wins over the standard one, and the two helpers send the usual OK box and Yes/No
 * question through whichever is current.
 */
#include "common/Dialogs.h"

#include <QtGlobal>

namespace {

Dialogs* standard = nullptr;
Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::current()
{
    Dialogs* dialogs = installed ? installed : standard;
    // With neither pointer set, qFatal stops the program rather than returning a dangling
    // reference.
    if (!dialogs)
        qFatal("no dialogs: start-up sets the standard ones before any window opens");
    return *dialogs;
}

void Dialogs::install(Dialogs* dialogs) { installed = dialogs; }

void Dialogs::setStandard(Dialogs* dialogs) { standard = dialogs; }

void showMessage(QWidget* parent, const QString& text, DialogIcon icon, const QString& title)
{
    Dialogs::current().message(parent, title, text, icon, DialogButtons::Ok, DialogAnswer::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return Dialogs::current().message(parent, title, text, DialogIcon::Question, DialogButtons::YesNo,
                                      DialogAnswer::Yes)
        == DialogAnswer::Yes;
}
