/*
 * Turns SIGINT, SIGTERM and SIGHUP into a close of one window. The handler only writes one byte
 * into a socket pair. A QSocketNotifier on the other end wakes the Qt event loop, which reads the
 * byte and closes the window there. The pair lives in a file-scope array shared by the handler and
 * the object, and the destructor restores default handling before closing both ends.
 */
#include "app/SignalCloser.h"

#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// This runs inside the signal handler, so it only calls write; the byte's value means nothing,
// only its arrival counts.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

SignalCloser::SignalCloser(QWidget* window) : m_window(window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        m_window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The terminal or session going away closes the form as an orderly stop does.
    sigaction(SIGHUP, &action, nullptr);
}

SignalCloser::~SignalCloser()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
