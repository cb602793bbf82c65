/*
 * Implements PrinterLink once for each kind of address, with For() choosing the class and
 * DeviceOpenFailureText() wording open failures. Network and serial links block on Qt devices. The
 * device-file link uses a non-blocking POSIX descriptor that waits with poll(). The queue link
 * hands the bytes to CUPS as a raw job. Callers open() first, then ask() or send(), and each call
 * bounds its own waiting with a QDeadlineTimer built from the milliseconds it receives.
 */
#include "printing/PrinterLink.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

#include <cups/cups.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString timeOutText() { return QStringLiteral("打印机在规定时间内没有收完数据。"); }

// Waits for bytes on a Qt device until `count` arrived or the time is up.
QByteArray readAnswer(QIODevice& device, int count, int timeoutMs)
{
    // The loop takes whatever is already buffered, then waits for more until the deadline. The
    // read after the loop picks up bytes that arrived while the loop was deciding to stop. The
    // answer may be shorter than `count`; with a count of 0 it is empty.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray answer;
    while (answer.size() < count) {
        answer += device.read(count - answer.size());
        if (answer.size() >= count || deadline.hasExpired() || !device.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    answer += device.read(count - answer.size());
    return answer;
}

// Writes everything on a Qt device whose writes are buffered.
bool writeAll(QIODevice& device, const QByteArray& bytes, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // On a buffered device, write() queues everything or fails. The loop then waits until the
    // buffer has drained to the operating system, which does not mean the printer has printed it.
    if (device.write(bytes) != bytes.size())
        return false;
    while (device.bytesToWrite() > 0)
        if (deadline.hasExpired() || !device.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    return true;
}

class NetworkLink final : public PrinterLink {
public:
    explicit NetworkLink(const PrinterAddress& address) : m_address(address) {}

    QString open(int timeoutMs) override
    {
        // connectToHost() only starts the connection; waitForConnected() blocks for at most
        // timeoutMs.
        m_socket.connectToHost(m_address.host, quint16(m_address.port));
        if (m_socket.waitForConnected(timeoutMs))
            return {};
        return QStringLiteral("连接不上网络打印机 %1:%2（%3），请检查打印机是否开机、网线是否接好。")
            .arg(m_address.host)
            .arg(m_address.port)
            .arg(m_socket.error() == QAbstractSocket::SocketTimeoutError ? QStringLiteral("连接超时")
                                                                          : m_socket.errorString());
    }
    bool answers() const override { return true; }
    QByteArray ask(const QByteArray& request, int count, int timeoutMs) override
    {
        if (!writeAll(m_socket, request, timeoutMs))
            return {};
        return readAnswer(m_socket, count, timeoutMs);
    }
    QString send(const QByteArray& bytes, int timeoutMs) override
    {
        if (writeAll(m_socket, bytes, timeoutMs))
            return {};
        // This separates a printer that dropped the connection from one that is still connected
        // but too slow to accept the data.
        return m_socket.state() == QAbstractSocket::ConnectedState ? timeOutText()
                                                                   : QStringLiteral("打印机断开了连接。");
    }

private:
    PrinterAddress m_address;
    QTcpSocket m_socket;
};

class SerialLink final : public PrinterLink {
public:
    explicit SerialLink(const PrinterAddress& address) : m_address(address) {}

    // The time limit is unused: opening a serial port does not wait for the printer.
    QString open(int) override
    {
        m_port.setPortName(m_address.path);
        if (!m_port.open(QIODevice::ReadWrite)) {
            // A permission error is reported through the device-file wording so that the operator
            // learns which group to join.
            if (m_port.error() == QSerialPort::PermissionError)
                return DeviceOpenFailureText(m_address.path, EACCES);
            return QStringLiteral("打不开串口 %1：%2").arg(m_address.path, m_port.errorString());
        }
        // Only baud rate and flow control are set after opening; data bits, parity and stop bits
        // stay as QSerialPort has them.
        m_port.setBaudRate(m_address.baud);
        m_port.setFlowControl(m_address.flow == PrinterAddress::Flow::Hardware   ? QSerialPort::HardwareControl
                              : m_address.flow == PrinterAddress::Flow::Software ? QSerialPort::SoftwareControl
                                                                                  : QSerialPort::NoFlowControl);
        return {};
    }
    bool answers() const override { return true; }
    QByteArray ask(const QByteArray& request, int count, int timeoutMs) override
    {
        // Stale input is discarded so that a late answer to an earlier request is not read as this
        // one.
        m_port.clear(QSerialPort::Input);
        if (!writeAll(m_port, request, timeoutMs))
            return {};
        return readAnswer(m_port, count, timeoutMs);
    }
    QString send(const QByteArray& bytes, int timeoutMs) override
    {
        return writeAll(m_port, bytes, timeoutMs) ? QString() : timeOutText();
    }

private:
    PrinterAddress m_address;
    QSerialPort m_port;
};

// A USB printer's device file (or anything that takes the bytes as a file).
class DeviceFileLink final : public PrinterLink {
public:
    explicit DeviceFileLink(const PrinterAddress& address) : m_path(address.path) {}
    ~DeviceFileLink() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    QString open(int) override
    {
        // Not blocking: a device with no printer behind it must not hang the
        // sender. Appending: a plain file standing in for the device keeps every receipt.
        const QByteArray path = QFile::encodeName(m_path);
        constexpr int flags = O_APPEND | O_NONBLOCK | O_CLOEXEC;
        // Only a device can answer the status request; read back, a file or
        // a pipe would give its own contents or the request itself. A device
        // the user may only write to is used write-only.
        struct stat info {};
        // Only a character device is opened read-write. If that open fails, for example on a
        // device the user may only write to, it falls back to write-only. m_readable then stays
        // false, so answers() reports that no status can be asked.
        if (::stat(path.constData(), &info) == 0 && S_ISCHR(info.st_mode)) {
            m_fd = ::open(path.constData(), O_RDWR | flags);
            m_readable = m_fd >= 0;
        }
        if (m_fd < 0)
            m_fd = ::open(path.constData(), O_WRONLY | flags);
        return m_fd >= 0 ? QString() : DeviceOpenFailureText(m_path, errno);
    }
    bool answers() const override { return m_readable; }
    bool maySilence() const override { return true; }
    QByteArray ask(const QByteArray& request, int count, int timeoutMs) override
    {
        QDeadlineTimer deadline(timeoutMs);
        char buffer[64];
        // An answer that came too late for an earlier request is not this one.
        while (::read(m_fd, buffer, sizeof buffer) > 0) {
        }
        if (!send(request, timeoutMs).isEmpty())
            return {};
        QByteArray answer;
        while (answer.size() < count) {
            // Each read asks for no more than what is still missing, capped at the 64-byte buffer.
            const ssize_t got = ::read(m_fd, buffer, size_t(std::min<qsizetype>(count - answer.size(), sizeof buffer)));
            if (got > 0) {
                answer.append(buffer, got);
                continue;
            }
            // End of file or a real error ends the answer early. EAGAIN and EINTR wait on poll()
            // for the time left, and a poll() result of 0 (timed out) ends it too.
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                break;
            pollfd waiting{m_fd, POLLIN, 0};
            if (deadline.hasExpired() || ::poll(&waiting, 1, int(deadline.remainingTime())) <= 0)
                break;
        }
        return answer;
    }
    QString send(const QByteArray& bytes, int timeoutMs) override
    {
        QDeadlineTimer deadline(timeoutMs);
        qsizetype done = 0;
        while (done < bytes.size()) {
            // A partial write resumes from `done`.
            const ssize_t written = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (written > 0) {
                done += written;
                continue;
            }
            // When the device buffer is full (EAGAIN), or nothing was written, it waits for the
            // device to become writable until the deadline and then reports a timeout.
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return QStringLiteral("向打印机写入失败：") + QString::fromLocal8Bit(std::strerror(errno));
            pollfd waiting{m_fd, POLLOUT, 0};
            if (deadline.hasExpired() || ::poll(&waiting, 1, int(deadline.remainingTime())) <= 0)
                return timeOutText();
        }
        return {};
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_readable = false;
};

// A system print queue in raw mode: the queue passes the bytes on unchanged.
class PrintQueueLink final : public PrinterLink {
public:
    PrintQueueLink(const PrinterAddress& address, const QString& jobName)
        : m_queue(address.path.toUtf8()), m_jobName(jobName.toUtf8())
    {
    }

    // A queue that is not there is told before any job, not as a receipt cut off.
    QString open(int) override
    {
        // A null result means the queue was not found on the default server. The destination is
        // freed at once because only its existence is checked.
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.constData(), nullptr);
        if (!dest)
            return failure();
        cupsFreeDests(1, dest);
        return {};
    }
    QString send(const QByteArray& bytes, int) override
    {
        // A job id of 0 means CUPS refused to create the job.
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, m_queue.constData(), m_jobName.constData(), 0, nullptr);
        if (job == 0)
            return failure();
        // CUPS_FORMAT_RAW passes the bytes through without filters; the final argument marks this
        // as the job's last document.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_queue.constData(), job, m_jobName.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE)
            return failure();
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
            // The document is still finished after a failed write, so the request is closed before
            // the failure is reported.
            cupsFinishDocument(CUPS_HTTP_DEFAULT, m_queue.constData());
            return failure();
        }
        // Success is counted only when finishing returns IPP_STATUS_OK.
        return cupsFinishDocument(CUPS_HTTP_DEFAULT, m_queue.constData()) == IPP_STATUS_OK ? QString() : failure();
    }

private:
    QString failure() const
    {
        QString why = QString::fromUtf8(cupsLastErrorString());
        // The template adds its own Chinese full stop, so a trailing '.' from CUPS is removed to
        // avoid two stops.
        if (why.endsWith(u'.'))
            why.chop(1); // the sentence ends in Chinese
        return QStringLiteral("打印队列 %1 没有接受小票：%2。").arg(QString::fromUtf8(m_queue), why);
    }

    QByteArray m_queue, m_jobName;
};

} // namespace

// Links that cannot answer get this default: an empty answer, the same as a printer that stayed
// silent.
QByteArray PrinterLink::ask(const QByteArray&, int, int) { return {}; }

std::unique_ptr<PrinterLink> PrinterLink::For(const PrinterAddress& address, const QString& jobName)
{
    switch (address.kind) {
    case PrinterAddress::Kind::Network:
        return std::make_unique<NetworkLink>(address);
    case PrinterAddress::Kind::Serial:
        return std::make_unique<SerialLink>(address);
    case PrinterAddress::Kind::DeviceFile:
        return std::make_unique<DeviceFileLink>(address);
    case PrinterAddress::Kind::PrintQueue:
        return std::make_unique<PrintQueueLink>(address, jobName);
    }
    // Reached only by a Kind value outside the four cases; callers then get null.
    return nullptr;
}

QString DeviceOpenFailureText(const QString& path, int error)
{
    // The message names the group that owns the device, found through stat() and getgrgid(). It
    // falls back to "lp" when either lookup fails; for example, a /dev/usb/lp0 owned by group lp
    // gives "lp".
    if (error == EACCES || error == EPERM) {
        struct stat info {};
        QString groupName = QStringLiteral("lp");
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            if (const struct group* entry = ::getgrgid(info.st_gid))
                groupName = QString::fromLocal8Bit(entry->gr_name);
        return QStringLiteral("没有权限使用打印机 %1：请把本机用户加入 %2 组（sudo usermod -aG %2 用户名），重新登录后再打印。")
            .arg(path, groupName);
    }
    if (error == ENOENT)
        return QStringLiteral("找不到打印机设备 %1，请检查打印机是否开机、USB 线是否接好。").arg(path);
    // These errors mean the device node exists but nothing answers behind it.
    if (error == ENXIO || error == ENODEV)
        return QStringLiteral("打印机设备 %1 没有响应，请检查打印机是否开机。").arg(path);
    return QStringLiteral("打不开打印机设备 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}
