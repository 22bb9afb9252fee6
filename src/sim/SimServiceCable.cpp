/*
 * Wires a simulated device to a one-chip simulated FTDI bus and, given a memory path, loads its
 * memory from that file.
 */
#include "sim/SimServiceCable.h"

SimServiceCable::SimServiceCable(Clock &clock, SimKind kind, const QString &memoryPath)
    : device_(kind), line_(device_), bus_(clock)
{
    bus_.devices = {{serialNumber, description, &line_}};
    chip_ = bus_.chip(serialNumber);
    if (!memoryPath.isEmpty()) {
        memory_.emplace(memoryPath);
        device_.setMemory(memory_->load(device_.memory()));
    }
}

SimDevice &SimServiceCable::device()
{
    // Settling first delivers every byte due to the device.
    chip_->settle();
    return device_;
}

bool SimServiceCable::keepMemory(QString *error)
{
    return !memory_ || memory_->store(device().memory(), error);
}
