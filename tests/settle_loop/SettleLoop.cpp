// One till of the tests of several tills on one server, as a process of its
// own: settles COUNT orders through the order session on the shop in SCHEMA,
// each of one to three 王老吉 for one of five telephones, and prints the sum
// charged. Exits 1 when a settle was refused, 2 when it could not start.
//   settle_loop URI SCHEMA COUNT PROGRAM-FOLDER
#include "common/AppPaths.h"
#include "storage/postgres/PgConnection.h"
#include "support/ScriptedDialogs.h"
#include "support/TillSession.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: settle_loop URI SCHEMA COUNT PROGRAM-FOLDER\n");
        return 2;
    }
    AppPaths::setProgramDir(args[4]);
    PgConnection db;
    if (!db.open(args[1], {}, args[2])) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 2;
    }
    ScriptedDialogs dialogs;
    TillSession till(db);
    OrderSession& session = till.session;
    OrderDraft& draft = till.draft();

    const int count = args[3].toInt();
    double charged = 0;
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        if (!draft.AddLine(QStringLiteral("王老吉"), QString::number(1 + i % 3))) {
            std::fprintf(stderr, "no item 王老吉 on the menu\n");
            return 2;
        }
        draft.setField(OrderField::Telephone, QStringLiteral("1390000000") + QString::number(i % 5));
        const double amount = draft.field(OrderField::Charged).toDouble();
        session.SettleOrder();
        till.printer.jobs.clear();
        // A stored order is printed and the form cleared; a refused one stays.
        if (draft.lines().lineCount() == 0) {
            charged += amount;
            continue;
        }
        ++refused;
        std::fprintf(stderr, "settle %d refused: %s\n", i, qPrintable(dialogs.messages().join(u' ')));
        session.Clear();
    }
    std::printf("%.2f\n", charged);
    return refused == 0 ? 0 : 1;
}
