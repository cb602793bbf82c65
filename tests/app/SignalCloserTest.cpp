#include "app/SignalCloser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

TEST(SignalCloserTest, EachStopSignalClosesTheWindow)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QWidget window;
        window.show();
        SignalCloser closer(&window);
        std::raise(signalNumber);
        const QDeadlineTimer deadline(2000);
        while (window.isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(window.isVisible()) << "signal " << signalNumber;
    }
}
