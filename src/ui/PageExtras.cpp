#include "ui/PageExtras.h"

#include "ui/Lamp.h"
#include "ui/PageGroup.h"
#include "ui/ParameterPages.h"
#include "ui/WrapLabel.h"

#include "app/LanguageTable.h"
#include "params/Catalogue.h"
#include "params/InputRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>

namespace {

const QString inputFunctionId = QStringLiteral("ioInputFunction");

// Lamps in a group box, four to a line so that they fit a narrow page; lamps listed
// from the highest bit down are shown the other way round, input 1 first.
QGroupBox *lampGroup(const QString &title, QList<Lamp *> &lamps, const auto &names, bool reversed)
{
    constexpr int perLine = 4;
    const int count = int(names.size());
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    for (const char *name : names) {
        auto *lamp = new Lamp(QString::fromLatin1(name));
        const int place = reversed ? count - 1 - int(lamps.size()) : int(lamps.size());
        grid->addWidget(lamp, place / perLine, place % perLine);
        lamps.append(lamp);
    }
    grid->setColumnStretch(perLine, 1);
    return group;
}

// A labelled list of the numbers 1 to 8 as the first row of a group.
QComboBox *addNumberSelector(PageGroup *group, const QString &caption, QWidget *&row)
{
    row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *selector = new QComboBox;
    for (int number = 1; number <= 8; ++number)
        selector->addItem(QString::number(number));
    line->addWidget(new QLabel(caption));
    line->addWidget(selector);
    line->addStretch();
    if (group)
        ParameterPages::addToGroup(group, row, true);
    return selector;
}

// A text of its own on a page, wrapped to the page's width and no taller than its
// lines.
QLabel *paragraph(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The index of a lamp the identification paints, by its name; -1 for a lamp whose
// state the device does not report.
int reportedLampIndex(const QString &name)
{
    for (int index = 0; index < DeviceInfo::c3IoLampCount; ++index)
        if (name == QLatin1String(DeviceInfo::c3IoLampNames[size_t(index)]))
            return index;
    return -1;
}

} // namespace

PageExtras::PageExtras(ParameterPages &pages, const LanguageTable &texts, ParameterSet &set)
    : QObject(&pages), pages_(pages), texts_(texts), set_(set)
{
    buildBasicPage();
    buildParallelModePage();
    buildOptionModulePage();
    buildInputOutputPage();
    buildVoiceMessagesPage();
    connect(&pages_, &ParameterPages::edited, this, &PageExtras::valuesChanged);
}

QString PageExtras::text(const char *section, int key) const
{
    return texts_.text(QString::fromLatin1(section), key);
}

void PageExtras::addToPage(int page, QWidget *widget)
{
    QVBoxLayout *column = pages_.pageLayout(page);
    column->insertWidget(column->count() - 1, widget);
}

void PageExtras::buildBasicPage()
{
    // A TKV-C3 dials DTMF only: a fixed text stands where the dial mode is chosen.
    fixedDialMode_ = new WrapLabel(text("Page1", 15));
    fixedDialMode_->setToolTip(text("Page1", 16));
    if (PageGroup *dial = pages_.groupOf(QStringLiteral("dialMode")))
        ParameterPages::addToGroup(dial, fixedDialMode_);
    else
        addToPage(int(ParameterPage::Basic), fixedDialMode_);

    more_ = new QPushButton(text("Extensions", 13));
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    line->addWidget(more_);
    addToPage(int(ParameterPage::Basic), row);
    connect(more_, &QPushButton::clicked, this, &PageExtras::moreClicked);
}

void PageExtras::buildParallelModePage()
{
    // The page explains parallel mode below its settings; the texts are lines of one
    // paragraph, which wraps to the page.
    QStringList lines;
    for (int key = 2; key <= 12; ++key)
        lines << text("Page2", key).trimmed();
    QLabel *explanation = paragraph(lines.join(QLatin1Char(' ')));
    explanation->setContentsMargins(4, 8, 4, 0);
    addToPage(int(ParameterPage::ParallelMode), explanation);

    // Where a DIP switch sets the address, a line says so above it.
    dipSwitchText_ = paragraph(text("Message", 12));
    if (PageGroup *group = pages_.groupOf(QStringLiteral("parallelNumber")))
        ParameterPages::addToGroup(group, dipSwitchText_, true);
    else
        addToPage(int(ParameterPage::ParallelMode), dipSwitchText_);
    dipSwitchText_->hide();
}

void PageExtras::buildOptionModulePage()
{
    // What H1, H2 and H3 of the talker connection are.
    QLabel *messages = paragraph(text("Page11", 13).trimmed() + QLatin1Char('\n') + text("Page11", 29).trimmed() +
                                 QLatin1Char('\n') + text("Page11", 30).trimmed());
    messages->setContentsMargins(4, 4, 0, 0);
    pages_.editor(QStringLiteral("talkerConnection"))->addNote(messages);

    addSelectButtons(int(ParameterPage::OptionModule), QStringLiteral("talkerMessages"),
                                      text("Page11", 50), text("Page11", 51));
    auto *lamps = lampGroup(text("Main", 25), ioLamps_, DeviceInfo::ioLampNames, true);
    addToPage(int(ParameterPage::OptionModule), lamps);
    for (Lamp *lamp : ioLamps_)
        connect(lamp, &Lamp::doubleClicked, this, &PageExtras::ioLampDoubleClicked);
}

void PageExtras::buildInputOutputPage()
{
    outputSelector_ =
        addNumberSelector(pages_.groupOf(QStringLiteral("ioOutputOffCode")), text("I/O", 2), outputSelectorRow_);
    inputSelector_ =
        addNumberSelector(pages_.groupOf(QStringLiteral("ioInputFilter")), text("I/O", 9), inputSelectorRow_);
    connect(outputSelector_, &QComboBox::currentIndexChanged, this, &PageExtras::outputNumberChosen);
    connect(inputSelector_, &QComboBox::currentIndexChanged, this, &PageExtras::inputNumberChosen);

    const int page = int(ParameterPage::InputOutput);
    PageGroup *status = pages_.groupOf(QStringLiteral("ioStatusQueryCode"));
    QGroupBox *lamps = buildC3Lamps();
    if (status)
        ParameterPages::addToGroup(status, lamps);
    else
        addToPage(page, lamps);
    ioModuleVersion_ = new QLabel;
    addToPage(page, ioModuleVersion_);
}

// The lamps of the eight inputs, the eight outputs and the car, shaft and filter
// buttons, four to a line. The identification reports inputs and outputs 1 and 2 and
// the three buttons; the others keep the neutral colour.
QGroupBox *PageExtras::buildC3Lamps()
{
    constexpr int perLine = 4;
    auto *group = new QGroupBox(text("I/O", 31));
    auto *grid = new QGridLayout(group);
    c3IoLamps_ = QList<Lamp *>(DeviceInfo::c3IoLampCount, nullptr);
    int line = 0;
    auto add = [&](const QString &name, const QString &caption, int place) {
        auto *lamp = new Lamp(caption);
        grid->addWidget(lamp, line + place / perLine, 1 + place % perLine);
        connect(lamp, &Lamp::doubleClicked, this, &PageExtras::ioLampDoubleClicked);
        if (const int reported = reportedLampIndex(name); reported >= 0)
            c3IoLamps_[reported] = lamp;
        else
            unreportedLamps_.append(lamp);
        return lamp;
    };
    const struct {
        int key;  // "Inputs", "Outputs"
        const char *prefix;
    } rows[] = {{14, "IN "}, {15, "OUT"}};
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(text("I/O", row.key)), line, 0);
        for (int number = 1; number <= 8; ++number) {
            const QString name = QLatin1String(row.prefix) + QString::number(number);
            Lamp *lamp = add(name, name, number - 1);
            // Inputs and outputs 2 to 8 are there only with the I/O module.
            if (number > 1)
                moduleLamps_.append(lamp);
        }
        line += 8 / perLine;
    }
    const struct {
        const char *name;
        int key;
    } buttons[] = {{"CAR", 16}, {"SHAFT", 17}, {"FILTER", 18}};
    for (int place = 0; place < int(std::size(buttons)); ++place)
        add(QLatin1String(buttons[place].name), text("I/O", buttons[place].key), place);
    grid->setColumnStretch(perLine + 1, 1);
    return group;
}

void PageExtras::buildVoiceMessagesPage()
{
    // The two buttons have programming codes of their own.
    addSelectButtons(int(ParameterPage::VoiceMessages), QStringLiteral("voiceAnnouncements"),
                     QStringLiteral("01081 ") + text("Voice", 10), QStringLiteral("01080 ") + text("Voice", 11));
}

void PageExtras::addSelectButtons(int page, const QString &id, const QString &selectText, const QString &clearText)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *select = new QPushButton(selectText);
    auto *clear = new QPushButton(clearText);
    line->addWidget(select);
    line->addWidget(clear);
    line->addStretch();
    if (PageGroup *group = pages_.groupOf(id))
        ParameterPages::addToGroup(group, row);
    else
        addToPage(page, row);
    connect(select, &QPushButton::clicked, this, [this, id] { setAllFlags(id, true); });
    connect(clear, &QPushButton::clicked, this, [this, id] { setAllFlags(id, false); });
    selectButtons_.append({row, id});
}

void PageExtras::setAllFlags(const QString &id, bool on)
{
    const ParameterDef &row = *findById(id);
    ParameterValue value = set_.value(id);
    value.bits = on ? (value.bits | allFlagSetEntries(row)) : (value.bits & ~row.flagSetMask());
    set_.set(id, value);
    pages_.editor(id)->load(set_);
}

void PageExtras::setModel(CommunicatorModel model, const DeviceInfo &info)
{
    model_ = model;
    modelCode_ = info.modelCode;
    const bool c3 = model == CommunicatorModel::TkvC3;
    const bool newModel = model != CommunicatorModel::TkvC;
    fixedDialMode_->setVisible(c3);
    more_->parentWidget()->setVisible(!c3);
    // "Select all" goes with its flags.
    for (const auto &[row, id] : selectButtons_)
        row->setVisible(pages_.editor(id)->isShown());
    // "Line" is the one lamp a TKV-C has.
    for (int lamp = 0; lamp < ioLamps_.size(); ++lamp)
        ioLamps_[lamp]->setVisible(newModel || QLatin1String(DeviceInfo::ioLampNames[lamp]) == QLatin1String("Line"));
    const bool optionInstalled = info.modelCode == 255 || (info.featureFlags & C3Feature::OptionInstalled);
    outputSelectorRow_->setVisible(optionInstalled);
    inputSelectorRow_->setVisible(optionInstalled);
    for (Lamp *lamp : moduleLamps_)
        lamp->setVisible(optionInstalled);
    ioModuleVersion_->setVisible(optionInstalled && !info.ioModuleFirmwareVersion.isEmpty());
    ioModuleVersion_->setText(text("I/O", 19) + QStringLiteral(": ") + info.ioModuleFirmwareVersion);
    valuesChanged();
}

void PageExtras::valuesChanged()
{
    showChosenNumbers();
    applyInputFunction();
    applyParallelAddress();
    pages_.refreshGroups();
}

// The selectors show the numbers the set holds (a new set, or pages built again for
// another language), and the captions read their codes.
void PageExtras::showChosenNumbers()
{
    const QSignalBlocker blockOutput(outputSelector_);
    const QSignalBlocker blockInput(inputSelector_);
    outputSelector_->setCurrentIndex(chosenIoNumber(set_, IoNumber::Output) - 1);
    inputSelector_->setCurrentIndex(chosenIoNumber(set_, IoNumber::Input) - 1);
    showNumberCaptions();
}

void PageExtras::showNumberCaptions()
{
    for (const ParameterDef &row : catalogue())
        if (ioNumberOf(row)) {
            ParameterEditor *editor = pages_.editor(row.id);
            editor->setCaption(captionAsShown(row, model_, texts_, set_) + QLatin1Char(':'));
        }
    // The functions that switch the output name the input they count.
    ParameterEditor *functions = pages_.editor(inputFunctionId);
    const QStringList entries = entriesAsShown(functions->row(), model_, texts_, set_);
    for (int entry = 0; entry < functions->list()->count() && entry < entries.size(); ++entry)
        functions->list()->setItemText(entry, entries.at(entry));
}

void PageExtras::applyInputFunction()
{
    if (model_ != CommunicatorModel::TkvC3)
        return;
    pages_.editor(QStringLiteral("ioOutputOnTime"))->setShown(outputOnTimeApplies(set_));
}

// A TKV-C3 whose DIP switch sets the address has no parallel-mode box; with parallel
// mode on, the page says the switch sets the address and shows the address read,
// which the page cannot change.
void PageExtras::applyParallelAddress()
{
    ParameterEditor *box = pages_.editor(QStringLiteral("parallelMode"));
    ParameterEditor *rings = pages_.editor(QStringLiteral("parallelNumber"));
    const bool addressed = parallelAddressBySwitch(model_, modelCode_);
    box->setShown(!addressed);
    const bool bySwitch = addressed && set_.value(QStringLiteral("parallelMode")).flag;
    dipSwitchText_->setVisible(bySwitch);
    if (bySwitch) {
        rings->setCaption(text("Message", 13));
        const QStringList entries = entryTextsOf(rings->row(), model_, texts_);
        rings->setFixedValue(entries.value(set_.value(QStringLiteral("parallelNumber")).index));
    } else {
        rings->setCaption(captionOf(rings->row(), model_, texts_) + QLatin1Char(':'));
        rings->setFixedValue(std::nullopt);
    }
}

void PageExtras::outputNumberChosen()
{
    chooseIoNumber(set_, IoNumber::Output, outputSelector_->currentIndex() + 1);
    showNumberCaptions();
}

void PageExtras::inputNumberChosen()
{
    chooseIoNumber(set_, IoNumber::Input, inputSelector_->currentIndex() + 1);
    showNumberCaptions();
}

void PageExtras::showIoLamps(const DeviceInfo &info)
{
    for (int lamp = 0; lamp < ioLamps_.size(); ++lamp)
        ioLamps_[lamp]->setColour(info.ioLamps[lamp]);
    for (int lamp = 0; lamp < c3IoLamps_.size(); ++lamp)
        c3IoLamps_[lamp]->setColour(info.c3IoLamps[lamp]);
}

void PageExtras::paintLampsNeutral()
{
    for (Lamp *lamp : ioLamps_ + c3IoLamps_ + unreportedLamps_)
        lamp->setColour(LampColour::Neutral);
}
