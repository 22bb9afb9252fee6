#pragma once

#include "Recorders.h"

#include "app/LanguageTable.h"
#include "link/UsbCable.h"
#include "sim/SimServiceCable.h"
#include "sim/VirtualClock.h"

// Where the bytes of a USB-LNK cable stood at a moment: what the program had handed
// the chip, what the device had heard, what the chip had lost on the way.
struct DeliveryMark {
    qsizetype sent = 0;
    qsizetype heard = 0;
    qint64 lost = 0;
};

// Empty when the device heard exactly the bytes wanted, in order, and the chip lost
// none on the way; else what went wrong, for the notes.
QString deliveryProblem(const QByteArray &heard, const QByteArray &wanted, qint64 lost);

// A device on a simulated USB-LNK cable, driven through the program's own cable driver
// (UsbCable, FT232) on a simulated FTDI chip, with random faults on both directions of
// its line, on a clock of its own; each firmware or voice upload gets a new one. The
// device is inspected through device() only, which brings the line up to now first.
struct UsbRig {
    UsbRig(SimKind kind, quint64 seed);
    UsbRig(const UsbRig &) = delete;
    UsbRig &operator=(const UsbRig &) = delete;

    SimDevice &device() { return cable.device(); }
    // What the faults of both directions have struck so far.
    qint64 struck();
    DeliveryMark mark();
    // Empty when every byte the program handed the chip since the mark has reached the
    // device and none was lost; else what went wrong.
    QString undelivered(const DeliveryMark &since);

    VirtualClock clock;
    SimServiceCable cable;
    KeptFtdiApi bus;
    UsbCable link;
    LanguageTable texts;
    KeptMessages messages;
};
