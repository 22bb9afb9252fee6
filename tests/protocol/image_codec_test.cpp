/*
 * Checks encodeAlarmImage and decodeAlarmImage on whole 256-byte images of the three models. Most
 * tests start from a model's defaults, change a few parameters through Edited and encode the
 * result. They then check single bytes by their 1-based position and decode onto a fresh or
 * prepared set to see which fields change. Decoding writes into the set and status it is handed,
 * so a field whose byte is out of range, or that belongs to another model, keeps what it held. A
 * failed image instead resets the set to the model's defaults.
 */
#include "ImageCodecTestSupport.h"

#include "app/LanguageTable.h"
#include "protocol/AlarmImageCodec.h"
#include "protocol/AlarmImageLayout.h"

#include "support/OtherDecimalSign.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Model = CommunicatorModel;

// The models each per-model test loops over.
constexpr Model allModels[] = {Model::TkvC, Model::TkvC2, Model::TkvC3};

// One expected byte: its 1-based position in the image and its value.
struct ByteExpectation {
    int position;
    int value;
};

void expectBytes(const QByteArray &image, const std::vector<ByteExpectation> &expected)
{
    // Uses EXPECT rather than ASSERT, so every wrong byte is reported by position in a single run.
    for (const ByteExpectation &e : expected)
        EXPECT_EQ(imageByte(image, e.position), e.value) << "byte " << e.position;
}

QByteArray encodedDefaults(Model model)
{
    // The image of the model's defaults, which most byte checks start from and then change one
    // byte of.
    const ModelDefaults d = defaultsOf(model);
    return encodeAlarmImage(d.set, d.status, model);
}

// The image of the defaults with some parameters changed.
struct Edited {
    // Starts from a copy of the model's defaults, so parameters never passed to with() keep their
    // default bytes.
    explicit Edited(Model m) : model(m), d(defaultsOf(m)) {}
    Edited &with(const char *id, const ParameterValue &value)
    {
        d.set.set(QString::fromLatin1(id), value);
        // Returns itself so that calls can be chained before image().
        return *this;
    }
    QByteArray image() const { return encodeAlarmImage(d.set, d.status, model); }

    Model model;
    ModelDefaults d;
};

// Decodes image onto the model's defaults and returns what came out.
ModelDefaults decodedOnDefaults(const QByteArray &image, Model model, QChar separator = u'.')
{
    ModelDefaults d = defaultsOf(model);
    const ImageDecodeResult result = decodeAlarmImage(image, model, d.set, d.status, separator);
    // A failed decode fails the test, but the defaults are still returned as decoded, so the
    // caller's value checks run too.
    EXPECT_TRUE(result.ok());
    return d;
}

ParameterValue decodedValue(const QByteArray &image, Model model, const char *id)
{
    // One parameter's value after decoding onto the defaults, with the point as separator.
    return decodedOnDefaults(image, model).set.value(QString::fromLatin1(id));
}

TEST(ImageCodec, DefaultsOfTkvC)
{
    const QByteArray image = encodedDefaults(Model::TkvC);
    // Positions run from 1 to 256. Byte 16 holds the marker 85 and byte 256 is zero.
    ASSERT_EQ(image.size(), 256);
    // TKV-C keeps the confirmation code one digit per byte, 6 and 6 in bytes 17 and 18, and fills
    // bytes 19 and 20 with 255.
    expectBytes(image, {{3, 0x44}, {4, 6}, {5, 1}, {6, 8}, {7, 3}, {8, 25}, {10, 3}, {16, 85},
                        {17, 6}, {18, 6}, {19, 255}, {20, 255}, {36, 7}, {42, 10}, {77, 11},
                        {249, 3}, {256, 0}});
}

TEST(ImageCodec, ConfirmationCodeOfTheNewerModelsIsPacked)
{
    for (Model model : {Model::TkvC2, Model::TkvC3}) {
        SCOPED_TRACE(modelName(model).toStdString());
        const QByteArray image = encodedDefaults(model);
        // The newer models pack two digits into byte 17 as 0x66 and fill byte 18 with 0xff.
        expectBytes(image, {{3, 0x44}, {16, 85}, {17, 0x66}, {18, 0xff}, {25, 30}, {36, 7}, {256, 0}});
    }
}

TEST(ImageCodec, EveryModelsDefaultsDecodeToThemselves)
{
    for (Model model : allModels) {
        SCOPED_TRACE(modelName(model).toStdString());
        const ModelDefaults d = defaultsOf(model);
        ParameterSet set;
        ParameterStatus status;
        // Decodes onto an empty set and compares only the ids that storedParameterIds lists for
        // the model.
        ASSERT_TRUE(decodeAlarmImage(encodeAlarmImage(d.set, d.status, model), model, set, status,
                                     voltageDecimalSeparator()).ok());
        for (const QString &id : storedParameterIds(model))
            EXPECT_EQ(set.value(id), d.set.value(id)) << id.toStdString();
    }
}

// On a system whose decimal sign is neither "." nor ",", a voltage read from the
// device is shown with one the program takes back: written again, it is the same byte.
TEST(ImageCodec, VoltagesSurviveASystemWithAnotherDecimalSign)
{
    const OtherDecimalSign other;
    // Skipped rather than failed when no such locale is available.
    if (!other.available())
        GTEST_SKIP() << "no locale with another decimal sign";
    const ModelDefaults d = defaultsOf(Model::TkvC3);
    QByteArray image = encodeAlarmImage(d.set, d.status, Model::TkvC3);
    // Position 46 is index 45 of the array, because positions are 1-based.
    image[46 - 1] = char(125);  // nominal voltage 12.5 V
    ParameterSet set = d.set;
    ParameterStatus status;
    // No separator is passed, so decoding uses its default argument.
    ASSERT_TRUE(decodeAlarmImage(image, Model::TkvC3, set, status).ok());
    EXPECT_EQ(quint8(encodeAlarmImage(set, status, Model::TkvC3)[46 - 1]), 125);
}

TEST(ImageCodec, ErasedMemoryWithTheMarkerDecodes)
{
    // Every byte is 0xff, as in erased memory, except the marker at position 16.
    QByteArray image(256, char(0xff));
    setImageByte(image, 16, 85);
    for (Model model : allModels) {
        SCOPED_TRACE(modelName(model).toStdString());
        const ModelDefaults d = decodedOnDefaults(image, model);
        EXPECT_EQ(d.set.value(QStringLiteral("hangUpCode")).text, QString());
        EXPECT_EQ(d.set.value(QStringLiteral("servicePassword")).text, QString());
        EXPECT_EQ(d.set.value(QStringLiteral("confirmSerialCode")).text, QString());
        // Phone numbers come back empty with their flag set.
        EXPECT_EQ(d.set.value(QStringLiteral("emergencyNumber1")), ParameterValue::phone({}, true));
        EXPECT_EQ(d.set.value(QStringLiteral("counterOrFailureNumber")), ParameterValue::phone({}, true));
        // These choices read -1 from 0xff.
        EXPECT_EQ(d.set.value(QStringLiteral("parallelAnswerWait")).index, -1);
        EXPECT_EQ(d.set.value(QStringLiteral("confirmWaitTime")).index, -1);
        EXPECT_EQ(d.set.value(QStringLiteral("lineLossCompensation")).index, -1);
        // Values outside the rows of these fields leave them as they were.
        EXPECT_EQ(d.set.value(QStringLiteral("maxCallDuration")).index, 4);
        EXPECT_EQ(d.set.value(QStringLiteral("babyCall")).flag, false);
        // Service-call hours are 24 · byte 12 + byte 13, so two 0xff bytes give 6375.
        EXPECT_EQ(d.status.serviceCallHours, 24 * 255 + 255);
        EXPECT_EQ(d.status.lastCallNumber, QString());
        EXPECT_TRUE(d.status.alarmActive);
    }
}

struct FailureCase {
    const char *name;
    QByteArray image;
    ImageFailure failure;
    const char *message;
};

TEST(ImageCodec, FailedImageLeavesOnlyTheDefaults)
{
    // A valid TKV-C image except for marker 84 and a service-call byte of 5.
    QByteArray wrongMarker = encodedDefaults(Model::TkvC);
    setImageByte(wrongMarker, 16, 84);
    setImageByte(wrongMarker, 12, 5);  // service-call hours: not taken from a failed image
    // A wrong marker reports a Memory failure. Any length other than 256, including 255, 257 and
    // empty, reports a Length failure.
    const FailureCase cases[] = {
        {"marker", wrongMarker, ImageFailure::Memory, "Error in reading data - EEPROM\n      - default data -"},
        {"short", QByteArray(255, char(85)), ImageFailure::Length,
         "Error in reading data - length\n      - No data was read -"},
        {"long", encodedDefaults(Model::TkvC) + 'x', ImageFailure::Length,
         "Error in reading data - length\n      - No data was read -"},
        {"empty", QByteArray(), ImageFailure::Length, "Error in reading data - length\n      - No data was read -"},
    };
    const LanguageTable texts;
    for (const FailureCase &c : cases) {
        for (Model model : allModels) {
            SCOPED_TRACE(std::string(c.name) + " " + modelName(model).toStdString());
            // Parameters and status are moved away from their defaults, so the test can see what a
            // failed decode resets.
            Edited edited(model);
            edited.with("hangUpCode", ParameterValue::ofText(QStringLiteral("12")))
                .with("emergencyNumber1", ParameterValue::phone(QStringLiteral("123"), true))
                .with("c2Output1OnCode", ParameterValue::ofText(QStringLiteral("99")));
            edited.d.status.alarmActive = true;
            edited.d.status.serviceCallHours = 17;

            const ImageDecodeResult result = decodeAlarmImage(c.image, model, edited.d.set, edited.d.status);
            EXPECT_EQ(result.failure, c.failure);
            EXPECT_FALSE(result.ok());
            EXPECT_EQ(result.message(texts), QString::fromUtf8(c.message));
            const ModelDefaults defaults = defaultsOf(model);
            // After any failure the whole set equals the defaults, c2Output1OnCode included, and
            // alarmActive is cleared. serviceCallHours keeps 17 rather than anything read from
            // byte 12.
            EXPECT_EQ(edited.d.set, defaults.set);
            EXPECT_FALSE(edited.d.status.alarmActive);
            EXPECT_EQ(edited.d.status.serviceCallHours, 17);
        }
    }
}

TEST(ImageCodec, SuccessHasNoMessage)
{
    // A default-constructed result counts as success and has an empty message.
    EXPECT_EQ(ImageDecodeResult{}.message(LanguageTable()), QString());
}

TEST(ImageCodec, PhoneNumberInTheImage)
{
    const QByteArray image = Edited(Model::TkvC2)
                                 .with("emergencyNumber1", ParameterValue::phone(QStringLiteral("0P123"), true))
                                 .with("serviceNumber", ParameterValue::phone(QStringLiteral("F5"), false))
                                 .with("counterOrFailureNumber", ParameterValue::phone({}, true))
                                 .image();
    // The flag of a number sits in the high bit of its first byte: an empty number starts with
    // 0xff when the flag is set and 0x7f when it is not. emergencyNumber1 begins at byte 81, and
    // the byte after its last digit, 86, holds 255.
    expectBytes(image, {{81, 0x8a}, {82, 13}, {83, 1}, {84, 2}, {85, 3}, {86, 255}, {96, 255},
                        {97, 0x7f}, {98, 255}, {177, 14}, {178, 5}, {179, 255}, {209, 0xff}, {224, 255}});
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "emergencyNumber1"), ParameterValue::phone(QStringLiteral("0P123"), true));
    // "F" is written as 14 and comes back as "R".
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "serviceNumber"), ParameterValue::phone(QStringLiteral("R5"), false));
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "emergencyNumber2"), ParameterValue::phone({}, false));
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "counterOrFailureNumber"), ParameterValue::phone({}, true));
}

TEST(ImageCodec, MaxCallDurationInTheImage)
{
    for (Model model : allModels) {
        // Byte 36 takes the same values as encodeMaxCallDuration: 29 for index 10 and 59 for index
        // 11.
        EXPECT_EQ(imageByte(Edited(model).with("maxCallDuration", ParameterValue::choice(10)).image(), 36), 29);
        EXPECT_EQ(imageByte(Edited(model).with("maxCallDuration", ParameterValue::choice(11)).image(), 36), 59);
        QByteArray image = encodedDefaults(model);
        setImageByte(image, 36, 18);
        EXPECT_EQ(decodedValue(image, model, "maxCallDuration").index, 10);  // "15"
        setImageByte(image, 36, 45);
        EXPECT_EQ(decodedValue(image, model, "maxCallDuration").index, 11);  // "--"
        setImageByte(image, 36, 61);
        // 61 lies outside every step, so the default index 4 stays.
        EXPECT_EQ(decodedValue(image, model, "maxCallDuration").index, 4);   // unchanged
    }
}

TEST(ImageCodec, AudioByteDropsSuppressionWithADelay)
{
    for (Model model : allModels) {
        const QByteArray image = Edited(model)
                                     .with("micOpenDelay", ParameterValue::choice(2))
                                     .with("muteUntilConfirmation", ParameterValue::ofFlag(true))
                                     .with("micDtmfSuppression", ParameterValue::ofFlag(true))
                                     .image();
        // Byte 254: muting with a delay of 2 writes 28 without the suppression bit, so decoding
        // clears micDtmfSuppression even though onto had it set.
        EXPECT_EQ(imageByte(image, 254), 28);
        Edited onto(model);
        onto.with("micDtmfSuppression", ParameterValue::ofFlag(true));
        ASSERT_TRUE(decodeAlarmImage(image, model, onto.d.set, onto.d.status).ok());
        EXPECT_FALSE(onto.d.set.value(QStringLiteral("micDtmfSuppression")).flag);
        EXPECT_TRUE(onto.d.set.value(QStringLiteral("muteUntilConfirmation")).flag);
        EXPECT_EQ(onto.d.set.value(QStringLiteral("micOpenDelay")).index, 2);

        // An audio byte the encoder never writes leaves all four fields alone.
        QByteArray odd = image;
        // 13 is not an encoder output, so decoding leaves the values from the previous decode in
        // place.
        setImageByte(odd, 254, 13);
        ASSERT_TRUE(decodeAlarmImage(odd, model, onto.d.set, onto.d.status).ok());
        EXPECT_EQ(onto.d.set.value(QStringLiteral("micOpenDelay")).index, 2);
        EXPECT_TRUE(onto.d.set.value(QStringLiteral("muteUntilConfirmation")).flag);
    }
}

TEST(ImageCodec, InputByteOfTkvC2)
{
    const QByteArray image = Edited(Model::TkvC2)
                                 .with("c2Input1Function", ParameterValue::choice(2))
                                 .with("c2Input2Function", ParameterValue::choice(1))
                                 .with("counterOrFailureRepeats", ParameterValue::choice(2))
                                 .image();
    // Byte 71 is 0x63. Input 1 function 2 goes in bits 4–5, input 2 function 1 in bits 6–7, and
    // repeats index 2 as 3 in the low nibble.
    EXPECT_EQ(imageByte(image, 71), 99);
    const ModelDefaults d = decodedOnDefaults(image, Model::TkvC2);
    EXPECT_EQ(d.set.value(QStringLiteral("c2Input1Function")).index, 2);
    EXPECT_EQ(d.set.value(QStringLiteral("c2Input2Function")).index, 1);
    EXPECT_EQ(d.set.value(QStringLiteral("counterOrFailureRepeats")).index, 2);
}

TEST(ImageCodec, RepeatsByteOfTkvCAndTkvC3)
{
    for (Model model : {Model::TkvC, Model::TkvC3}) {
        const QByteArray image = Edited(model)
                                     .with("c2Input1Function", ParameterValue::choice(2))
                                     .with("counterOrFailureRepeats", ParameterValue::choice(2))
                                     .image();
        // These two models write only the repeats, as index + 1, and leave the input function out
        // of the byte.
        EXPECT_EQ(imageByte(image, 71), 3);
    }
    // TKV-C3 reads its byte as the input byte: the repeats from the low nibble.
    QByteArray image = encodedDefaults(Model::TkvC3);
    // For 0x14, the low nibble 4 gives repeats index 3 and bits 4–5 give input 1 function 1.
    setImageByte(image, 71, 0x14);
    Edited onto(Model::TkvC3);
    onto.with("c2Input1Function", ParameterValue::choice(3));
    ASSERT_TRUE(decodeAlarmImage(image, Model::TkvC3, onto.d.set, onto.d.status).ok());
    EXPECT_EQ(onto.d.set.value(QStringLiteral("counterOrFailureRepeats")).index, 3);
    EXPECT_EQ(onto.d.set.value(QStringLiteral("c2Input1Function")).index, 1);
    // TKV-C takes the byte as index + 1.
    EXPECT_EQ(decodedValue(image, Model::TkvC, "counterOrFailureRepeats").index, -1);
}

TEST(ImageCodec, TimedEntriesOfTkvC2)
{
    const QByteArray image = Edited(Model::TkvC2)
                                 .with("c2Output1OnTime", ParameterValue::timed(5, 1))
                                 .with("c2Output2OnTime", ParameterValue::timed(99, 0))
                                 .with("c2Input1Filter", ParameterValue::timed(10, 1))
                                 .with("c2Input2Filter", ParameterValue::timed(0, 0))
                                 .image();
    // Timed values put their unit in bit 7, so 5 with unit 1 gives 133. Filters store the time +
    // 1: 10 with unit 1 gives 128 + 11 = 139, and 0 with unit 0 gives 1.
    expectBytes(image, {{61, 133}, {62, 99}, {64, 139}, {76, 1}});
    const ModelDefaults d = decodedOnDefaults(image, Model::TkvC2);
    EXPECT_EQ(d.set.value(QStringLiteral("c2Output1OnTime")), ParameterValue::timed(5, 1));
    EXPECT_EQ(d.set.value(QStringLiteral("c2Output2OnTime")), ParameterValue::timed(99, 0));
    EXPECT_EQ(d.set.value(QStringLiteral("c2Input1Filter")), ParameterValue::timed(10, 1));
    EXPECT_EQ(d.set.value(QStringLiteral("c2Input2Filter")), ParameterValue::timed(0, 0));
}

TEST(ImageCodec, BypassFilterTimePerModel)
{
    // Index 5 in byte 25 gives 30 + 2·5 = 40 on TKV-C2 and 3 + 5 = 8 on TKV-C3.
    EXPECT_EQ(imageByte(Edited(Model::TkvC2).with("bypassFilterTime", ParameterValue::choice(5)).image(), 25), 40);
    EXPECT_EQ(imageByte(Edited(Model::TkvC3).with("bypassFilterTime", ParameterValue::choice(5)).image(), 25), 8);
    QByteArray image = encodedDefaults(Model::TkvC2);
    // 200 lies above the last step, so each model reads its last index.
    setImageByte(image, 25, 200);
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "bypassFilterTime").index, 33);
    image = encodedDefaults(Model::TkvC3);
    setImageByte(image, 25, 200);
    EXPECT_EQ(decodedValue(image, Model::TkvC3, "bypassFilterTime").index, 27);
}

TEST(ImageCodec, PushbuttonTimesForEveryModel)
{
    for (Model model : allModels) {
        QByteArray image = Edited(model)
                               .with("pushbutton1Time", ParameterValue::choice(0))
                               .with("pushbutton2Time", ParameterValue::choice(30))
                               .image();
        // On every model, bytes 49 and 50 get 0 for index 0 and 59 for index 30.
        expectBytes(image, {{49, 0}, {50, 59}});
        EXPECT_EQ(decodedValue(image, model, "pushbutton2Time").index, 30);
        // 80 decodes to no value, so the default index 3 stays.
        setImageByte(image, 50, 80);
        EXPECT_EQ(decodedValue(image, model, "pushbutton2Time").index, 3);  // default kept
    }
}

TEST(ImageCodec, VoltagesOfTkvC3WithTheDecimalSeparator)
{
    const QByteArray image = Edited(Model::TkvC3)
                                 .with("nominalVoltage", ParameterValue::ofText(QStringLiteral("12,5")))
                                 .with("undervoltageLevel", ParameterValue::ofText(QStringLiteral("10.0")))
                                 .with("failureVoltage", ParameterValue::ofText(QStringLiteral("0.7")))
                                 .image();
    expectBytes(image, {{46, 125}, {47, 100}, {48, 7}});
    // Each decode writes the separator it is given and adds a leading space below 1 V.
    const ModelDefaults comma = decodedOnDefaults(image, Model::TkvC3, u',');
    EXPECT_EQ(comma.set.value(QStringLiteral("nominalVoltage")).text, QStringLiteral("12,5"));
    EXPECT_EQ(comma.set.value(QStringLiteral("undervoltageLevel")).text, QStringLiteral("10,0"));
    EXPECT_EQ(comma.set.value(QStringLiteral("failureVoltage")).text, QStringLiteral(" 0,7"));
    const ModelDefaults point = decodedOnDefaults(image, Model::TkvC3, u'.');
    EXPECT_EQ(point.set.value(QStringLiteral("failureVoltage")).text, QStringLiteral(" 0.7"));
}

TEST(ImageCodec, InputOutputNumbersOfTkvC3ReadBackAtMost99)
{
    QByteArray image = Edited(Model::TkvC3)
                           .with("ioOutputOnTime", ParameterValue::ofText(QStringLiteral("42")))
                           .with("ioInputFilter", ParameterValue::ofText(QStringLiteral("0")))
                           .with("ioCounterValue", ParameterValue::ofText(QStringLiteral("99")))
                           .with("ioInputFunction", ParameterValue::choice(5))
                           .image();
    // Bytes 29 to 32 hold the numbers and the function index directly.
    expectBytes(image, {{29, 42}, {30, 0}, {31, 5}, {32, 99}});
    // 100 and 255 are both shown as 99 when read back.
    setImageByte(image, 29, 100);
    setImageByte(image, 30, 255);
    const ModelDefaults d = decodedOnDefaults(image, Model::TkvC3);
    EXPECT_EQ(d.set.value(QStringLiteral("ioOutputOnTime")).text, QStringLiteral("99"));
    EXPECT_EQ(d.set.value(QStringLiteral("ioInputFilter")).text, QStringLiteral("99"));
    EXPECT_EQ(d.set.value(QStringLiteral("ioInputFunction")).index, 5);
}

struct BitCase {
    const char *id;
    int bit;
};

TEST(ImageCodec, FlagByte44OfTkvC3)
{
    // Each flag kept in byte 44, with its bit.
    const BitCase cases[] = {{"newNormMode", 0},      {"alarmEndsWithCall", 1}, {"lineFailureIndication", 2},
                             {"powerFailureCall", 3}, {"powerLostCall", 4},     {"acousticTest", 5},
                             {"stuckButtonTest", 6},  {"voiceReporting", 7}};
    Edited allOff(Model::TkvC3);
    for (const BitCase &c : cases)
        allOff.with(c.id, ParameterValue::ofFlag(false));
    // Sets one flag at a time and decodes onto a set with every flag on, so a flag that reads
    // false shows that the decoder clears bits as well as sets them.
    for (const BitCase &c : cases) {
        SCOPED_TRACE(c.id);
        Edited one = allOff;
        const QByteArray image = one.with(c.id, ParameterValue::ofFlag(true)).image();
        EXPECT_EQ(imageByte(image, 44), 1 << c.bit);
        Edited onto = allOff;
        for (const BitCase &other : cases)
            onto.with(other.id, ParameterValue::ofFlag(true));
        ASSERT_TRUE(decodeAlarmImage(image, Model::TkvC3, onto.d.set, onto.d.status).ok());
        for (const BitCase &other : cases)
            EXPECT_EQ(onto.d.set.value(QString::fromLatin1(other.id)).flag, other.bit == c.bit) << other.id;
    }
}

TEST(ImageCodec, FailureOptionsOfTkvC2)
{
    const BitCase cases[] = {{"newNormMode", 0},     {"failureCloseRelay1", 1}, {"failureCall12V", 2},
                             {"failureCallBattery", 3}, {"lineDisconnectLed", 4}};
    Edited allOff(Model::TkvC2);
    for (const BitCase &c : cases)
        allOff.with(c.id, ParameterValue::ofFlag(false));
    // TKV-C2 keeps these five flags in bits 0 to 4 of byte 56; each is checked alone.
    for (const BitCase &c : cases) {
        SCOPED_TRACE(c.id);
        Edited one = allOff;
        const QByteArray image = one.with(c.id, ParameterValue::ofFlag(true)).image();
        EXPECT_EQ(imageByte(image, 56), 1 << c.bit);
        const ModelDefaults d = decodedOnDefaults(image, Model::TkvC2);
        for (const BitCase &other : cases)
            EXPECT_EQ(d.set.value(QString::fromLatin1(other.id)).flag, other.bit == c.bit) << other.id;
    }
}

TEST(ImageCodec, MessageMasksOfByte55)
{
    // TKV-C2: messages 1..7 in bits 1..7, bit 0 always clear.
    EXPECT_EQ(imageByte(Edited(Model::TkvC2).with("talkerMessages", ParameterValue::ofBits(0xff)).image(), 55), 0xfe);
    // 0x82 passes through unchanged because its bit 0 is already clear.
    EXPECT_EQ(imageByte(Edited(Model::TkvC2).with("talkerMessages", ParameterValue::ofBits(0x82)).image(), 55), 0x82);
    QByteArray image = encodedDefaults(Model::TkvC2);
    setImageByte(image, 55, 0xff);
    // Reading 0xff also drops bit 0.
    EXPECT_EQ(decodedValue(image, Model::TkvC2, "talkerMessages").bits, 0xfeu);

    // TKV-C3: the "<Lift address>" mark in bit 0 always equals announcement 0101 in bit 1.
    EXPECT_EQ(imageByte(Edited(Model::TkvC3).with("voiceAnnouncements", ParameterValue::ofBits(0x02)).image(), 55), 0x03);
    // Bit 0 alone is not written, because it follows bit 1.
    EXPECT_EQ(imageByte(Edited(Model::TkvC3).with("voiceAnnouncements", ParameterValue::ofBits(0x01)).image(), 55), 0x00);
    EXPECT_EQ(imageByte(Edited(Model::TkvC3).with("voiceAnnouncements", ParameterValue::ofBits(0xfc)).image(), 55), 0xfc);
    image = encodedDefaults(Model::TkvC3);
    setImageByte(image, 55, 0xa5);
    // On reading, TKV-C3 keeps all eight bits as they are, 0xa5 included.
    EXPECT_EQ(decodedValue(image, Model::TkvC3, "voiceAnnouncements").bits, 0xa5u);

    // TKV-C: the talker connection as an index.
    EXPECT_EQ(imageByte(Edited(Model::TkvC).with("talkerConnection", ParameterValue::choice(7)).image(), 55), 7);
}

TEST(ImageCodec, ShaftButtonAlarmReadsAnyNonZeroAsSet)
{
    const struct {
        Model model;
        int position;
    } cases[] = {{Model::TkvC2, 26}, {Model::TkvC3, 56}};
    for (const auto &c : cases) {
        const QByteArray off = Edited(c.model).with("shaftButtonAlarm", ParameterValue::ofFlag(false)).image();
        EXPECT_EQ(imageByte(off, c.position), 0);
        EXPECT_EQ(imageByte(Edited(c.model).with("shaftButtonAlarm", ParameterValue::ofFlag(true)).image(), c.position), 1);
        QByteArray image = off;
        setImageByte(image, c.position, 7);
        EXPECT_TRUE(decodedValue(image, c.model, "shaftButtonAlarm").flag);
    }
    // TKV-C3 leaves byte 26, the position TKV-C2 uses, at 0.
    EXPECT_EQ(imageByte(encodedDefaults(Model::TkvC3), 26), 0);
}

TEST(ImageCodec, StatusByteAndStatusValues)
{
    for (Model model : allModels) {
        SCOPED_TRACE(modelName(model).toStdString());
        Edited edited(model);
        edited.with("autoTestStuckButton", ParameterValue::ofFlag(true))
            .with("autoTestAcousticPath", ParameterValue::ofFlag(true));
        edited.d.status = {50, 300, QStringLiteral("7.6"), QStringLiteral("01234"),
                           QStringLiteral("123*"), QStringLiteral("#9"), true, true};
        const QByteArray image = edited.image();
        const bool olderModel = model != Model::TkvC3;
        // Worked: 50 hours are 2 · 24 + 2 in bytes 12–13, and 300 resets are 1 · 256 + 44 in bytes
        // 14–15. Version "7.6" is 76, and serial 1234 is 0x04d2 in bytes 79–80. Call numbers pack
        // two digits per byte, low nibble first, and end with 0xff. Byte 253 gets bits 6 and 7 for
        // the two auto tests only on the older models.
        expectBytes(image, {{12, 2}, {13, 2}, {14, 1}, {15, 44}, {78, 76}, {79, 0x04}, {80, 0xd2},
                            {225, 0x21}, {226, 0xb3}, {227, 0xff}, {233, 0x9c}, {234, 0xff},
                            {253, olderModel ? 0xc3 : 0x03}});

        Edited onto(model);
        // Set away from the image's values, so a field that keeps them shows it was not read.
        onto.d.status.firmwareVersion = QStringLiteral("1.0");
        onto.d.status.serialNumber = QStringLiteral("00007");
        ASSERT_TRUE(decodeAlarmImage(image, model, onto.d.set, onto.d.status).ok());
        EXPECT_EQ(onto.d.status.serviceCallHours, 50);
        EXPECT_EQ(onto.d.status.resetCount, 300);
        EXPECT_EQ(onto.d.status.lastCallNumber, QStringLiteral("123*"));
        EXPECT_EQ(onto.d.status.previousCallNumber, QStringLiteral("#9"));
        EXPECT_TRUE(onto.d.status.alarmActive);
        EXPECT_TRUE(onto.d.status.serviceRedialActive);
        // TKV-C3 writes firmware version and serial number but does not read them back.
        EXPECT_EQ(onto.d.status.firmwareVersion, olderModel ? QStringLiteral("7.6") : QStringLiteral("1.0"));
        EXPECT_EQ(onto.d.status.serialNumber, olderModel ? QStringLiteral("01234") : QStringLiteral("00007"));
        // Only the older models read autoTestStuckButton back from byte 253.
        EXPECT_EQ(onto.d.set.value(QStringLiteral("autoTestStuckButton")).flag, olderModel);
    }
}

TEST(ImageCodec, StatusBitsClearedByTheirByte)
{
    QByteArray image = encodedDefaults(Model::TkvC);
    // 0x40 sets only bit 6, so both status flags read false and only autoTestStuckButton reads
    // true.
    setImageByte(image, 253, 0x40);
    Edited onto(Model::TkvC);
    onto.d.status.alarmActive = true;
    onto.d.status.serviceRedialActive = true;
    ASSERT_TRUE(decodeAlarmImage(image, Model::TkvC, onto.d.set, onto.d.status).ok());
    EXPECT_FALSE(onto.d.status.alarmActive);
    EXPECT_FALSE(onto.d.status.serviceRedialActive);
    EXPECT_TRUE(onto.d.set.value(QStringLiteral("autoTestStuckButton")).flag);
    EXPECT_FALSE(onto.d.set.value(QStringLiteral("autoTestAcousticPath")).flag);
}

TEST(ImageCodec, ConstantBytes)
{
    for (Model model : allModels) {
        ModelDefaults d = defaultsOf(model);
        const QByteArray image = encodeAlarmImage(d.set, d.status, model);
        // Every model writes the marker 85 at position 16 and 0 at position 256.
        expectBytes(image, {{16, 85}, {256, 0}});
        if (model == Model::TkvC2)
            expectBytes(image, {{27, 255}, {28, 255}, {29, 255}, {30, 255}, {31, 255}, {32, 255}});
        // baselineAlarmImage of the defaults must equal the encoded defaults byte for byte.
        EXPECT_EQ(baselineAlarmImage(d.set, d.status, model), image);
    }
}

TEST(ImageCodec, ParametersOfOtherModelsKeepTheirValues)
{
    // A TKV-C image leaves the TKV-C2 codes, and a TKV-C2 image the TKV-C ones.
    Edited onto(Model::TkvC);
    // A TKV-C code and a TKV-C2 code are each set away from the default 51.
    onto.with("c2Output1OnCode", ParameterValue::ofText(QStringLiteral("98")))
        .with("output1OnCode", ParameterValue::ofText(QStringLiteral("97")));
    ASSERT_TRUE(decodeAlarmImage(encodedDefaults(Model::TkvC), Model::TkvC, onto.d.set, onto.d.status).ok());
    EXPECT_EQ(onto.d.set.value(QStringLiteral("c2Output1OnCode")).text, QStringLiteral("98"));
    // Decoding the TKV-C image overwrites only the TKV-C code, with the default 51.
    EXPECT_EQ(onto.d.set.value(QStringLiteral("output1OnCode")).text, QStringLiteral("51"));
    onto.with("output1OnCode", ParameterValue::ofText(QStringLiteral("97")));
    ASSERT_TRUE(decodeAlarmImage(encodedDefaults(Model::TkvC2), Model::TkvC2, onto.d.set, onto.d.status).ok());
    EXPECT_EQ(onto.d.set.value(QStringLiteral("output1OnCode")).text, QStringLiteral("97"));
    EXPECT_EQ(onto.d.set.value(QStringLiteral("c2Output1OnCode")).text, QStringLiteral("51"));
}

} // namespace
