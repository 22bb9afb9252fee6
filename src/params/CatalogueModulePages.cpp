// Catalogue rows of the I/O module pages of TKV-C and TKV-C2: "Option module",
// "Inputs 1,2,4-8", "Outputs 1,2,4", "Input 3 / Output 3", "Inputs", "Outputs", "Failure".

#include "params/CatalogueRow.h"

namespace cat {

namespace {

using P = ParameterPage;
using K = ValueKind;

// A hint shared by rows whose value is kept in the option module. Each use pairs it with the
// language key Hint 6.
const char *const savedInOptionModule = "Saved in Option module";

void addOptionModule(std::vector<ParameterDef> &rows)
{
    // The group caption and group key shared by the three rows of this page.
    const char *module = "Option modul";
    const TextKey moduleKey = key("Page11", 1);
    // The code's first slot is the C code and the second the C2 code, as the codeFor lambda in
    // addOutput shows. The eight option keys pair with the eight options by position.
    rows.push_back(Row("talkerConnection", K::Choice, P::OptionModule, models({C}))
                       .code("01", "", "")
                       .caption("Conection Talker for voice message", key("Page11", 2))
                       .group(module, moduleKey)
                       .options({"Talker is not connected", "H1 message", "H2 message)", "H1 + H2 messages",
                                 "H3 message", "H1 + H3 messages", "H2 + H3 messages", "H1 + H2 + H3 messages"},
                                {key("Page11", 21), key("Page11", 22), key("Page11", 23), key("Page11", 24),
                                 key("Page11", 25), key("Page11", 26), key("Page11", 27), key("Page11", 28)})
                       .defaultEntry("Talker is not connected")
                       .finish());
    // Message n is bit n; the labels in front of the captions number the messages.
    rows.push_back(Row("talkerMessages", K::FlagSet, P::OptionModule, models({C2}))
                       .code("", "01", "")
                       .caption("Talker module messages", key("Page11", 41))
                       .group(module, moduleKey)
                       .flags(1,
                              {"Call is confirmed - lift location message",
                               "After dial phone number - pleas wait message", "Call will be terminate message",
                               "End of call message", "Repeat the call message", "Programming mode message",
                               "Start of call message"},
                              {key("Page11", 43), key("Page11", 44), key("Page11", 45), key("Page11", 46),
                               key("Page11", 47), key("Page11", 48), key("Page11", 49)},
                              {"1 - H1+H0 ", "2 - H2 ", "3 - H3 ", "4 - H4 ", "5 - H5 ", "6 - H6 ", "7 - H7 "})
                       .defaultBits(0)
                       .finish());
    // Both models use code "08" but have their own caption keys (Page11 15 for C, 55 for C2). For
    // that reason each model gets its own caption call.
    rows.push_back(Row("inputStatusQueryCode", K::Code, P::OptionModule, models({C, C2}))
                       .code("08", "08", "")
                       .caption(C, "Code to query the status of the inputs, answer is  in order in a row 1-2-3-4 tone signaled",
                                key("Page11", 15))
                       .caption(C2, "Code to query the status of the inputs, answer is  in order in a row 1-2-3-4 tone signaled",
                                key("Page11", 55))
                       .group(module, moduleKey)
                       .defaultText("70")
                       .finish());
}

// Input 3 is skipped here because the "Input 3 / Output 3" page holds it with its counter rows.
void addInputsC(std::vector<ParameterDef> &rows)
{
    // Each input gives an id such as "input4Filter" and a code such as "O 0964".
    const int inputs[] = {1, 2, 4, 5, 6, 7, 8};
    // Caption keys count up per listed input: input 1 takes Page14 3, input 2 takes 4, input 4
    // takes 5, and so on up to input 8, which takes 9.
    int captionKey = 3;
    for (int input : inputs) {
        const QByteArray n = QByteArray::number(input);
        const QByteArray id = "input" + n + "Filter";
        const QByteArray code = "O 096" + n;
        const QByteArray caption = "Filter Input " + n + " (time delay for change)";
        rows.push_back(Row(id.constData(), K::TimedChoice, P::InputsC, models({C}))
                           .code(code.constData(), "", "")
                           .caption(caption.constData(), key("Page14", captionKey++))
                           .group("Inputs", key("Page14", 1))
                           .hint(savedInOptionModule, key("Hint", 6))
                           .values(numbers(1, 99))
                           .defaultEntry("10")
                           .fallbackEntry("11")
                           .finish());
    }
}

// The three rows of one output: on code, off code and on-time.
struct OutputRows {
    // The prefix also shapes ids checked elsewhere: isEditable locks every row whose id starts
    // with "c2Output1".
    const char *prefix;   // "output" or "c2Output"
    int output;
    ParameterPage page;
    CommunicatorModel model;
    const char *section;
    // Caption keys are groupKey + 1 for the on code, + 2 for the off code and + 3 for the on-time.
    int groupKey;         // the caption keys follow the group key
    // The on-time code is given whole, because C writes it as "O 09n" and C2 as "09n".
    const char *onTimeCode;
    // Choice rows also get the unit "sec" and the option module hint, while TimedChoice rows get
    // neither.
    ValueKind onTimeKind;
};

// Adds one output's on code, off code and on-time rows in that order. For example, output 2 of C
// with group key 9 gives ids "output2OnCode", "output2OffCode" and "output2OnTime". Its codes are
// "032" and "042" with defaults "52" and "62", and its caption keys are 10, 11 and 12.
void addOutput(std::vector<ParameterDef> &rows, const OutputRows &o)
{
    const QByteArray n = QByteArray::number(o.output);
    const QByteArray group = "Output " + n;
    const QByteArray id = o.prefix + n;
    const QByteArray onCode = "03" + n;
    const QByteArray offCode = "04" + n;
    const QByteArray onDefault = "5" + n;
    const QByteArray offDefault = "6" + n;
    const ModelSet only = models({o.model});
    // Places the code in C's slot for C and in the second slot for every other model. The other
    // slots stay empty.
    auto codeFor = [&](Row &row, const char *code) -> Row & {
        return o.model == C ? row.code(code, "", "") : row.code("", code, "");
    };

    // The builders are kept as locals so codeFor can be applied before the shared calls. Each row
    // is finished only after that.
    Row on((id + "OnCode").constData(), K::Code, o.page, only);
    codeFor(on, onCode.constData())
        .caption("Code for switch on the output", key(o.section, o.groupKey + 1))
        .group(group.constData(), key(o.section, o.groupKey))
        .defaultText(onDefault.constData());
    rows.push_back(on.finish());

    Row off((id + "OffCode").constData(), K::Code, o.page, only);
    codeFor(off, offCode.constData())
        .caption("Code for switch off the output", key(o.section, o.groupKey + 2))
        .group(group.constData(), key(o.section, o.groupKey))
        .defaultText(offDefault.constData());
    rows.push_back(off.finish());

    Row onTime((id + "OnTime").constData(), o.onTimeKind, o.page, only);
    codeFor(onTime, o.onTimeCode)
        .caption("Time switch on the otput (0=permanent state)", key(o.section, o.groupKey + 3))
        .group(group.constData(), key(o.section, o.groupKey))
        .values(numbers(0, 99))
        .defaultEntry("0")
        .fallbackEntry("0");
    // Only the Choice on-times get a unit and hint. The TimedChoice rows of C2 are left without
    // them.
    if (o.onTimeKind == K::Choice)
        onTime.unit("sec").hint(savedInOptionModule, key("Hint", 6));
    rows.push_back(onTime.finish());
}

// The group keys 5, 9 and 13 give caption keys 6–8, 10–12 and 14–16 on Page12. Output 3 is missing
// here because it lives on the "Input 3 / Output 3" page.
void addOutputsC(std::vector<ParameterDef> &rows)
{
    addOutput(rows, {"output", 1, P::OutputsC, C, "Page12", 5, "O 091", K::Choice});
    addOutput(rows, {"output", 2, P::OutputsC, C, "Page12", 9, "O 092", K::Choice});
    addOutput(rows, {"output", 4, P::OutputsC, C, "Page12", 13, "O 094", K::Choice});
}

// Written out row by row, because input 3 has counter rows and output 3's caption keys (8, 15, 16)
// do not follow its group key 7 as addOutput expects.
void addInput3Output3(std::vector<ParameterDef> &rows)
{
    const ModelSet onlyC = models({C});
    const char *input3 = "Input 3";
    const TextKey input3Key = key("Page13", 1);
    rows.push_back(Row("input3Filter", K::TimedChoice, P::Input3Output3, onlyC)
                       .code("O 0963", "", "")
                       .caption("Filter Input 3 (time delay for change)", key("Page13", 2))
                       .group(input3, input3Key)
                       .hint(savedInOptionModule, key("Hint", 6))
                       .values(numbers(1, 99))
                       .defaultEntry("10")
                       .fallbackEntry("10")
                       .finish());
    // A counter of lift starts. Its entries reach into six digits, so the default and fallback are
    // "100000".
    rows.push_back(Row("inp3StartCount", K::Choice, P::Input3Output3, onlyC)
                       .code("O 097", "", "")
                       .caption("Number of starts the lift to call - INP3", key("Page13", 3))
                       .group(input3, input3Key)
                       .hint(savedInOptionModule, key("Hint", 6))
                       .values(numbers(10000, 990000, 10000))
                       .defaultEntry("100000")
                       .fallbackEntry("100000")
                       .finish());
    // Takes "#" among its characters. leaveTextField exempts this id from the two-character code
    // rule, which would otherwise reorder or clear a code ending in "*".
    rows.push_back(Row("inp3ResetCode", K::Code, P::Input3Output3, onlyC)
                       .code("098", "", "")
                       .caption("Code for reset the counter of starts", key("Page13", 4))
                       .group(input3, input3Key)
                       .text("0123456789*#", 2)
                       .defaultText("##")
                       .finish());
    // The idle interval lists 1 to 99 with default and fallback "4". No unit is set, unlike the
    // start time below, which uses "min".
    rows.push_back(Row("liftIdleInterval", K::Choice, P::Input3Output3, onlyC)
                       .code("O 099", "", "")
                       .caption("The interval between movements lift (idle higher than the set time is possible failure)",
                                key("Page13", 5))
                       .group(input3, input3Key)
                       .hint(savedInOptionModule, key("Hint", 6))
                       .values(numbers(1, 99))
                       .defaultEntry("4")
                       .fallbackEntry("4")
                       .finish());
    rows.push_back(Row("liftStartTime", K::Choice, P::Input3Output3, onlyC)
                       .code("O 090", "", "")
                       .caption("The time when the elevator start move after activation button by output 3",
                                key("Page13", 6))
                       .group(input3, input3Key)
                       .hint(savedInOptionModule, key("Hint", 6))
                       .values(numbers(1, 99))
                       .unit("min")
                       .defaultEntry("4")
                       .fallbackEntry("4")
                       .finish());
    // Output 3: group key 7, then the caption keys 8, 15 and 16.
    rows.push_back(Row("output3OnCode", K::Code, P::Input3Output3, onlyC)
                       .code("033", "", "")
                       .caption("Code for switch on the output", key("Page13", 8))
                       .group("Output 3", key("Page13", 7))
                       .defaultText("53")
                       .finish());
    // Off code "043" and default "63" follow the pattern addOutput uses for other outputs ("04n",
    // "6n").
    rows.push_back(Row("output3OffCode", K::Code, P::Input3Output3, onlyC)
                       .code("043", "", "")
                       .caption("Code for switch off the output", key("Page13", 15))
                       .group("Output 3", key("Page13", 7))
                       .defaultText("63")
                       .finish());
    // The on-time, like the C outputs from addOutput, is a Choice with unit "sec" and the option
    // module hint.
    rows.push_back(Row("output3OnTime", K::Choice, P::Input3Output3, onlyC)
                       .code("O 093", "", "")
                       .caption("Time switch on the otput (0=permanent state)", key("Page13", 16))
                       .group("Output 3", key("Page13", 7))
                       .hint(savedInOptionModule, key("Hint", 6))
                       .values(numbers(0, 99))
                       .unit("sec")
                       .defaultEntry("0")
                       .fallbackEntry("0")
                       .finish());
}

void addInputsC2(std::vector<ParameterDef> &rows)
{
    // The entries of each input name that input: input 1's are texts of the page's
    // own section, input 2's texts this program added (the page's section names only
    // input 1).
    const QList<TextKey> functionKeys[] = {
        {key("Page15", 1), key("Page15", 2), key("Page15", 3), key("Page15", 4)},
        {key("Extensions", 49), key("Extensions", 50), key("Extensions", 51), key("Extensions", 52)},
    };
    // For C2, each input adds a filter row and then a function row, both in the group "Input n"
    // (Page15 10 or 17).
    for (int input : {1, 2}) {
        const QByteArray n = QByteArray::number(input);
        const QByteArray prefix = "c2Input" + n;
        const QByteArray group = "Input " + n;
        const QByteArray caption = "Filter Input " + n + " (time delay for change)";
        // The filter codes are "093" and "094". The caption keys Page14 3 and 4 are the same ones
        // the C filters of inputs 1 and 2 use.
        rows.push_back(Row((prefix + "Filter").constData(), K::TimedChoice, P::InputsC2, models({C2}))
                           .code("", input == 1 ? "093" : "094", "")
                           .caption(caption.constData(), key("Page14", 2 + input))
                           .group(group.constData(), key("Page15", input == 1 ? 10 : 17))
                           .values(numbers(2, 48, 2))
                           .defaultEntry("20")
                           .fallbackEntry("22")
                           .finish());
        // Option texts and the default are built from this name, for example "Input 2 not call".
        // Language keys then replace the shown texts by position.
        const QString inputName = QStringLiteral("Input ") + QString::fromLatin1(n);
        // Both function rows carry code "096" for C2, so findByCode("096", C2) returns two rows.
        // This row sets no caption of its own.
        rows.push_back(Row((prefix + "Function").constData(), K::Choice, P::InputsC2, models({C2}))
                           .code("", "096", "")
                           .group(group.constData(), key("Page15", input == 1 ? 10 : 17))
                           .options({inputName + " not call", inputName + " call if input is close",
                                     inputName + " call if input is open", inputName + " call if input is changed"},
                                    functionKeys[input - 1])
                           .defaultEntry((inputName + " not call").toLatin1().constData())
                           .finish());
    }
}

// C2 has outputs 1 and 2 only. They reuse Page12 keys 5 and 9 and take TimedChoice on-times with
// codes "091" and "092".
void addOutputsC2(std::vector<ParameterDef> &rows)
{
    addOutput(rows, {"c2Output", 1, P::OutputsC2, C2, "Page12", 5, "091", K::TimedChoice});
    addOutput(rows, {"c2Output", 2, P::OutputsC2, C2, "Page12", 9, "092", K::TimedChoice});
}

// The failure options are programmed under 095 followed by the option number;
// option 1 is newNormMode, which the page "Basic parameters" holds.
void addFailure(std::vector<ParameterDef> &rows)
{
    // The fields hold an id, a C2 code, a built-in caption, and a Page15 caption key.
    struct FailureRow {
        const char *id;
        const char *code;
        const char *caption;
        int key;
    };
    const FailureRow options[] = {
        {"failureCloseRelay1", "0952", "If failure, so close relay 1 (output 1)", 7},
        {"failureCall12V", "0953", "Calling for 12V power failure (> 1 min)", 8},
        {"failureCallBattery", "0954", "Calling for battery backup failure (> 1 min)", 9},
    };
    // All three options are C2 flags in the group "Failures" (Page15 5) and start off. Setting
    // failureCloseRelay1 makes isEditable lock the c2Output1 rows.
    for (const FailureRow &o : options)
        rows.push_back(Row(o.id, K::Flag, P::Failure, models({C2}))
                           .code("", o.code, "")
                           .caption(o.caption, key("Page15", o.key))
                           .group("Failures", key("Page15", 5))
                           .defaultFlag(false)
                           .finish());
    // Kept apart in "New norm features". applyDefaults skips this id, so the option keeps its
    // value.
    rows.push_back(Row("lineDisconnectLed", K::Flag, P::Failure, models({C2}))
                       .code("", "0955", "")
                       .caption("If telephone line is disconnect, so LED flashes", key("Page15", 16))
                       .group("New norm features", key("Page15", 15))
                       .defaultFlag(false)
                       .finish());
}

} // namespace

// Rows are appended in the order of the calls, which places them in the catalogue in this page
// order.
void addModulePages(std::vector<ParameterDef> &rows)
{
    addOptionModule(rows);
    addInputsC(rows);
    addOutputsC(rows);
    addInput3Output3(rows);
    addInputsC2(rows);
    addOutputsC2(rows);
    addFailure(rows);
}

} // namespace cat
