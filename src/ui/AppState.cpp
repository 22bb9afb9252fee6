/*
 * AppState ties the cable, the command exchange on it and the BlackBox link to the parameters
 * being edited. connect() drops the old exchange, builds a new one on the connection and rebuilds
 * the remote bus unless a remote session is under way. The exchange calls back into
 * identificationReceived, blockRead and blockToWrite. noteReading records what the pages were read
 * from, and forgetReading clears it when they get other values. The one-shot fields readAside_ and
 * blockToWrite_ divert only the next read or write and are cleared as they are used.
 */
#include "ui/AppState.h"

#include "app/MessagePresenter.h"
#include "history/ReadingHistory.h"
#include "link/LinkPort.h"
#include "params/Catalogue.h"
#include "protocol/AlarmImageCodec.h"
#include "protocol/DeviceBlock.h"
#include "remote/RemoteBus.h"
#include "remote/RemoteLink.h"


AppState::AppState(MessagePresenter &messages, const QString &logFilePath, bool logOn, Clock *clock)
    : clock_(clock ? *clock : ownClock_),
      messages_(messages),
      log_(logFilePath, &messages),
      connection_(clock_),
      identification_(texts_, &log_)
{
    if (logOn)
        log_.begin(texts_.mainWindowCaption(QStringLiteral(OSTRAKEL_VERSION)));
    applyDefaults(parameters_, status_, model());
    // The defaults' image with the memory marker, as the comparison expects before any reading.
    workingImage = baselineAlarmImage(parameters_, status_, model());
    previousImage = newImage = workingImage;
}

AppState::~AppState()
{
    // The exchange and the BlackBox link go first, before the simulated memories are kept and the
    // log stops.
    exchange_.reset();
    remote_.reset();
    QString error;
    if (!connection_.keepSimMemory(&error))
        messages_.showMessage(error);
    if (remoteBus_ && !remoteBus_->keepSimMemory(&error))
        messages_.showMessage(error);
    if (log_.isEnabled())
        log_.stop();
}

bool AppState::connect(const QString &port, ExchangeView &view, QString *error)
{
    // Counted before anything can fail, so a port text that names nothing still counts as a new
    // connection.
    ++connections_;
    // What was written to a simulated device stays with it when the cable changes.
    QString memoryError;
    if (!connection_.keepSimMemory(&memoryError))
        messages_.showMessage(memoryError);
    // The exchange was built on the current link, so it goes before that link is released or
    // replaced.
    exchange_.reset();
    linkReady_ = false;
    if (port.isEmpty()) {
        connection_.release();
        port_.clear();
    } else {
        if (!connection_.create(port, error))
            return false;
        port_ = port;
        exchange_ = std::make_unique<CommandExchange>(*connection_.link(), clock_, messages_, texts_, &log_, view,
                                                      *this);
        linkReady_ = connection_.link()->open();
        // Once a cable has worked the link stays ready: the poll keeps trying the chosen one.
        linkEverReady_ = linkEverReady_ || linkReady_;
        exchange_->setLinkReady(linkEverReady_);
    }
    // A BlackBox link that is in remote mode or dialling keeps its bus across the cable change.
    if (!remote_ || (!remote_->isRemoteMode() && !remote_->isDialling()))
        createRemoteBus(port);
    return true;
}

void AppState::createRemoteBus(const QString &port)
{
    remote_.reset();
    QString error;
    if (remoteBus_ && !remoteBus_->keepSimMemory(&error))
        messages_.showMessage(error);
    remoteBus_.reset();
    if (port.startsWith(QLatin1String("sim:"))) {
        // A communicator of the simulated model waits at the other end of the line.
        const std::optional<SimKind> kind = simKindFromName(port.mid(4));
        // A kind that is not a communicator (for example "sim:Switch") or an unknown name
        // (nullopt) gets a TkvC at the far end; *kind is read only when one of the comparisons
        // matched.
        const bool communicator = kind == SimKind::TkvC || kind == SimKind::TkvC2 || kind == SimKind::TkvC3;
        remoteBus_ = std::make_unique<RemoteBus>(clock_, communicator ? *kind : SimKind::TkvC);
    } else {
        remoteBus_ = std::make_unique<RemoteBus>();
    }
    remote_ = std::make_unique<RemoteLink>(remoteBus_->api(), clock_, messages_, texts_, &log_, remoteView_);
}

void AppState::setRemoteView(RemoteView *view)
{
    remoteView_ = view;
    if (remote_)
        remote_->setView(view);
}

void AppState::selectModel(CommunicatorModel model)
{
    identification_.modelFlags().select(model);
    changeModel(parameters_, status_, model);
    forgetReading();
}

void AppState::identificationReceived(const QByteArray &reply)
{
    identification_.parseIdentification(reply);
    readingShown_ = false;
}

void AppState::blockRead(const QString &deviceType, const QByteArray &block)
{
    // std::exchange clears the flag whatever follows, so only this block is diverted, even when
    // its decoding fails.
    if (std::exchange(readAside_, false)) {
        // Decoded only to check it and to keep it: the pages stay as they are.
        ParameterSet set = parameters_;
        ParameterStatus status = status_;
        const ImageDecodeResult result = decodeParameterBlock(deviceType, block, model(), set, status);
        if (!result.ok()) {
            messages_.showMessage(result.message(texts_));
            return;
        }
        readAsideBlock_ = block;
        const SettingsFileResult kept =
            ReadingHistory::keep(ReadingHistory::localDevice(deviceInfo().serialNumber), model(), set, texts_);
        if (!kept.ok)
            messages_.showMessage(kept.message);
        return;
    }
    // Decodes straight into the pages' values; onParametersRead runs even when decoding failed,
    // and only an "Alarm" block counts as a reading of the device.
    const ImageDecodeResult result = decodeParameterBlock(deviceType, block, model(), parameters_, status_);
    if (!result.ok())
        messages_.showMessage(result.message(texts_));
    else
        keepReading(ReadingHistory::localDevice(deviceInfo().serialNumber));
    if (result.ok() && deviceType == QLatin1String("Alarm"))
        noteReading(true);
    if (onParametersRead)
        onParametersRead();
}

void AppState::keepReading(const QString &device)
{
    const SettingsFileResult result = ReadingHistory::keep(device, model(), parameters_, texts_);
    if (!result.ok)
        messages_.showMessage(result.message);
}

std::optional<QByteArray> AppState::takeReadAside()
{
    readAside_ = false;
    // Clearing the flag here keeps a read that never came from diverting a later one; nullopt when
    // the diverted block did not decode.
    return std::exchange(readAsideBlock_, std::nullopt);
}

bool AppState::pagesReadFrom(const DeviceInfo &device) const
{
    // An empty serial number never matches, so two unidentified devices are not taken for the same
    // one.
    return readDevice_ && !device.serialNumber.isEmpty() && readFromCable_ == device.serialNumber;
}

void AppState::noteReading(bool onCable)
{
    // A remote reading starts from an empty DeviceInfo and leaves readFromCable_ empty, so
    // pagesReadFrom() is false for it.
    readFromCable_ = onCable ? deviceInfo().serialNumber : QString();
    DeviceInfo device = onCable ? deviceInfo() : DeviceInfo();
    device.serviceInterval = QString::number(status_.serviceCallHours);
    device.resetCount = QString::number(status_.resetCount);
    // A TKV-C3 does not give its version and serial number back in its memory.
    if (model() != CommunicatorModel::TkvC3) {
        device.version = status_.firmwareVersion;
        device.serialNumber = status_.serialNumber;
    }
    readDevice_ = device;
    readingShown_ = true;
}

void AppState::forgetReading()
{
    readFromCable_.clear();
    readDevice_.reset();
    readingShown_ = false;
}

DeviceInfo AppState::shownDevice() const
{
    // The reading counts here only until the next identification clears readingShown_;
    // pagesDevice() keeps it.
    return readingShown_ && readDevice_ ? *readDevice_ : deviceInfo();
}

DeviceInfo AppState::pagesDevice() const
{
    return readDevice_ ? *readDevice_ : deviceInfo();
}

QByteArray AppState::blockToWrite(const QString &deviceType)
{
    // A block set by writeNextBlock() is sent once and then cleared.
    if (blockToWrite_)
        return *std::exchange(blockToWrite_, std::nullopt);
    // The device's own values go back as the device on the cable reported them, never
    // as a reading of another device (or none) left them: its service-call timer, reset
    // count, firmware byte and serial number.
    ParameterStatus written = status_;
    const DeviceInfo &device = deviceInfo();
    // A field that is not a number, such as an empty one, is written as 0.
    written.serviceCallHours = device.serviceInterval.toInt();
    written.resetCount = device.resetCount.toInt();
    written.firmwareVersion = device.version;
    written.serialNumber = device.serialNumber;
    return encodeParameterBlock(deviceType, parameters_, written, model());
}
