#pragma once

#include "common/Dialogs.h"

// The program's standard dialogs, on Qt's message boxes, input dialogs and
// file dialogs; start-up makes them `Dialogs::setStandard`.
Dialogs& qtDialogs();
