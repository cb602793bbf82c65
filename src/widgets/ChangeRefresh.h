#pragma once

#include "session/ShopChanges.h"

#include <functional>

class QWidget;

// Runs `refresh` when `changes` tells `signal` (another till changed what
// `window` shows), as soon as the window is the one being worked in: while a
// question, a dialog or a menu is open over it, the refresh waits until it is
// closed, so no list moves under an answer and no row under a command.
// Nothing happens without `changes`. The helper lives as long as the window.
void RefreshOnChange(QWidget* window, ShopChanges* changes, void (ShopChanges::*signal)(),
                     std::function<void()> refresh);
