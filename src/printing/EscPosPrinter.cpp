/*
 * Prints receipts on a direct ESC/POS printer. A job draws onto a raster page, and endJob renders
 * it at the printer's line width, encodes it and queues the bytes on a sender thread. That thread
 * opens the link, checks the status, sends, and checks again. Each job gets a slot in m_results
 * when it is queued, and the slot is filled with the failure text, "" when printed, back on this
 * object's thread. whenDelivered registers a waiter for the jobs queued since the last waiter, and
 * waiters are answered in order once all their jobs have results.
 */
#include "printing/EscPosPrinter.h"

#include "printing/EscPosEncoder.h"
#include "printing/PrinterLink.h"
#include "common/LogCategories.h"
#include "printing/RasterReceipt.h"

#include <QMetaObject>

#include <cmath>

namespace {

// DLE EOT 1, 2 and 4 each answer with one byte.
constexpr int kStatusBytes = 3;

QString cutOff(const QString& why)
{
    return QStringLiteral("打印中断，小票只打印了一部分：") + why + QStringLiteral("请检查打印机后重新打印。");
}

// The printer's status before a receipt: "" when it may print. `asked` says
// whether it answered, so the check after sending is made only then.
QString StatusBefore(PrinterLink& link, int timeoutMs, bool* asked)
{
    *asked = false;
    // A link that cannot answer skips the status check, so the receipt is sent unchecked and asked
    // stays false.
    if (!link.answers())
        return {};
    const QByteArray answer = link.ask(EscPosStatusRequest(), kStatusBytes, timeoutMs);
    // An empty answer passes only where the link says silence may happen; otherwise
    // EscPosStatusProblem turns it into the no-answer message.
    if (answer.isEmpty() && link.maySilence())
        return {};
    *asked = true;
    return EscPosStatusProblem(answer);
}

} // namespace

QString SendReceipt(const PrinterAddress& address, const QString& jobName, const QByteArray& bytes)
{
    // The connect time also limits the first status question, and the write time limits the send
    // and the second question.
    const int connectMs = address.connectSeconds * 1000;
    const int writeMs = address.writeSeconds * 1000;
    std::unique_ptr<PrinterLink> link = PrinterLink::For(address, jobName);
    // Failures before sending return unchanged, since nothing was printed yet; only failures after
    // sending are wrapped by cutOff.
    if (QString failure = link->open(connectMs); !failure.isEmpty())
        return failure;
    bool asked = false;
    if (QString problem = StatusBefore(*link, connectMs, &asked); !problem.isEmpty())
        return problem;
    if (QString failure = link->send(bytes, writeMs); !failure.isEmpty())
        return cutOff(failure);
    if (asked) {
        // Printing takes a while; the answer comes once the printer got this far.
        const QString problem = EscPosStatusProblem(link->ask(EscPosStatusRequest(), kStatusBytes, writeMs));
        if (!problem.isEmpty())
            return cutOff(problem);
    }
    return {};
}

QString ProbePrinter(const PrinterAddress& address)
{
    std::unique_ptr<PrinterLink> link = PrinterLink::For(address, QString());
    // Nothing is sent: the result is the status problem, or "" when the link does not answer.
    if (QString failure = link->open(address.connectSeconds * 1000); !failure.isEmpty())
        return failure;
    bool asked = false;
    return StatusBefore(*link, address.connectSeconds * 1000, &asked);
}

QString EscPosPrinter::CheckWidth(const PrinterAddress& address, int layoutWidth, bool paper58)
{
    const int lineDots = address.dotsFor(paper58);
    // layoutWidth is in tenths of a millimetre: 580 at 8 dots/mm gives lround(464.0) = 464 dots,
    // shown as 58 mm.
    const int layoutDots = int(std::lround(layoutWidth * address.dotsPerMm / 10.0));
    if (layoutDots <= lineDots)
        return {};
    return QStringLiteral("小票宽度 %1 毫米（%2 点）超出了打印机每行的 %3 点，请减小配置文件.ini 中的打印宽度或改正每行点数。")
        .arg(layoutWidth / 10.0)
        .arg(layoutDots)
        .arg(lineDots);
}

EscPosPrinter::EscPosPrinter(const PrinterAddress& address, QObject* parent) : QObject(parent), m_address(address)
{
    m_sender.setObjectName(QStringLiteral("receipt sender"));
    // The context has no parent, as moveToThread requires; lambdas queued on it run on the sender
    // thread one after another.
    m_senderContext = new QObject;
    m_senderContext->moveToThread(&m_sender);
    m_sender.start();
}

EscPosPrinter::~EscPosPrinter()
{
    // Receipts on their way are finished first: nothing is cut off at exit.
    m_sender.quit();
    m_sender.wait();
    // Deleted only after wait, once the thread no longer runs its lambdas.
    delete m_senderContext;
}

void EscPosPrinter::setNextJob(const JobOptions& options) { m_next = options; }

bool EscPosPrinter::startJob(bool showDialog, const QString& documentName)
{
    Q_UNUSED(showDialog); // the printer is chosen in the settings
    // The options are used up: a job started without setNextJob gets defaults.
    m_current = m_next;
    m_next = {};
    m_documentName = documentName;
    m_page = std::make_unique<RasterReceipt>(m_address.dotsPerMm);
    return true;
}

ReceiptSurface& EscPosPrinter::page() { return *m_page; }

void EscPosPrinter::endJob()
{
    const QString tooWide = CheckWidth(m_address, m_current.layoutWidth, m_current.paper58);
    // The image is rendered and kept even when the width check has refused the job.
    m_lastImage = m_page->render(m_address.dotsFor(m_current.paper58));
    m_page.reset();
    if (!tooWide.isEmpty()) {
        // A too-wide job still takes a result slot, filled at once, so its waiter counts it as a
        // failed receipt.
        m_results.append(std::nullopt);
        finished(m_results.size() - 1, tooWide);
        return;
    }
    // The drawer is pulsed only when the job asks for it, on the address's pin.
    send(m_lastImage, m_documentName, m_current.openDrawer ? m_address.drawerPin : 0);
}

void EscPosPrinter::sendImage(const QImage& image, const QString& documentName)
{
    m_lastImage = image;
    // An image sent this way never opens the drawer.
    send(image, documentName, 0);
}

void EscPosPrinter::send(const QImage& image, const QString& documentName, int drawerPin)
{
    // The index is taken before the append, so it is the new job's slot; m_results only grows, so
    // the index stays valid.
    const qsizetype job = m_results.size();
    m_results.append(std::nullopt);
    EscPosJob options;
    options.cut = m_address.cut;
    options.dotsPerMm = m_address.dotsPerMm;
    options.drawerPin = drawerPin;
    const QByteArray bytes = EncodeEscPos(image, options);
    // Address, name and bytes are copied into the lambda for the sender thread; the result comes
    // back through a queued call on this object's thread.
    QMetaObject::invokeMethod(m_senderContext, [this, job, bytes, address = m_address, name = documentName] {
        const QString failure = SendReceipt(address, name, bytes);
        QMetaObject::invokeMethod(this, [this, job, failure] { finished(job, failure); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void EscPosPrinter::whenDelivered(const std::function<void(const Delivery&)>& done)
{
    // Example: with jobs 0 and 1 already covered and 4 queued, the new waiter covers jobs 2 and 3.
    m_waiters.append({m_covered, m_results.size(), done});
    m_covered = m_results.size();
    settleWaiters();
}

void EscPosPrinter::finished(qsizetype job, const QString& failure)
{
    // nullopt means still on its way, "" printed, any other text the failure.
    m_results[job] = failure;
    // Kept in the log too, for a failure nobody waits to show.
    if (!failure.isEmpty())
        qCWarning(lcPrinting) << "receipt" << job + 1 << "not printed:" << failure;
    settleWaiters();
}

void EscPosPrinter::settleWaiters()
{
    while (!m_waiters.isEmpty()) {
        const Waiter& waiter = m_waiters.first();
        Delivery delivery;
        // A waiter with an empty range is answered at once with the default delivery.
        for (qsizetype job = waiter.from; job < waiter.to; ++job) {
            if (!m_results[job])
                return; // still on its way; later waiters wait behind it
            // The printed check keeps the first failure found in the range; later ones don't
            // replace it.
            if (delivery.printed && !m_results[job]->isEmpty()) {
                delivery.printed = false;
                delivery.failure = *m_results[job];
            }
        }
        // The callback is copied and the waiter removed before it runs, so a callback that calls
        // whenDelivered again no longer sees this waiter.
        const auto done = waiter.done;
        m_waiters.removeFirst();
        done(delivery);
    }
}
