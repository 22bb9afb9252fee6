/*
 * Finds the boxes on the FTDI bus, opens one by its serial number and moves bytes to and from it.
 * listBlackBoxes first releases any open box, then fills deviceList_ with the serial numbers of
 * devices whose description matches the box's. openBlackBox builds an FT232 for one serial number
 * and applies the line settings between two short sleeps. readBlackBox drains what is waiting and
 * rebuilds the device from the kept serial number when a read failed or the device went away.
 * release drops both the device and the serial number, which stops those rebuilds.
 */
#include "remote/BlackBoxPort.h"

#include "app/Clock.h"
#include "link/FtdiDeviceList.h"

namespace {

const QString BoxDescription = QString::fromLatin1(BlackBoxPort::Description);
const QString BoxSerialPrefix = QStringLiteral("QUE");
constexpr Millis OpenSettle{10};

}  // namespace

BlackBoxPort::BlackBoxPort(FtdiApi &api, Clock &clock) : api_(api), clock_(clock) {}

void BlackBoxPort::listBlackBoxes()
{
    // A box opened before the listing is closed by it and has to be opened again afterwards.
    if (open_)
        release();
    deviceList_.clear();
    ftdiDeviceCount_ = 0;
    FtdiDeviceList devices(api_);
    if (devices.getFTDeviceCount() != FtStatus::Ok)
        return;
    ftdiDeviceCount_ = int(devices.deviceCount());
    // Scanning stops once MaxListed serial numbers are kept, while ftdiDeviceCount_ still counts
    // every FTDI device reported, matching or not.
    for (quint32 index = 0; index < devices.deviceCount() && deviceList_.size() < MaxListed; ++index) {
        if (devices.getFTDeviceDescription(index) != FtStatus::Ok || devices.deviceString() != BoxDescription)
            continue;
        // A matching device whose serial number cannot be read is left out of the list.
        if (devices.getFTDeviceSerialNo(index) == FtStatus::Ok)
            deviceList_.append(devices.deviceString());
    }
}

int BlackBoxPort::prefixedCount() const
{
    int count = 0;
    // An entry counts when it starts with the prefix or with a slash; for example, the entries
    // "QUE00001" and "ABC" give a count of 1.
    for (const QString &serial : deviceList_)
        count += serial.startsWith(BoxSerialPrefix) || serial.startsWith(u'/') ? 1 : 0;
    return count;
}

void BlackBoxPort::openBlackBox(const QString &serialNumber)
{
    // One FTDI connection at a time: the earlier box is closed before the open.
    release();
    device_ = std::make_unique<FT232>(api_, clock_, serialNumber);
    serial_ = serialNumber;
    clock_.sleep(OpenSettle);
    applyLine();
    clock_.sleep(OpenSettle);
    open_ = true;
}

void BlackBoxPort::applyLine()
{
    // A refused setting shows up as a box that does not answer; the exchange's
    // time-outs report that.
    (void)device_->applyLineSettings();
}

void BlackBoxPort::release()
{
    device_.reset();
    serial_.clear();
    open_ = false;
}

bool BlackBoxPort::sendBlackBox(const QByteArray &text)
{
    if (text.isEmpty() || !device_)
        return false;
    for (const char byte : text) {
        if (!device_->writeByte(quint8(byte)))
            return false;
    }
    return true;
}

QByteArray BlackBoxPort::readBlackBox()
{
    QByteArray text;
    if (!device_) {
        // A box lost by a failed reopening; a released one has no serial number.
        if (!serial_.isEmpty())
            reopen();
        return text;
    }
    // At most the count waiting at the start is read; a missing byte ends the loop early, and the
    // bytes read so far are still returned.
    const int waiting = device_->bytesWaiting();
    for (int i = 0; i < waiting; ++i) {
        const std::optional<quint8> byte = device_->readByte();
        if (!byte)
            break;
        text.append(char(*byte));
    }
    if (device_->readFailed() || device_->deviceGone())
        reopen();
    return text;
}

void BlackBoxPort::reopen()
{
    // If the constructor throws, device_ stays null while serial_ is kept, so the next
    // readBlackBox tries again.
    device_.reset();
    try {
        device_ = std::make_unique<FT232>(api_, clock_, serial_);
    } catch (const FT232Error &) {
        return;
    }
    applyLine();
}
