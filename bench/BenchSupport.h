/*
 * Gives benchmarks a temporary program folder whose database is opened and migrated as at a first
 * start, aborting the process with the database's error on any failure, and a runner that creates
 * the QApplication before Google Benchmark runs.
 */
#pragma once

#include "common/AppPaths.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

// A program folder with a database from the template, as at a first start.
struct BenchDataFolder {
    QTemporaryDir dir;
    Database db;
    int decimals = 0;

    BenchDataFolder()
    {
        AppPaths::setProgramDir(dir.path());
        const DatabaseStartup startup = OpenAndMigrateDatabase(db, dir.path(), AppPaths::iniPath());
        if (startup.result != DatabaseOpenResult::Opened) {
            std::fprintf(stderr, "database: %s\n", qPrintable(db.lastError()));
            std::abort();
        }
        decimals = startup.quantityDecimals;
    }
    void script(const QString& sql)
    {
        if (!db.executeScript(sql)) {
            std::fprintf(stderr, "script: %s\n", qPrintable(db.lastError()));
            std::abort();
        }
    }
};

// Benchmarks of windows need a QApplication; headless unless told otherwise.
inline int RunQtBenchmarks(int argc, char** argv, void (*teardown)() = nullptr)
{
    // A platform that is already set is kept; only an unset one becomes offscreen, so no display
    // is needed.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Teardown runs before the QApplication is destroyed at return.
    if (teardown)
        teardown();
    return 0;
}
