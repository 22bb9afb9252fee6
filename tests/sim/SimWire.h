#pragma once

#include "sim/SimLink.h"
#include "sim/SimDevice.h"
#include "sim/VirtualClock.h"

// A simulated device behind raw bytes, in virtual time: for testing the device itself,
// which needs nothing but the bytes to it and back.
struct Wire {
    explicit Wire(SimKind kind) : device(kind), link(clock, device, true) { link.open(); }

    // Sends the bytes and returns everything that came back within a second.
    QByteArray send(const QByteArray &bytes)
    {
        link.writeText(bytes);
        clock.advanceBy(std::chrono::seconds(1));
        return link.readAll();
    }

    VirtualClock clock;
    SimDevice device;
    SimLink link;
};
