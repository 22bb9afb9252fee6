/*
 * Converts between the 256-byte alarm image of a communicator and the parameter set with its
 * status values. Both directions walk the same model-dependent field list from alarmImageLayout:
 * Encoder starts from an all-zero image and writes each field, and Decoder reads each field marked
 * readBack into the set or the status. Field positions count from 1, and each helper subtracts one
 * before it touches the bytes. decodeAlarmImage applies nothing from an image of the wrong length
 * or without the marker in byte 16, and baselineAlarmImage forces that marker into an encoded
 * image.
 */
#include "protocol/AlarmImageCodec.h"

#include "params/Catalogue.h"
#include "protocol/AlarmImageLayout.h"
#include "protocol/ChoiceFormulas.h"
#include "protocol/FieldCodecs.h"
#include "protocol/ImageCatalogue.h"
#include "protocol/MultiFieldBytes.h"
#include "protocol/NumberTexts.h"

#include <QLocale>
#include <algorithm>

namespace {

// The largest time the two timer bytes hold: 23 hours in the first byte and 255 days in the
// second, 6143 hours in all.
constexpr int maxServiceCallHours = 255 * 24 + 23;

// n selects a further parameter of a field that packs several into its byte; 0 is the field's own
// parameter.
QString idOf(const ImageField &field, int n = 0)
{
    return QString::fromLatin1(field.ids[n]);
}

// position counts from 1 as the layout does: byteAt(bytes, 16) is bytes[15].
int byteAt(const QByteArray &bytes, int position)
{
    return quint8(bytes.at(position - 1));
}

// Builds the image field by field in layout order. image_ starts as alarmImageLength zero bytes,
// so bytes that no field writes stay 0.
class Encoder {
public:
    Encoder(const ParameterSet &set, const ParameterStatus &status, CommunicatorModel model)
        : set_(set), status_(status), model_(model), image_(alarmImageLength, 0)
    {
    }

    QByteArray image() const { return image_; }

    void write(const ImageField &field)
    {
        // A field without an id encodes from a default value.
        const ParameterValue value = field.ids[0] ? set_.value(idOf(field)) : ParameterValue{};
        switch (field.coding) {
        // A constant field fills its length bytes with k.
        case FieldCoding::Constant: return put(field.position, QByteArray(field.length, char(field.k)));
        case FieldCoding::Index: return put(field.position, encodeIndex(value.index, field.k));
        case FieldCoding::Flag:
        case FieldCoding::FlagAnyNonZero: return put(field.position, value.flag ? 1 : 0);
        // Bit fields OR into the byte, so several flags can share one position; a later whole-byte
        // put at that position would replace them, so the layout's order decides the result.
        case FieldCoding::Bit: return orInto(field.position, value.flag ? 1 << field.k : 0);
        case FieldCoding::FlagSet: return put(field.position, flagSetByte(idOf(field), value.bits));
        case FieldCoding::CodePair: return put(field.position, encodeCodePair(value.text));
        case FieldCoding::DigitString: return put(field.position, encodeDigitString(value.text, field.length));
        case FieldCoding::PackedCode: return put(field.position, encodePackedCode(value.text));
        case FieldCoding::PhoneNumber: return put(field.position, encodePhoneNumber(value.text, value.flag));
        case FieldCoding::MaxCallDuration: return put(field.position, encodeMaxCallDuration(value.index));
        case FieldCoding::PushbuttonTime: return put(field.position, encodePushbuttonTime(value.index));
        case FieldCoding::BypassFilterTime:
            return put(field.position, encodeBypassFilterTime(value.index, model_));
        case FieldCoding::TwentyFifths: return put(field.position, encodeTwentyFifths(value.index));
        case FieldCoding::BusyToneFrequency: return put(field.position, encodeBusyToneFrequency(value.index));
        case FieldCoding::LineLossCompensation:
            return put(field.position, encodeLineLossCompensation(value.index));
        case FieldCoding::UpTo99: return put(field.position, encodeWholeNumber(value.text));
        case FieldCoding::Voltage: return put(field.position, encodeVoltage(value.text));
        case FieldCoding::TimedChoice: return put(field.position, encodeTimed(value.index, field.k, value.unit));
        case FieldCoding::InputByte:
            // One byte carries three parameters: the repeats from the field's own id and the two
            // input functions from ids 1 and 2.
            return put(field.position, encodeInputByte({set_.value(idOf(field, 1)).index,
                                                        set_.value(idOf(field, 2)).index, value.index}));
        case FieldCoding::RepeatsInputByte: return put(field.position, encodeIndex(value.index, 1));
        case FieldCoding::AudioByte:
            // The audio byte packs the three flags of ids 0 to 2 with the choice of id 3.
            return put(field.position, encodeAudioByte({value.flag, set_.value(idOf(field, 1)).flag,
                                                        set_.value(idOf(field, 2)).flag,
                                                        set_.value(idOf(field, 3)).index}));
        case FieldCoding::StatusBits:
            // Bit 0 is the active alarm and bit 1 the active service redial, ORed in the same way
            // as Bit fields.
            return orInto(field.position, (status_.alarmActive ? 1 : 0) | (status_.serviceRedialActive ? 2 : 0));
        case FieldCoding::ServiceCallTimer: {
            // Hours are clamped to 0..6143 and stored as hours of the day, then days: 50 hours
            // give bytes 2 and 2, and 7000 hours give 23 and 255.
            const int hours = std::clamp(status_.serviceCallHours, 0, maxServiceCallHours);
            put(field.position, quint8(hours % 24));
            return put(field.position + 1, quint8(hours / 24));
        }
        // Two bytes, high byte first: a reset count of 300 gives 0x01 then 0x2C, and counts above
        // 65535 are written as 65535.
        case FieldCoding::ResetCount: return putWord(field.position, std::clamp(status_.resetCount, 0, 0xffff));
        case FieldCoding::FirmwareVersion: return put(field.position, encodeFirmwareVersion(status_.firmwareVersion));
        case FieldCoding::SerialNumber: return putWord(field.position, encodeSerialNumber(status_.serialNumber));
        case FieldCoding::LastCallNumber: return put(field.position, encodeCallNumber(status_.lastCallNumber));
        case FieldCoding::PreviousCallNumber:
            return put(field.position, encodeCallNumber(status_.previousCallNumber));
        }
    }

private:
    // The mask of the flag set's bits; a mark bit always copies the bit it follows.
    static quint8 flagSetByte(const QString &id, quint32 bits)
    {
        const ParameterDef *row = findById(id);
        // An unknown id gives 0.
        if (!row)
            return 0;
        // For a row whose mask holds bits 0 and 3, with mark bit 3 following bit 0, bits 0b0001
        // give 0b1001 and bits 0b1000 give 0: whatever the mark held before is dropped.
        quint32 byte = bits & row->flagSetMask();
        if (row->markBit >= 0) {
            byte &= ~(1u << row->markBit);
            if (bits & (1u << row->markFollowsBit))
                byte |= 1u << row->markBit;
        }
        return quint8(byte);
    }

    void put(int position, quint8 byte) { image_[position - 1] = char(byte); }
    // Replaces exactly as many bytes as it is given, so a field that lies inside the image leaves
    // the image's length unchanged.
    void put(int position, const QByteArray &bytes) { image_.replace(position - 1, bytes.size(), bytes); }
    void putWord(int position, int word)
    {
        put(position, quint8(word >> 8));
        put(position + 1, quint8(word & 0xff));
    }
    void orInto(int position, int bits) { image_[position - 1] = char(quint8(image_.at(position - 1)) | bits); }

    const ParameterSet &set_;
    const ParameterStatus &status_;
    CommunicatorModel model_;
    QByteArray image_;
};

// Writes the image's fields into the set and the status. It holds the image, the set and the
// status by reference, so all three must outlive it.
class Decoder {
public:
    Decoder(const QByteArray &bytes, CommunicatorModel model, ParameterSet &set, ParameterStatus &status,
            QChar separator)
        : bytes_(bytes), model_(model), set_(set), status_(status), separator_(separator)
    {
    }

    void read(const ImageField &field)
    {
        // Fields without readBack are written by the encoder but never read back.
        if (!field.readBack)
            return;
        // Only the field's first byte; longer fields read the rest through slice or word.
        const int byte = byteAt(bytes_, field.position);
        const QString id = field.ids[0] ? idOf(field) : QString();
        switch (field.coding) {
        case FieldCoding::Constant: return;
        case FieldCoding::Index: return choice(id, decodeIndex(byte, field.k, count(id)));
        // decodeFlag is also given the parameter's current flag.
        case FieldCoding::Flag: return flag(id, decodeFlag(quint8(byte), set_.value(id).flag));
        // Any non-zero byte reads as on.
        case FieldCoding::FlagAnyNonZero: return flag(id, byte != 0);
        case FieldCoding::Bit: return flag(id, (byte >> field.k) & 1);
        case FieldCoding::FlagSet: {
            const ParameterDef *row = findById(id);
            // The byte is masked with the row's flag-set mask and stored as it is, mark bit
            // included; with no row the set is empty.
            return set_.set(id, ParameterValue::ofBits(row ? byte & row->flagSetMask() : 0));
        }
        case FieldCoding::CodePair: return text(id, decodeCodePair(quint8(byte)));
        case FieldCoding::DigitString: return text(id, decodeDigitString(slice(field)));
        case FieldCoding::PackedCode: return text(id, decodePackedCode(slice(field)));
        case FieldCoding::PhoneNumber: return set_.set(id, decodePhoneNumber(slice(field)));
        case FieldCoding::MaxCallDuration: return choice(id, decodeMaxCallDuration(byte));
        case FieldCoding::PushbuttonTime: return choice(id, decodePushbuttonTime(byte, count(id)));
        case FieldCoding::BypassFilterTime: return choice(id, decodeBypassFilterTime(byte, model_, count(id)));
        case FieldCoding::TwentyFifths: return choice(id, decodeTwentyFifths(byte, count(id)));
        case FieldCoding::BusyToneFrequency: return choice(id, decodeBusyToneFrequency(byte, count(id)));
        case FieldCoding::LineLossCompensation: return choice(id, decodeLineLossCompensation(byte));
        case FieldCoding::UpTo99: return text(id, decodeUpTo99(byte));
        case FieldCoding::Voltage: return text(id, decodeVoltage(byte, separator_));
        case FieldCoding::TimedChoice: return set_.set(id, decodeTimed(byte, field.k, count(id), 128));
        case FieldCoding::InputByte:
        case FieldCoding::RepeatsInputByte: {
            // TKV-C3 writes only the repeats; its zero high nibble reads as "not call".
            const InputByte input = decodeInputByte(byte);
            choice(id, indexInList(input.repeatsIndex, count(id)));
            choice(idOf(field, 1), indexInList(input.input1Function, count(idOf(field, 1))));
            return choice(idOf(field, 2), indexInList(input.input2Function, count(idOf(field, 2))));
        }
        case FieldCoding::AudioByte: {
            const std::optional<AudioSettings> audio = decodeAudioByte(byte);
            // An audio byte that does not decode leaves all four parameters as they were.
            if (!audio)
                return;
            flag(id, audio->micDtmfSuppression);
            flag(idOf(field, 1), audio->muteServiceCalls);
            flag(idOf(field, 2), audio->muteUntilConfirmation);
            return choice(idOf(field, 3), audio->micOpenDelay);
        }
        case FieldCoding::StatusBits:
            status_.alarmActive = byte & 1;
            status_.serviceRedialActive = byte & 2;
            return;
        case FieldCoding::ServiceCallTimer:
            // The inverse of the encoder: bytes 2 and 2 read as 50 hours.
            status_.serviceCallHours = 24 * byteAt(bytes_, field.position + 1) + byte;
            return;
        case FieldCoding::ResetCount: status_.resetCount = word(field.position); return;
        case FieldCoding::FirmwareVersion: status_.firmwareVersion = firmwareVersionText(byte); return;
        case FieldCoding::SerialNumber: status_.serialNumber = serialNumberText(word(field.position)); return;
        case FieldCoding::LastCallNumber: status_.lastCallNumber = decodeCallNumber(slice(field)); return;
        case FieldCoding::PreviousCallNumber: status_.previousCallNumber = decodeCallNumber(slice(field)); return;
        }
    }

private:
    // The number of entries the model lists for the parameter.
    int count(const QString &id) const { return entriesOf(id, model_); }
    QByteArrayView slice(const ImageField &field) const
    {
        return QByteArrayView(bytes_).sliced(field.position - 1, field.length);
    }
    // High byte first, as the encoder writes it: 0x01 then 0x2C reads as 300.
    int word(int position) const { return 256 * byteAt(bytes_, position) + byteAt(bytes_, position + 1); }

    void choice(const QString &id, int index) { set_.set(id, ParameterValue::choice(index)); }
    // An empty index leaves the parameter as it was.
    void choice(const QString &id, std::optional<int> index)
    {
        if (index)
            choice(id, *index);
    }
    void flag(const QString &id, bool on) { set_.set(id, ParameterValue::ofFlag(on)); }
    void text(const QString &id, const QString &text) { set_.set(id, ParameterValue::ofText(text)); }

    const QByteArray &bytes_;
    CommunicatorModel model_;
    ParameterSet &set_;
    ParameterStatus &status_;
    QChar separator_;
};

} // namespace

ImageDecodeResult decodeAlarmImage(const QByteArray &bytes, CommunicatorModel model, ParameterSet &set,
                                   ParameterStatus &status, QChar decimalSeparator)
{
    // Both checks come before anything is applied: a failed image leaves nothing of
    // itself behind, only the defaults.
    ImageFailure failure = ImageFailure::None;
    if (bytes.size() != alarmImageLength)
        failure = ImageFailure::Length;
    else if (byteAt(bytes, 16) != imageMarker)
        failure = ImageFailure::Memory;
    if (failure != ImageFailure::None) {
        applyDefaults(set, status, model);
        return {failure};
    }
    Decoder decoder(bytes, model, set, status, decimalSeparator);
    for (const ImageField &field : alarmImageLayout(model))
        decoder.read(field);
    return {};
}

QByteArray encodeAlarmImage(const ParameterSet &set, const ParameterStatus &status, CommunicatorModel model)
{
    // Fields are written in layout order, and that order decides what a later field does to a byte
    // it shares with an earlier one.
    Encoder encoder(set, status, model);
    for (const ImageField &field : alarmImageLayout(model))
        encoder.write(field);
    return encoder.image();
}

QByteArray baselineAlarmImage(const ParameterSet &set, const ParameterStatus &status, CommunicatorModel model)
{
    QByteArray image = encodeAlarmImage(set, status, model);
    // Index 15 is byte 16: the baseline carries the marker whatever the layout wrote there, so
    // decoding it passes the marker check.
    image[16 - 1] = char(imageMarker);
    return image;
}
