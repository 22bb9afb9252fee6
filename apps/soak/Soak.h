#pragma once

#include "Recorders.h"
#include "SoakRandom.h"
#include "Tally.h"

#include "app/LanguageTable.h"
#include "link/UsbCable.h"
#include "params/CommunicatorModel.h"
#include "params/ParameterSet.h"
#include "params/ParameterStatus.h"
#include "protocol/CommandExchange.h"
#include "protocol/ImageDecodeResult.h"
#include "remote/RemoteLink.h"
#include "sim/SimBlackBox.h"
#include "sim/SimDevice.h"
#include "sim/SimFtdiApi.h"
#include "sim/SimLink.h"
#include "sim/SimRemoteCommunicator.h"
#include "sim/SimServiceCable.h"
#include "sim/VirtualClock.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

struct SoakOptions {
    qint64 count = 20000;  // exchanges at most
    int seconds = 240;    // and at most this long (on the machine's clock)
    quint64 seed = 1;
    // The simulated devices drop a request or block begun and left for a second.
    bool receiveTimeout = true;
    bool verbose = false;  // one line per exchange on standard error
};

// A device on the local cable with the exchange that talks to it and the values the
// program holds for it, on a clock of its own. On the USB-LNK cable the program's own
// driver (UsbCable, FT232) runs on a simulated FTDI chip. The COM-port cable is a
// raw-byte link that announces arrivals as the serial port does: ComPort itself needs
// a pseudo-terminal and real time, and is exercised against them by the end-to-end
// tests; here it would only add waiting.
struct LocalRig : ExchangeClient {
    LocalRig(SimKind kind, bool usb, quint64 seed, const SoakOptions &options);

    void identificationReceived(const QByteArray &) override {}
    void blockRead(const QString &deviceType, const QByteArray &block) override;
    QByteArray blockToWrite(const QString &deviceType) override;

    bool isUsb() const { return cable != nullptr; }
    // The device, having heard every byte that has reached it by now.
    SimDevice &device() { return cable ? cable->device() : *rawDevice; }
    // Bytes lost inside the chip so far (none without one).
    qint64 bytesLost() const { return cable ? cable->chip().bytesLost() : 0; }
    // Bytes the program handed the cable so far (for the raw link: what the device heard).
    QByteArray sent() { return bus ? bus->sent : device().received; }

    SimKind kind;
    CommunicatorModel model;
    QString deviceType;
    VirtualClock clock;
    std::unique_ptr<SimServiceCable> cable;
    std::unique_ptr<KeptFtdiApi> bus;
    std::unique_ptr<UsbCable> usbCable;
    std::unique_ptr<SimDevice> rawDevice;
    std::unique_ptr<SimLink> rawLink;
    LinkPort &link;
    LanguageTable texts;
    KeptMessages messages;
    ExchangeView view;
    CommandExchange exchange;
    ParameterSet set;
    ParameterStatus status;
    int blocksRead = 0;
    QByteArray lastBlock;
    ImageDecodeResult lastDecode;

private:
    LinkPort &makeLink(bool usb);
};

// A BlackBox with a communicator of the model behind its telephone line, and the
// values the program holds for it; the remote link lives for one connection.
struct RemoteRig {
    RemoteRig(CommunicatorModel model, quint64 seed);

    CommunicatorModel model;
    SimKind kind;
    VirtualClock clock;
    SimRemoteCommunicator communicator;
    SimBlackBox box;
    SimFtdiApi bus{clock};
    KeptFtdiApi keptBus{bus};
    LanguageTable texts;
    KeptMessages messages;
    RemoteView view;
    DialParameters dial;
    std::unique_ptr<RemoteLink> link;
    ParameterSet set;
    ParameterStatus status;
};

class Soak {
public:
    explicit Soak(const SoakOptions &options);
    ~Soak();

    // Runs until the count or the time is used up; returns the exchanges run.
    qint64 run();
    const Tally &tally() const { return tally_; }
    // Exchanges that went wrong, one line each (the first ones).
    const QStringList &notes() const { return notes_; }
    bool stoppedByTime() const { return stoppedByTime_; }

private:
    void step();
    void note(Operation operation, const QString &text);
    void record(Operation operation, Outcome outcome, qint64 struck, const QString &detail = {});
    void halfApplied(Operation operation, const QString &detail);

    LocalRig &localRig();
    void localRead(LocalRig &rig);
    void localWrite(LocalRig &rig);
    void setLocalFaults(LocalRig &rig);

    RemoteRig &remoteRig();
    bool ensureConnected(RemoteRig &rig);
    void setRemoteFaults(RemoteRig &rig);
    void remoteRead(RemoteRig &rig);
    void remoteWrite(RemoteRig &rig);
    void hangUp(RemoteRig &rig);

    void bootloaderUpgrade(bool refusedFile);
    void legacyUpload(bool refusedFile);

    void voiceUpload(SimKind kind);
    void legacyVoiceUpload();

    SoakOptions options_;
    SoakRandom random_;
    Tally tally_;
    QStringList notes_;
    qint64 done_ = 0;
    bool stoppedByTime_ = false;
    std::vector<std::unique_ptr<LocalRig>> localRigs_;
    std::vector<std::unique_ptr<RemoteRig>> remoteRigs_;
    // The voice uploads keep the samples in a text file beside the WAV file they name.
    QTemporaryDir voiceFolder_;
};
