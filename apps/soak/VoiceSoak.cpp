// Voice messages into a TKV-C3 and into both voice modules over the USB-LNK cable.

#include "RandomValues.h"
#include "Soak.h"
#include "UsbRig.h"

#include "voice/LegacyTalkerUpload.h"
#include "voice/TalkerCompression.h"
#include "voice/TalkerMessage.h"
#include "voice/VoiceUpload.h"

namespace {

constexpr Nanos uploadLimit = std::chrono::minutes(30);
// Once an upload has ended: time for what is still in the chip to reach the device
// (the newer module's end filler goes out after the last answer the upload waits for).
constexpr Nanos runOut = std::chrono::milliseconds(200);
constexpr int headerOfOlderModule = 3;  // "N", "M", the area's character

struct KeptVoiceView : VoiceUploadView {
    void uploadEnded(bool wasStored) override
    {
        ++endings;
        stored = wasStored;
    }
    int endings = 0;
    bool stored = false;
};

QByteArray randomBytes(SoakRandom &random, int count)
{
    QByteArray bytes;
    bytes.reserve(count);
    for (int i = 0; i < count; ++i)
        bytes.append(char(random.below(256)));
    return bytes;
}

// Most messages are short; some fill the memory, nearly or wholly; a few are too big
// for it and must be refused before anything is sent.
int messageLength(SoakRandom &random, int capacity)
{
    const int draw = random.below(100);
    if (draw < 3)
        return capacity + random.below(64);
    if (draw < 6)
        return random.between(capacity - 64, capacity - 1);
    return random.between(1, 1200);
}

// The chances for both directions of the rig's line. A long message moves many
// bytes: its rates are divided by its length in 256-byte blocks, so that it gets
// through about as often as a parameter block does.
void setVoiceFaults(SoakRandom &random, UsbRig &rig, qsizetype bytes)
{
    const FaultStrength strength = randomStrength(random);
    const int scale = std::max(1, int(bytes / 256));
    SimFaults &faults = rig.device().faults;
    faults.toDevice.setChances(randomChances(random, strength, scale));
    faults.fromDevice.setChances(randomChances(random, strength, scale));
}

// Bytes lost or changed on the way to the device.
qint64 struckOnTheWay(UsbRig &rig)
{
    const SimFaultPlan::Counts &counts = rig.device().faults.toDevice.counts();
    return counts.losses + counts.corruptions;
}

QString faultsText(UsbRig &rig)
{
    const auto text = [](const SimFaultPlan::Counts &c) {
        return QStringLiteral("%1 lost, %2 changed, %3 late").arg(c.losses).arg(c.corruptions).arg(c.delays);
    };
    const SimFaults &faults = rig.device().faults;
    return QStringLiteral(" (to the device %1; from it %2)")
        .arg(text(faults.toDevice.counts()), text(faults.fromDevice.counts()));
}

}  // namespace

// A message into a TKV-C3 ("W", "m", number, count, then 16 samples an "O") or the
// newer voice module ("M", slot, 16-byte blocks, an end block of 0xFF). Stored must
// mean that the device holds exactly the message, having heard every byte the upload
// sent; a failure must be told; a message too big must be refused before anything
// is sent.
void Soak::voiceUpload(SimKind kind)
{
    const bool module = kind == SimKind::Talker;
    const Operation operation = module ? Operation::VoiceTalker : Operation::VoiceTkvC3;
    const VoiceDevice target = module ? VoiceDevice::Module : VoiceDevice::Communicator;
    const int capacity = VoiceUpload::capacityOf(target);
    UsbRig rig(kind, random_.next());
    const int slot = random_.between(1, 8);
    const QByteArray samples = randomBytes(random_, messageLength(random_, capacity));
    setVoiceFaults(random_, rig, samples.size());
    // What the device must hold: a TKV-C3 the samples as they are; the module every
    // sample (0xFF goes as 0xFE, its end mark), the last block filled up with 0xFF.
    QByteArray wanted = samples;
    if (module) {
        wanted.replace(char(0xFF), char(0xFE));
        wanted += QByteArray((VoiceUpload::blockLength - wanted.size() % VoiceUpload::blockLength)
                                 % VoiceUpload::blockLength,
                             char(0xFF));
    }
    // All the upload has to send: the samples, and the module's end block.
    const qsizetype whole = wanted.size() + (module ? VoiceUpload::blockLength : 0);
    const DeliveryMark mark = rig.mark();
    rig.messages.messages.clear();
    KeptVoiceView view;
    VoiceUpload upload(rig.link, rig.clock, rig.messages, rig.texts, nullptr, view, target);
    const bool tooBig = samples.size() >= capacity;

    if (!upload.start(slot, samples, voiceFolder_.filePath(QStringLiteral("message.wav")))) {
        if (rig.device().received.size() != mark.heard || rig.bus.sent.size() != mark.sent)
            halfApplied(operation, QStringLiteral("a refused message went to the device"));
        if (!tooBig)
            record(operation, Outcome::Unreported, 0,
                   QStringLiteral("refused a message of %1 samples, which fits").arg(samples.size()));
        else
            record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, 0,
                   QStringLiteral("refused without a message"));
        return;
    }
    if (tooBig) {
        upload.stop();
        record(operation, Outcome::Unreported, 0,
               QStringLiteral("took a message of %1 samples, too big for the device").arg(samples.size()));
        return;
    }
    const auto ended = [&upload] {
        return upload.state() == VoiceUpload::State::Stored || upload.state() == VoiceUpload::State::Failed;
    };
    if (!rig.clock.runUntil(ended, uploadLimit)) {
        upload.stop();
        record(operation, Outcome::CutOff, rig.struck(), QStringLiteral("still uploading"));
        return;
    }
    rig.clock.advanceBy(runOut);
    const qint64 faults = rig.struck();
    if (upload.state() != VoiceUpload::State::Stored) {
        record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, faults,
               QStringLiteral("failed without a message"));
        return;
    }
    if (const QString lost = rig.undelivered(mark); !lost.isEmpty()) {
        record(operation, Outcome::Unreported, faults, QStringLiteral("stored, but ") + lost + faultsText(rig));
        return;
    }
    SimDevice &device = rig.device();
    const QByteArray held =
        module ? device.talkerVoice.messages.value(char('0' + slot)) : device.c3Voice.messages[size_t(slot - 1)];
    if (held == wanted && !device.isReceivingVoice()) {
        record(operation, Outcome::Succeeded, faults);
        return;
    }
    const QString where = QStringLiteral("slot %1, %2 samples: ").arg(slot).arg(samples.size());
    if (upload.bytesSent() < whole) {
        // The upload knows how much it has still to send: an end before that is an
        // answer it could have seen was wrong.
        record(operation, Outcome::Unreported, faults,
               where
                   + QStringLiteral("stored after %1 of the %2 bytes; the device holds %3 bytes there; the "
                                    "last answers that reached the PC: \"%4\"")
                         .arg(upload.bytesSent())
                         .arg(whole)
                         .arg(held.size())
                         .arg(QString::fromLatin1(rig.bus.arrived.right(4)))
                   + faultsText(rig));
        return;
    }
    // Every byte went out: the device takes samples without a check, so a byte
    // changed or lost on the way (a changed slot, count or end block among them) is
    // something no program can see.
    if (struckOnTheWay(rig) > 0)
        record(operation, Outcome::Unchecked, faults, where + faultsText(rig));
    else
        record(operation, Outcome::Unreported, faults,
               where
                   + QStringLiteral("stored, but the device holds %1 bytes for the %2 sent%3")
                         .arg(held.size())
                         .arg(wanted.size())
                         .arg(device.isReceivingVoice() ? QStringLiteral(" and still takes a message") : QString())
                   + faultsText(rig));
}

// A compressed message into an area of the older voice module: "N", "M", the area's
// character, then 64-byte blocks, one per "A" or "O", blocks of 0x80 after the
// message until the module says "K". Stored must mean that the area holds exactly
// the message and its filling, the device having heard every byte sent.
void Soak::legacyVoiceUpload()
{
    const Operation operation = Operation::VoiceTalkerOld;
    UsbRig rig(SimKind::TalkerOld, random_.next());
    const TalkerArea &area = talkerAreas[size_t(random_.below(int(talkerAreas.size())))];
    // Mostly a small area, so that many messages fit in the soak's time; now and then
    // the module's own.
    const int areaBlocks = random_.chance(5) ? area.blocks : random_.between(1, 24);
    rig.device().oldTalkerVoice.areaBlocks[area.character] = areaBlocks;
    const TalkerBlocks blocks =
        talkerBlocksOf(randomBytes(random_, random_.between(1, areaBlocks * LegacyTalkerUpload::blockLength)));
    const int areaBytes = areaBlocks * LegacyTalkerUpload::blockLength;
    setVoiceFaults(random_, rig, areaBytes);
    // The bytes of each pair go second first; blocks of 0x80 fill the rest of the area.
    QByteArray wanted;
    for (const QByteArray &block : blocks.blocks) {
        const QByteArray full = block.leftJustified(LegacyTalkerUpload::blockLength, char(0x80), true);
        for (qsizetype i = 0; i + 1 < full.size(); i += 2)
            wanted += QByteArray(1, full[i + 1]) + full[i];
    }
    wanted = wanted.leftJustified(areaBytes, char(0x80), true);
    const DeliveryMark mark = rig.mark();
    rig.messages.messages.clear();
    KeptVoiceView view;
    LegacyTalkerUpload upload(rig.link, rig.clock, rig.messages, rig.texts, nullptr, view);
    upload.start(area.character, blocks.blocks, areaBlocks);
    const auto ended = [&upload] {
        return upload.state() == LegacyTalkerUpload::State::Stored
               || upload.state() == LegacyTalkerUpload::State::Failed;
    };
    if (!rig.clock.runUntil(ended, uploadLimit)) {
        upload.stop();
        record(operation, Outcome::CutOff, rig.struck(), QStringLiteral("still uploading"));
        return;
    }
    rig.clock.advanceBy(runOut);
    const qint64 faults = rig.struck();
    if (upload.state() != LegacyTalkerUpload::State::Stored) {
        record(operation, rig.messages.messages.isEmpty() ? Outcome::Unreported : Outcome::Reported, faults,
               QStringLiteral("failed without a message"));
        return;
    }
    if (const QString lost = rig.undelivered(mark); !lost.isEmpty()) {
        record(operation, Outcome::Unreported, faults, QStringLiteral("stored, but ") + lost + faultsText(rig));
        return;
    }
    SimDevice &device = rig.device();
    const QByteArray held = device.oldTalkerVoice.messages.value(area.character);
    if (held == wanted && !device.isReceivingVoice()) {
        record(operation, Outcome::Succeeded, faults);
        return;
    }
    const QString where = QStringLiteral("area %1 of %2 blocks, %3 blocks of message: ")
                              .arg(QChar::fromLatin1(area.character))
                              .arg(areaBlocks)
                              .arg(blocks.blocks.size());
    const qsizetype sent = rig.bus.sent.size() - mark.sent - headerOfOlderModule;
    if (sent < areaBytes) {
        // The upload knows the area's size: a "K" before it has sent enough to fill
        // the area is an answer it could have seen was wrong.
        record(operation, Outcome::Unreported, faults,
               where
                   + QStringLiteral("stored after %1 of the area's %2 bytes; the module holds %3; the last "
                                    "answers that reached the PC: \"%4\"")
                         .arg(sent)
                         .arg(areaBytes)
                         .arg(held.size())
                         .arg(QString::fromLatin1(rig.bus.arrived.right(4)))
                   + faultsText(rig));
        return;
    }
    // The module takes blocks without a check: a byte changed on the way is stored.
    // And when it has gone quiet (a byte or an answer lost) the upload sends an empty
    // block of its own to set it going again, which it takes as data, filling a gap or
    // as a whole block: the rest of the message comes shifted, and neither side can
    // tell which it was.
    const qsizetype asked = qsizetype(upload.blockPosition()) * LegacyTalkerUpload::blockLength;
    const bool filledIn = sent > asked;
    if (struckOnTheWay(rig) > 0 || filledIn)
        record(operation, Outcome::Unchecked, faults,
               where + (filledIn ? QStringLiteral("an empty block sent unasked") : QString()) + faultsText(rig));
    else
        record(operation, Outcome::Unreported, faults,
               where + QStringLiteral("stored, but the area holds %1 bytes that differ")
                           .arg([&] {
                               int count = int(std::abs(held.size() - wanted.size()));
                               for (qsizetype i = 0; i < std::min(held.size(), wanted.size()); ++i)
                                   count += held[i] != wanted[i];
                               return count;
                           }())
                   + faultsText(rig));
}
