#pragma once

#include <QString>

#include <optional>

// Where and how a receipt printer that speaks ESC/POS is reached, written as
// one address: the kind, the connection and its options, for instance
//   escpos+tcp://192.0.2.7:9100?dots=576&cut=partial&drawer=2
//   escpos+file:///dev/usb/lp0?dots=384
//   escpos+serial:///dev/ttyUSB0?baud=19200&flow=rtscts
//   escpos+cups://receipt
// Options: dots (dots per line), dpmm (dots per mm), cut (none, partial,
// full), drawer (0 for none, 2 or 5: the pin pulsed), baud, flow (none,
// rtscts, xonxoff), connect and write (time limits in seconds).
struct PrinterAddress {
    enum class Kind { Network, DeviceFile, Serial, PrintQueue };
    enum class Cut { None, Partial, Full };
    enum class Flow { None, Hardware, Software };

    Kind kind = Kind::Network;
    QString host; // Network
    int port = 9100; // Network
    QString path; // DeviceFile, Serial: the device; PrintQueue: the queue's name
    int dotsPerLine = 0; // 0: by the paper type, 384 for 58 mm and 576 for 80 mm
    double dotsPerMm = 8.0;
    Cut cut = Cut::Partial;
    int drawerPin = 0; // 0: no cash drawer
    int baud = 9600;
    Flow flow = Flow::None;
    int connectSeconds = 3;
    int writeSeconds = 10;

    // The address, or nullopt with `error` saying in Chinese what is wrong.
    static std::optional<PrinterAddress> parse(const QString& text, QString* error);
    // The address in the form parse() reads; options at their default are left out.
    QString toText() const;

    // Dots per line for the paper type when the address names none.
    int dotsFor(bool paper58) const { return dotsPerLine > 0 ? dotsPerLine : (paper58 ? 384 : 576); }
};
