#include "common/Dialogs.h"

#include <QtGlobal>

// The choice of dialogs lives apart from the Qt dialogs themselves, so that
// code without windows (the order session) asks its questions through the
// same seam.
namespace {

Dialogs* installed = nullptr;
Dialogs* standard = nullptr;

} // namespace

Dialogs& Dialogs::current()
{
    if (installed)
        return *installed;
    if (!standard)
        qFatal("No dialogs: a program without windows must install its own");
    return *standard;
}

void Dialogs::install(Dialogs* dialogs) { installed = dialogs; }

void Dialogs::setStandard(Dialogs* dialogs) { standard = dialogs; }
