/*
 * Builds the direct-printer settings page from fixed-position widgets and turns its fields into
 * one printer address string and back. load reads the stored address into the fields. check writes
 * the fields as an address, with a scheme for each kind and query options, parses it with
 * PrinterAddress::parse and returns the parsed address's text. save stores that text and probes
 * the printer. Entry 0 of 组合框_打印方式 is the print dialog, so entries 1 to 4 map to kKinds and
 * kSchemes shifted by one; PrintTestReceipt reuses check, then renders the receipt and sends it
 * through an EscPosPrinter it holds.
 */
#include "receipt/DirectPrinterSection.h"

#include "common/AppPaths.h"
#include "common/Dialogs.h"
#include "printing/DirectPrinterSetting.h"
#include "printing/EscPosPrinter.h"
#include "printing/ReceiptDots.h"
#include "receipt/PaperType.h"
#include "receipt/PrintReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptStyle.h"
#include "storage/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The kinds in the order of 组合框_打印方式; the first is the print dialog.
const PrinterAddress::Kind kKinds[] = {PrinterAddress::Kind::DeviceFile, PrinterAddress::Kind::Network,
                                       PrinterAddress::Kind::Serial, PrinterAddress::Kind::PrintQueue};
// Indexed like kKinds: scheme i belongs to combo entry i + 1.
const char* const kSchemes[] = {"escpos+file://", "escpos+tcp://", "escpos+serial://", "escpos+cups://"};
// Indexed by 组合框_切纸's current index, while load and the constructor set that index from int(cut),
// so the enum, this list and the combo entries share one order.
const char* const kCutOptions[] = {"none", "partial", "full"};
// Indexed by 组合框_流控's index, which load sets from int(flow): same order as the enum and the combo
// entries.
const char* const kFlowOptions[] = {"none", "rtscts", "xonxoff"};
// Pins for 组合框_钱箱's entries, 0 meaning no drawer; load maps pins 2 and 5 back to entries 1 and 2.
const int kDrawerPins[] = {0, 2, 5};

// Names, places and sizes a new widget at the height of its size hint, and returns it so creation
// and assignment fit in one expression.
template<typename W> W* at(W* widget, const QString& name, int x, int y, int width)
{
    widget->setObjectName(name);
    widget->move(x, y);
    widget->resize(width, widget->sizeHint().height());
    return widget;
}

// A caption at the left margin, 3 pixels lower than the field at the same y so their text lines
// up; the parent owns it.
void label(QWidget* parent, const QString& text, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(8, y + 3);
    l->adjustSize();
}

// An order that shows every kind of line, for the test receipt.
ReceiptContent sampleOrder()
{
    ReceiptContent content;
    content.orderNumber = QStringLiteral("1");
    content.header = QStringLiteral("测试小票");
    content.shopName = QStringLiteral("本店");
    content.payment = QStringLiteral("现金支付");
    content.orderTime = QStringLiteral("12:00");
    content.lines = {{QStringLiteral("品名一"), QStringLiteral("1"), QStringLiteral("份"), QStringLiteral("10")},
                     {QStringLiteral("一个很长很长的品名占满半行"), QStringLiteral("2"), QStringLiteral("斤"),
                      QStringLiteral("36.5")}};
    content.total = QStringLiteral("46.5");
    content.paid = QStringLiteral("50");
    return content;
}

} // namespace

DirectPrinterSection::DirectPrinterSection(SettingsStore& settings, std::function<ReceiptContent()> currentReceipt,
                                           QWidget* parent)
    : QWidget(parent), m_settings(settings), m_currentReceipt(std::move(currentReceipt))
{
    // Rows sit 32 pixels apart from y = 8; fields start at x = 100, the two time limits at 130 for
    // their longer captions.
    label(this, QStringLiteral("打印方式："), 8);
    m_kind = at(new QComboBox(this), QStringLiteral("组合框_打印方式"), 100, 8, 196);
    m_kind->addItems({QStringLiteral("系统打印对话框"), QStringLiteral("USB 打印机"), QStringLiteral("网络打印机"),
                      QStringLiteral("串口打印机"), QStringLiteral("系统打印队列（原始数据）")});
    label(this, QStringLiteral("连接："), 40);
    m_connection = at(new QLineEdit(this), QStringLiteral("编辑框_打印机连接"), 100, 40, 196);
    label(this, QStringLiteral("波特率："), 72);
    m_baud = at(new QComboBox(this), QStringLiteral("组合框_波特率"), 100, 72, 90);
    m_baud->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                      QStringLiteral("115200")});
    m_flow = at(new QComboBox(this), QStringLiteral("组合框_流控"), 196, 72, 100);
    m_flow->addItems({QStringLiteral("无流控"), QStringLiteral("RTS/CTS"), QStringLiteral("XON/XOFF")});
    label(this, QStringLiteral("每行点数："), 104);
    m_dots = at(new QLineEdit(this), QStringLiteral("编辑框_每行点数"), 100, 104, 60);
    m_dots->setPlaceholderText(QStringLiteral("按纸宽"));
    label(this, QStringLiteral("每毫米点数："), 136);
    m_dotsPerMm = at(new QLineEdit(QStringLiteral("8"), this), QStringLiteral("编辑框_每毫米点数"), 100, 136, 60);
    label(this, QStringLiteral("切纸："), 168);
    m_cut = at(new QComboBox(this), QStringLiteral("组合框_切纸"), 100, 168, 100);
    m_cut->addItems({QStringLiteral("不切纸"), QStringLiteral("半切"), QStringLiteral("全切")});
    // A fresh page shows the cut that a default-constructed PrinterAddress holds.
    m_cut->setCurrentIndex(int(PrinterAddress().cut));
    label(this, QStringLiteral("钱箱："), 200);
    m_drawer = at(new QComboBox(this), QStringLiteral("组合框_钱箱"), 100, 200, 100);
    m_drawer->addItems({QStringLiteral("不接钱箱"), QStringLiteral("引脚 2"), QStringLiteral("引脚 5")});
    label(this, QStringLiteral("连接时限（秒）："), 232);
    m_connectSeconds = at(new QLineEdit(QStringLiteral("3"), this), QStringLiteral("编辑框_连接时限"), 130, 232, 50);
    label(this, QStringLiteral("发送时限（秒）："), 264);
    m_writeSeconds = at(new QLineEdit(QStringLiteral("10"), this), QStringLiteral("编辑框_发送时限"), 130, 264, 50);
    m_test = at(new QPushButton(QStringLiteral("打印测试小票"), this), QStringLiteral("按钮_打印测试小票"), 8, 304, 120);
    m_test->setAutoDefault(false);

    // load also calls showKindFields itself, since setting an index that does not change emits no
    // signal.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { showKindFields(); });
    connect(m_test, &QPushButton::clicked, this, &DirectPrinterSection::PrintTestReceipt);
    load();
}

DirectPrinterSection::~DirectPrinterSection() = default;

void DirectPrinterSection::load()
{
    QString error;
    const std::optional<PrinterAddress> address =
        PrinterAddress::parse(m_settings.ReadSetting(DirectPrinterSetting::key()), &error);
    // An empty or unreadable stored setting selects the print dialog and leaves the other fields
    // at their defaults.
    if (!address) {
        m_kind->setCurrentIndex(0);
        showKindFields();
        return;
    }
    // Position in kKinds plus one for the dialog entry: Serial, at position 2, selects entry 3.
    m_kind->setCurrentIndex(int(std::find(std::begin(kKinds), std::end(kKinds), address->kind) - std::begin(kKinds)) + 1);
    m_connection->setText(address->kind == PrinterAddress::Kind::Network
                              ? address->host + u':' + QString::number(address->port)
                              : address->path);
    // The combo is not editable, so a baud not in its list leaves the current entry unchanged.
    m_baud->setCurrentText(QString::number(address->baud));
    m_flow->setCurrentIndex(int(address->flow));
    // A dots per line of 0 or less leaves the field empty so that its 按纸宽 placeholder shows.
    m_dots->setText(address->dotsPerLine > 0 ? QString::number(address->dotsPerLine) : QString());
    m_dotsPerMm->setText(QString::number(address->dotsPerMm));
    m_cut->setCurrentIndex(int(address->cut));
    // Any pin other than 2 or 5 shows as no drawer.
    m_drawer->setCurrentIndex(address->drawerPin == 2 ? 1 : address->drawerPin == 5 ? 2 : 0);
    m_connectSeconds->setText(QString::number(address->connectSeconds));
    m_writeSeconds->setText(QString::number(address->writeSeconds));
    showKindFields();
}

void DirectPrinterSection::showKindFields()
{
    // Entry 0, the print dialog, disables every printer field and the test button; baud and flow
    // apply only to entry 3, the serial printer.
    const int kind = m_kind->currentIndex();
    for (QWidget* field : std::initializer_list<QWidget*>{m_connection, m_dots, m_dotsPerMm, m_cut, m_drawer,
                                                          m_connectSeconds, m_writeSeconds, m_test})
        field->setEnabled(kind > 0);
    m_baud->setEnabled(kind == 3);
    m_flow->setEnabled(kind == 3);
    // Placeholders by combo entry; entry 0 has none because its field is disabled.
    static const char16_t* const hints[] = {u"", u"/dev/usb/lp0", u"192.168.1.100:9100", u"/dev/ttyUSB0", u"队列名称"};
    m_connection->setPlaceholderText(QString::fromUtf16(hints[kind]));
}

bool DirectPrinterSection::check(QString* address)
{
    const int kind = m_kind->currentIndex();
    // The print dialog needs no address: success with an empty string.
    if (kind <= 0) {
        *address = QString();
        return true;
    }
    // The fields are written as an address and read back: one set of rules
    // for the window, the stored setting and --printer.
    QString text = QString::fromLatin1(kSchemes[kind - 1]) + m_connection->text().trimmed();
    QStringList options;
    // An empty field leaves the option out rather than writing dots= with no value.
    if (!m_dots->text().trimmed().isEmpty())
        options << QStringLiteral("dots=") + m_dots->text().trimmed();
    options << QStringLiteral("dpmm=") + m_dotsPerMm->text().trimmed()
            << QStringLiteral("cut=") + QLatin1String(kCutOptions[m_cut->currentIndex()])
            << QStringLiteral("drawer=") + QString::number(kDrawerPins[m_drawer->currentIndex()])
            << QStringLiteral("connect=") + m_connectSeconds->text().trimmed()
            << QStringLiteral("write=") + m_writeSeconds->text().trimmed();
    // Baud and flow are written only for a serial printer, matching the fields showKindFields
    // enables.
    if (kKinds[kind - 1] == PrinterAddress::Kind::Serial)
        options << QStringLiteral("baud=") + m_baud->currentText()
                << QStringLiteral("flow=") + QLatin1String(kFlowOptions[m_flow->currentIndex()]);
    text += u'?' + options.join(u'&');
    QString error;
    const std::optional<PrinterAddress> parsed = PrinterAddress::parse(text, &error);
    // The parser's message is shown as is, and *address is left untouched.
    if (!parsed) {
        showMessage(this, error, DialogIcon::Information);
        return false;
    }
    *address = parsed->toText();
    return true;
}

void DirectPrinterSection::save(const QString& address)
{
    // Written before any probe, so a printer that does not answer never stops the setting from
    // being saved.
    m_settings.WriteSetting(DirectPrinterSetting::key(), address);
    QString error;
    // A non-empty result from ProbePrinter is the problem text, shown after the setting is already
    // stored.
    if (const std::optional<PrinterAddress> parsed = PrinterAddress::parse(address, &error)) {
        if (const QString problem = ProbePrinter(*parsed); !problem.isEmpty())
            showMessage(this, QStringLiteral("打印机设置已保存，但打印机现在没有应答：") + problem, DialogIcon::Warning);
    }
}

void DirectPrinterSection::PrintTestReceipt()
{
    QString text;
    // Nothing to send for the print-dialog choice, nor for fields check has rejected; check has
    // already told the operator why.
    if (!check(&text) || text.isEmpty())
        return;
    QString error;
    // Parsed again from check's text, which came from a successful parse.
    const PrinterAddress address = *PrinterAddress::parse(text, &error);
    const bool paper58 = ReadPaperType(m_settings) == PaperType::Mm58;
    const int width = ReadPrintWidth(m_settings, AppPaths::iniPath());
    // The layout width must fit the printer's line before anything is rendered or sent; a
    // non-empty result says why it does not.
    if (const QString tooWide = EscPosPrinter::CheckWidth(address, width, paper58); !tooWide.isEmpty()) {
        showMessage(this, tooWide, DialogIcon::Information);
        return;
    }
    // Without a receipt source, or when the form has no real order line, the sample order is
    // printed instead so that every kind of line shows.
    ReceiptContent content = m_currentReceipt ? m_currentReceipt() : ReceiptContent();
    if (std::none_of(content.lines.cbegin(), content.lines.cend(), [](const OrderLine& l) { return l.isLine(); }))
        content = sampleOrder();
    // Rendered without the top and bottom pictures.
    const QImage dots =
        ReceiptDots(address, width, paper58, ReceiptStyle::fromSettings(m_settings), content, nullptr, nullptr);
    // Held as a member so that it outlives this call while it sends; assigning a new one destroys
    // the previous printer.
    m_testPrinter = std::make_unique<EscPosPrinter>(address);
    m_testPrinter->sendImage(WithDotRuler(dots, address.dotsPerMm), QStringLiteral("测试小票"));
    // The button stays disabled until delivery is reported, so only one test runs from it at a
    // time.
    m_test->setEnabled(false);
    m_test->setText(QStringLiteral("正在打印…"));
    // Restores the button and shows either the success note or the printer's failure text.
    m_testPrinter->whenDelivered([this](const ReceiptPrinter::Delivery& delivery) {
        m_test->setEnabled(true);
        m_test->setText(QStringLiteral("打印测试小票"));
        showMessage(this, delivery.printed ? QStringLiteral("测试小票已送到打印机。") : delivery.failure,
                    delivery.printed ? DialogIcon::Information : DialogIcon::Warning);
    });
}
