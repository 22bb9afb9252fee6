#pragma once

#include "app/Clock.h"

#include <QtGlobal>
#include <vector>

// One byte on a serial line and the moment it had arrived whole at the other end.
struct SimTimedByte {
    Nanos at;
    char byte;
};

// What sits at the far end of a serial line from the PC's side (a simulated FTDI chip,
// a simulated cable): a communicator, a module, a BlackBox. The line tells it of each
// byte when that byte has arrived, and asks it what it has sent by a given time.
class SimSerialPeer {
public:
    virtual ~SimSerialPeer() = default;

    // A byte from the PC has arrived whole at the given time. Bytes come in time order.
    virtual void receive(quint8 byte, Nanos at) = 0;
    // The bytes sent towards the PC that have arrived whole by until, oldest first;
    // they are taken (the next call returns only later ones).
    virtual std::vector<SimTimedByte> takeSent(Nanos until) = 0;
};
