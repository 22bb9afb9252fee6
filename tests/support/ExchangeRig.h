#pragma once

#include "app/LanguageTable.h"
#include "link/UsbCable.h"
#include "protocol/CommandExchange.h"
#include "sim/SimDevice.h"
#include "sim/SimLink.h"
#include "sim/SimServiceCable.h"
#include "sim/VirtualClock.h"
#include "support/RecordingMessagePresenter.h"

#include <QList>
#include <memory>

// What the exchange did to the window.
struct RecordingView : ExchangeView {
    void setExchangeMenusEnabled(bool enabled) override { menusEnabled = enabled; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(int value) override { progress.append(value); }
    void startDevicePoll() override { devicePollRunning = true; }
    void stopDevicePoll() override { devicePollRunning = false; }
    bool menusEnabled = true;
    bool progressVisible = false;
    bool devicePollRunning = true;
    QList<int> progress;
};

struct RecordingClient : ExchangeClient {
    void identificationReceived(const QByteArray &reply) override { identifications.append(reply); }
    void blockRead(const QString &deviceType, const QByteArray &block) override
    {
        blockType = deviceType;
        blocks.append(block);
    }
    QByteArray blockToWrite(const QString &) override { return toWrite; }
    QList<QByteArray> identifications;
    QList<QByteArray> blocks;
    QString blockType;
    QByteArray toWrite;
};

// The cable between the exchange and the simulated device.
enum class RigCable {
    // The USB-LNK cable's own driver (UsbCable, FT232) on a simulated FTDI chip.
    Usb,
    // Raw bytes, polled like the USB-LNK cable, handed over in pieces the test sets
    // (raw().setPieceSize): for the cases that need an exact delivery.
    RawUsb,
    // Raw bytes with arrivals announced as a COM-port cable announces them, in
    // simulated time; ComPort itself runs against a pseudo-terminal in tests/e2e.
    RawCom,
};

// A simulated device on a cable, an exchange talking to it, and virtual time.
struct ExchangeRig {
    explicit ExchangeRig(SimKind kind, RigCable cable = RigCable::Usb, CommLog *log = nullptr)
        : linkPort(makeLink(kind, cable)), exchange(*linkPort, clock, messages, texts, log, view, client)
    {
        linkPort->open();
        exchange.setLinkReady(true);
    }

    // Runs until the exchange is idle again, at most a minute of simulated time.
    bool runToIdle()
    {
        return clock.runUntil([this] { return exchange.isIdle() && !exchange.isActive(); },
                              std::chrono::seconds(60));
    }

    // The device, having heard every byte that has reached it by now.
    SimDevice &device() { return serviceCable ? serviceCable->device() : *rawDevice; }
    LinkPort &link() { return *linkPort; }
    SimLink &raw() { return *rawLink; }
    SimFtdiChip &chip() { return serviceCable->chip(); }

    VirtualClock clock;
    std::unique_ptr<SimServiceCable> serviceCable;
    std::unique_ptr<UsbCable> usbCable;
    std::unique_ptr<SimDevice> rawDevice;
    std::unique_ptr<SimLink> rawLink;
    LinkPort *linkPort;
    LanguageTable texts;
    RecordingMessagePresenter messages;
    RecordingView view;
    RecordingClient client;
    CommandExchange exchange;

private:
    LinkPort *makeLink(SimKind kind, RigCable cable)
    {
        if (cable == RigCable::Usb) {
            serviceCable = std::make_unique<SimServiceCable>(clock, kind);
            usbCable = std::make_unique<UsbCable>(serviceCable->bus(), clock);
            return usbCable.get();
        }
        rawDevice = std::make_unique<SimDevice>(kind);
        rawLink = std::make_unique<SimLink>(clock, *rawDevice, cable == RigCable::RawUsb);
        return rawLink.get();
    }
};
