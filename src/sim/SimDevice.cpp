/*
 * Simulates one device on the service cable, one byte at a time. receive applies the cable faults
 * to the incoming byte, and answer sends it by state to a loader, a voice memory or the idle
 * request handler. The reply then passes through the outgoing line faults, which may hold part of
 * it back as a late answer. Identification replies start from a fixed identity for each kind, with
 * the counters, version and serial read back from the raw memory; the constructor seeds that
 * memory from the same identity. The state field ties the calls together: "R", "W" and "F" leave a
 * request half taken, and the next byte completes or abandons it.
 */
#include "sim/SimDevice.h"

#include "sim/SimFactoryMemory.h"

#include <array>
#include <utility>

namespace {

// The device's own identity; the values are those of one plausible unit of each kind.
struct Identity {
    char tag;
    quint8 version;      // "V" value; for the TKV-C3 the "v" major byte
    quint8 versionMinor; // TKV-C3 only
    // The TKV-C and TKV-C2 memory and every "V" reply carry only the low 16 bits; only the TKV-C3
    // "v" reply carries all 32.
    quint32 serial;
    quint16 resets;
    // Kept in memory as hours of the day and whole days, so 30 becomes 6 and 1.
    quint16 serviceHours;
    quint32 liftStarts;
    quint8 supplyVoltage;  // tenths of a volt
    quint8 secondVoltage;
    quint8 ioStates;
};

// Talker and TalkerOld fall through to the same identity.
Identity identityOf(SimKind kind)
{
    switch (kind) {
    case SimKind::TkvC: return {'V', 58, 0, 12345, 17, 30, 4711, 123, 132, 0x1C};
    case SimKind::TkvC2: return {'V', 62, 0, 23456, 3, 50, 70000, 125, 136, 0x9C};
    case SimKind::TkvC3: return {'v', 0x03, 0x12, 1234567890u, 9, 100, 123456, 240, 240, 0x9C};
    case SimKind::Option: return {'B', 21, 0, 345, 1, 0, 0, 0, 0, 0};
    case SimKind::Switch: return {'Z', 13, 0, 456, 2, 0, 0, 0, 0, 0};
    case SimKind::Talker:
    case SimKind::TalkerOld: return {'L', 31, 0, 567, 4, 0, 0, 0, 0, 0};
    }
    return {};
}

// Only the low byte of value is sent, so callers split wider values themselves, as the resets are
// split into 'I' and 'J'.
void addPair(QByteArray &reply, char tag, quint32 value)
{
    reply.append(tag);
    reply.append(char(value & 0xFF));
}

// Serial and resets first, then the accumulating groups in their order.
void addCounters(QByteArray &reply, const Identity &id)
{
    // Reset count low byte then high byte, then service hours as hours of the day ('H') and days
    // ('D'); for 30 hours that gives H=6 and D=1.
    addPair(reply, 'I', id.resets & 0xFF);
    addPair(reply, 'J', id.resets >> 8);
    addPair(reply, 'H', id.serviceHours % 24);
    addPair(reply, 'D', id.serviceHours / 24);
}

} // namespace

// Compares against simKindName without regard to case, so "tkv-c3" gives TkvC3; a name that
// matches no kind gives nullopt.
std::optional<SimKind> simKindFromName(const QString &name)
{
    // A kind left out of this list could never be found by name.
    for (auto kind : {SimKind::TkvC, SimKind::TkvC2, SimKind::TkvC3, SimKind::Option, SimKind::Switch,
                      SimKind::Talker, SimKind::TalkerOld})
        if (name.compare(simKindName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

QString simKindName(SimKind kind)
{
    switch (kind) {
    case SimKind::TkvC: return QStringLiteral("TKV-C");
    case SimKind::TkvC2: return QStringLiteral("TKV-C2");
    case SimKind::TkvC3: return QStringLiteral("TKV-C3");
    case SimKind::Option: return QStringLiteral("Option");
    case SimKind::Switch: return QStringLiteral("Switch");
    case SimKind::Talker: return QStringLiteral("Talker");
    case SimKind::TalkerOld: return QStringLiteral("TalkerOld");
    }
    return {};
}

namespace {

bool isCommunicator(SimKind kind)
{
    return kind == SimKind::TkvC || kind == SimKind::TkvC2 || kind == SimKind::TkvC3;
}

// A TKV-C3 keeps its version and its ten-digit serial number elsewhere.
bool keepsVersionInMemory(SimKind kind)
{
    return kind == SimKind::TkvC || kind == SimKind::TkvC2;
}

// Positions (0-based) of the identity in a communicator's memory.
constexpr int serviceHoursAt = 11;  // hours part; the days part follows
constexpr int resetsAt = 13;        // high byte first
constexpr int versionAt = 77;
constexpr int serialAt = 78;        // high byte first

// The identity a device reports: its own, with what its memory holds in place.
Identity identityIn(SimKind kind, const QByteArray &memory, quint8 version)
{
    // The version always comes from the caller, so a TKV-C3 or a module reports ownVersion_.
    Identity id = identityOf(kind);
    id.version = version;
    // A module, or a memory of 79 bytes or fewer (index serialAt + 1 must exist), keeps the fixed
    // counters and serial.
    if (!isCommunicator(kind) || memory.size() <= serialAt + 1)
        return id;
    const auto byte = [&memory](int at) { return quint32(quint8(memory[at])); };
    // An hours byte of 6 and a days byte of 1 give 6 + 24 = 30.
    id.serviceHours = quint16(byte(serviceHoursAt) + 24 * byte(serviceHoursAt + 1));
    // High byte first in memory, the reverse of the 'I'/'J' order in the reply.
    id.resets = quint16(byte(resetsAt) << 8 | byte(resetsAt + 1));
    // Only the 16-bit serial of a TKV-C or TKV-C2 is read back; a TKV-C3 keeps its fixed 32-bit
    // one.
    if (keepsVersionInMemory(kind))
        id.serial = byte(serialAt) << 8 | byte(serialAt + 1);
    return id;
}

} // namespace

// Writes the identity into a communicator's factory memory so that identityIn first reads back the
// same values. A TKV-C gets 6, 1 at indexes 11 and 12 and 0, 17 at 13 and 14. Its serial 12345 =
// 0x3039 goes in as 0x30, 0x39 at 78 and 79.
SimDevice::SimDevice(SimKind kind)
    : kind_(kind), memory_(factoryMemory(kind)), ownVersion_(identityOf(kind).version)
{
    if (!isCommunicator(kind_))
        return;
    const Identity id = identityOf(kind_);
    memory_[serviceHoursAt] = char(id.serviceHours % 24);
    memory_[serviceHoursAt + 1] = char(id.serviceHours / 24);
    memory_[resetsAt] = char(id.resets >> 8);
    memory_[resetsAt + 1] = char(id.resets & 0xFF);
    if (keepsVersionInMemory(kind_)) {
        memory_[versionAt] = char(id.version);
        memory_[serialAt] = char((id.serial >> 8) & 0xFF);
        memory_[serialAt + 1] = char(id.serial & 0xFF);
    }
}

// On a TKV-C or TKV-C2 the version lives at memory index 77, so a block write changes it; other
// kinds, or a memory too short, use ownVersion_.
quint8 SimDevice::firmwareVersion() const
{
    return keepsVersionInMemory(kind_) && memory_.size() > versionAt ? quint8(memory_[versionAt]) : ownVersion_;
}

// Writes to the same place firmwareVersion reads, so a set followed by a get returns the value
// just set.
void SimDevice::setFirmwareVersion(quint8 version)
{
    if (keepsVersionInMemory(kind_) && memory_.size() > versionAt)
        memory_[versionAt] = char(version);
    else
        ownVersion_ = version;
}


// Nothing is reseeded: a shorter memory makes identityIn and firmwareVersion fall back to the
// fixed identity and ownVersion_.
void SimDevice::setMemory(const QByteArray &memory)
{
    memory_ = memory;
}

// A 256-byte memory takes a write of 255 bytes, so its last byte is never written by the PC; a
// memory of any other size is written in full.
int SimDevice::writeLength() const
{
    return memory_.size() == 256 ? 255 : int(memory_.size());
}

// A "v" to a TKV-C3 gives 34 bytes, and a "V" gives 13 on a TKV-C and 19 otherwise. Any other
// request, or a "v" to another kind, gives an empty reply.
QByteArray SimDevice::identificationReply(quint8 request) const
{
    const Identity id = identityIn(kind_, memory_, firmwareVersion());
    QByteArray reply;
    if (request == 'v') {
        if (kind_ != SimKind::TkvC3)
            return {};
        // "v", version, four pairs, "C" with sixteen data bytes, three pairs.
        reply.append('v');
        reply.append(char(id.version));
        reply.append(char(id.versionMinor));
        addCounters(reply, id);
        reply.append('C');
        // The serial goes out as bits 8–15, 0–7, 24–31, 16–23; c3FeatureFlags is the only entry
        // that can be set from outside.
        const std::array<quint8, 16> data = {
            quint8(id.serial >> 8), quint8(id.serial), quint8(id.serial >> 24), quint8(id.serial >> 16),
            0x03, 0x05,  // initial firmware 3.05
            255, 3,      // no client code; model code 3
            c3FeatureFlags,
            0, 0x12,     // external power module 1.2
            0x01, 0x04,  // bootloader 1.4
            0x02, 0x01,  // I/O module 2.1
            12};         // default mode 1.2
        for (quint8 b : data)
            reply.append(char(b));
        addPair(reply, 'Y', id.supplyVoltage);
        addPair(reply, 'M', id.secondVoltage);
        addPair(reply, 'P', id.ioStates);
        return reply;
    }
    if (request != 'V')
        return {};
    // A TKV-C3 asked with "V" answers 99: ask me with "v".
    const quint8 version = kind_ == SimKind::TkvC3 ? 99 : id.version;
    // The tag is 'V' for a TKV-C3 and otherwise the kind's own letter.
    addPair(reply, kind_ == SimKind::TkvC3 ? 'V' : id.tag, version);
    // A TKV-C reports resets and voltages but no service hours.
    if (kind_ == SimKind::TkvC) {
        addPair(reply, 'I', id.resets & 0xFF);
        addPair(reply, 'J', id.resets >> 8);
        addPair(reply, 'Y', id.supplyVoltage);
        addPair(reply, 'M', id.secondVoltage);
    } else {
        addCounters(reply, id);
    }
    reply.append('C');
    // Only the low 16 bits of the serial are sent, so a TKV-C3's ten-digit serial is cut here.
    reply.append(char((id.serial >> 8) & 0xFF));
    reply.append(char(id.serial & 0xFF));
    if (kind_ == SimKind::TkvC)
        return reply;  // 13 bytes
    if (kind_ == SimKind::TkvC2 || kind_ == SimKind::TkvC3) {
        addPair(reply, 'Y', id.supplyVoltage);
        addPair(reply, 'M', id.secondVoltage);
        addPair(reply, 'P', id.ioStates);
    } else {
        // Modules send lift starts low byte first in three pairs; bits 24–31 are not sent.
        addPair(reply, 'S', id.liftStarts & 0xFF);
        addPair(reply, 'T', (id.liftStarts >> 8) & 0xFF);
        addPair(reply, 'U', (id.liftStarts >> 16) & 0xFF);
    }
    return reply;  // 19 bytes
}

// Used only for identification and block-read replies, never for acknowledgements. With
// missingBytes 2 and extraBytes 1, a 13-byte reply becomes 12 bytes ending in a zero.
QByteArray SimDevice::withFaults(QByteArray reply) const
{
    if (faults.missingBytes > 0)
        reply.chop(std::min<qsizetype>(faults.missingBytes, reply.size()));
    if (faults.extraBytes > 0)
        reply.append(QByteArray(faults.extraBytes, '\0'));
    return reply;
}

QByteArray SimDevice::receive(quint8 byte, std::optional<Nanos> at)
{
    // Records the byte as the PC sent it, before any fault and even when it is lost.
    received.append(char(byte));
    if (at) {
        // Only states that wait for one more byte time out; loaders and voice keep their own
        // timing.
        const bool halfTaken = state_ == State::ReadRequested || state_ == State::WriteRequested
                               || state_ == State::Writing || state_ == State::LoaderRequested;
        // A gap longer than receiveTimeout drops the half-taken request before this byte is
        // handled. With the one-second default, a byte 1.5 s after a "W" is read as a new request.
        // A byte without a time neither checks the gap nor updates lastByteAt_.
        if (halfTaken && lastByteAt_ && receiveTimeout > Nanos(0) && *at - *lastByteAt_ > receiveTimeout)
            state_ = State::Idle;
        lastByteAt_ = at;
    }
    switch (faults.toDevice.next()) {
    case SimFaultPlan::Strike::Loss:
    case SimFaultPlan::Strike::Silence:
        // Nothing reached the device; a late answer still waits for its time.
        return {};
    case SimFaultPlan::Strike::Corruption:
        byte = faults.toDevice.corrupt(byte);
        break;
    case SimFaultPlan::Strike::Delay:  // bytes to the device keep the wire's pace
    case SimFaultPlan::Strike::None:
        break;
    }
    // A late answer goes out before the answer to this byte (which may be late itself).
    QByteArray reply = std::exchange(late_, QByteArray());
    reply += withLineFaults(answer(byte));
    return reply;
}

QByteArray SimDevice::withLineFaults(const QByteArray &reply)
{
    // Each outgoing byte draws its own strike, and a lost byte just drops out: a 19-byte reply
    // with one loss arrives as 18 bytes.
    QByteArray sent;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        switch (faults.fromDevice.next()) {
        case SimFaultPlan::Strike::Loss:
        case SimFaultPlan::Strike::Silence:
            break;
        case SimFaultPlan::Strike::Corruption:
            sent.append(char(faults.fromDevice.corrupt(quint8(reply[i]))));
            break;
        case SimFaultPlan::Strike::Delay:
            // This byte and the rest of the answer come late.
            lateDelay_ = faults.fromDevice.delay();
            late_ = reply.mid(i);
            return sent;
        case SimFaultPlan::Strike::None:
            sent.append(reply[i]);
            break;
        }
    }
    return sent;
}

QByteArray SimDevice::answer(quint8 byte)
{
    // Loader and voice bytes are handled before the switch; the loader path ignores faults.silent.
    if (isLoadingFirmware())
        return loaderReceive(byte);
    if (state_ == State::Voice)
        return faults.silent ? QByteArray() : voiceReceive(byte);
    QByteArray reply;
    switch (state_) {
    case State::Writing: {
        // writeIndex_ counts block bytes from 1, so byte n is stored at index n − 1.
        const int position = ++writeIndex_;
        // The byte that gets "E" is not stored, and the write is abandoned.
        if (faults.errorAtByte == position) {
            state_ = State::Idle;
            reply = "E";
            break;
        }
        memory_[position - 1] = char(byte);
        // Bytes before writeLength() get "D", or "Z" at endAtByte while the write goes on. The
        // byte at writeLength() ends the write, which is the 255th byte for a 256-byte memory.
        if (position < writeLength()) {
            reply = faults.endAtByte == position ? "Z" : "D";
        } else {
            state_ = State::Idle;
            reply = faults.extraAckAtEnd ? "D" : "Z";
        }
        break;
    }
    // A read needs a "P" next and returns the whole memory, 256 bytes where a write takes 255; any
    // other byte ends the request with no reply.
    case State::ReadRequested:
        state_ = State::Idle;
        if (byte == 'P' && !memory_.isEmpty())
            reply = withFaults(memory_);
        break;
    case State::WriteRequested:
        // After "W", a "P" starts the block, an "m" on a TKV-C3 starts voice, and anything else
        // cancels the request without a reply.
        if (byte == 'P' && !memory_.isEmpty()) {
            state_ = State::Writing;
            writeIndex_ = 0;
        } else if (byte == 'm' && kind_ == SimKind::TkvC3) {
            c3Voice.start();
            state_ = State::Voice;
        } else {
            state_ = State::Idle;
        }
        break;
    case State::LoaderRequested:
        // Only an "x" straight after the "F" counts; anything else is an ordinary request.
        state_ = State::Idle;
        if (byte == 'x')
            enterLoader();
        else
            reply = idleReceive(byte);
        break;
    case State::Idle:
        reply = idleReceive(byte);
        break;
    case State::Bootloader:
    case State::LegacyLoader:
    case State::Voice: // answered before the switch
        break;
    }
    // The state changes above still happen when the device is silent; only the reply is withheld.
    return faults.silent ? QByteArray() : reply;
}

QByteArray SimDevice::idleReceive(quint8 byte)
{
    // With the default versions of 58 and 62, both models are guarded, so only "F" then "x"
    // reaches their loader. Below 38 an "x" alone does, as it always does on a TKV-C3.
    const bool legacyModel = kind_ == SimKind::TkvC || kind_ == SimKind::TkvC2;
    // From version 38 on the loader is guarded by an "F" before the "x".
    const bool guarded = legacyModel && firmwareVersion() >= 38;
    // "V" and "v" answer at once; "R", "W" and "F" only change state; a byte that matches no
    // branch is ignored.
    if (byte == 'R')
        state_ = State::ReadRequested;
    else if (byte == 'W')
        state_ = State::WriteRequested;
    else if (byte == 'V' || byte == 'v')
        return withFaults(identificationReply(byte));
    else if (byte == 'F' && guarded)
        state_ = State::LoaderRequested;
    else if (byte == 'x' && !guarded && (legacyModel || kind_ == SimKind::TkvC3))
        enterLoader();
    else if (byte == 'M' && kind_ == SimKind::Talker) {
        talkerVoice.start();
        state_ = State::Voice;
    } else if (byte == 'M' && kind_ == SimKind::TalkerOld) {
        oldTalkerVoice.start();
        state_ = State::Voice;
    }
    // The older voice module's "N" resets it; idle, there is nothing to undo.
    return {};
}

// Hands the byte to the voice memory of the device's kind and goes back to Idle once that memory
// stops receiving.
QByteArray SimDevice::voiceReceive(quint8 byte)
{
    QByteArray reply;
    bool receiving = false;
    switch (kind_) {
    case SimKind::TkvC3:
        reply = c3Voice.receive(byte);
        receiving = c3Voice.isReceiving();
        break;
    case SimKind::Talker:
        reply = talkerVoice.receive(byte);
        receiving = talkerVoice.isReceiving();
        break;
    case SimKind::TalkerOld:
        reply = oldTalkerVoice.receive(byte);
        receiving = oldTalkerVoice.isReceiving();
        break;
    default:
        break;
    }
    if (!receiving)
        state_ = State::Idle;
    return reply;
}

// A held-back late answer comes first. After that, only the Talker and TKV-C3 voice memories name
// a delay, and only while their first request is due.
std::optional<Nanos> SimDevice::unpromptedReplyDelay() const
{
    if (!late_.isEmpty())
        return lateDelay_;
    if (state_ != State::Voice)
        return std::nullopt;
    if (kind_ == SimKind::Talker && talkerVoice.isFirstRequestDue())
        return SimTalkerVoice::firstRequestDelay;
    if (kind_ == SimKind::TkvC3 && c3Voice.isFirstRequestDue())
        return SimC3Voice::firstRequestDelay;
    return std::nullopt;
}

QByteArray SimDevice::takeUnpromptedReply()
{
    // A late answer is handed over whole; the voice request waits until late_ is empty.
    if (!late_.isEmpty())
        return std::exchange(late_, QByteArray());
    // Checking the delay again makes the voice request taken only while it is due; two kinds
    // suffice because only those two ever name a delay.
    if (!unpromptedReplyDelay())
        return {};
    const QByteArray reply = kind_ == SimKind::TkvC3 ? c3Voice.takeFirstRequest() : talkerVoice.takeFirstRequest();
    return faults.silent ? QByteArray() : reply;
}

// A loader is built on first entry and restarted on later ones, so its memory is kept between
// entries.
void SimDevice::enterLoader()
{
    if (kind_ == SimKind::TkvC3) {
        if (bootloader_)
            bootloader_->start();
        else
            bootloader_.emplace(bootloaderSettings);
        state_ = State::Bootloader;
    } else {
        if (legacyLoader_)
            legacyLoader_->start();
        else
            legacyLoader_.emplace();
        state_ = State::LegacyLoader;
    }
}

// The bootloader ends when it stops running, and the legacy loader when it reports finished; after
// either, the next byte reaches the firmware in Idle.
QByteArray SimDevice::loaderReceive(quint8 byte)
{
    // The firmware runs again once the loader has finished.
    if (state_ == State::Bootloader) {
        QByteArray reply = bootloader_->receive(byte);
        if (!bootloader_->isRunning())
            state_ = State::Idle;
        return reply;
    }
    QByteArray reply = legacyLoader_->receive(byte);
    if (legacyLoader_->isFinished())
        state_ = State::Idle;
    return reply;
}
