#pragma once

#include "receipt/RecordingPrinter.h"
#include "session/MenuCatalogue.h"
#include "session/OrderSession.h"
#include "storage/Connection.h"

// A till without a window on an open shop: the order session with the
// shop's menu and a recording printer, its first order started.
struct TillSession {
    explicit TillSession(Connection& db) : session(db, printer)
    {
        catalogue.load(db);
        session.draft().setCatalogue(&catalogue);
        session.StartFirstOrder();
    }
    OrderDraft& draft() { return session.draft(); }

    RecordingPrinter printer;
    MenuCatalogue catalogue;
    OrderSession session;
};
