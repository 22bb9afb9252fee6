/*
 * Builds a USB-LNK rig with separate faults on each direction, then checks afterwards whether the
 * bytes handed to the chip reached the device unchanged. mark() snapshots three counters, and
 * undelivered() compares only what came after them.
 */
#include "UsbRig.h"

QString deliveryProblem(const QByteArray &heard, const QByteArray &wanted, qint64 lost)
{
    // A loss in the chip is named first, even if the bytes heard happen to match.
    if (lost > 0)
        return QStringLiteral("%1 bytes were lost in the chip").arg(lost);
    if (heard == wanted)
        return {};
    // Counts the common prefix. For example, heard "ABX" against wanted "ABC" gives 2.
    qsizetype same = 0;
    while (same < heard.size() && same < wanted.size() && heard[same] == wanted[same])
        ++same;
    return QStringLiteral("the device heard %1 bytes for the %2 sent, the same up to byte %3")
        .arg(heard.size())
        .arg(wanted.size())
        .arg(same);
}

UsbRig::UsbRig(SimKind kind, quint64 seed) : cable(clock, kind), bus(cable.bus()), link(bus, clock)
{
    SimDevice &simulated = device();
    // Each direction gets its own plan, seeded differently from the rig's seed (odd for one, even
    // for the other).
    simulated.faults.toDevice = SimFaultPlan(seed * 2 + 1, {});
    simulated.faults.fromDevice = SimFaultPlan(seed * 2 + 2, {});
    link.open();
}

qint64 UsbRig::struck()
{
    const SimFaults &faults = device().faults;
    return faults.toDevice.counts().struck() + faults.fromDevice.counts().struck();
}

DeliveryMark UsbRig::mark()
{
    return {bus.sent.size(), device().received.size(), cable.chip().bytesLost()};
}

QString UsbRig::undelivered(const DeliveryMark &since)
{
    const QByteArray heard = device().received.mid(since.heard);
    // Only losses since the mark count, so earlier losses are not blamed on this exchange.
    return deliveryProblem(heard, bus.sent.mid(since.sent), cable.chip().bytesLost() - since.lost);
}
