/*
 * Builds the side panel from the language table's texts and keeps its labels and lamps in step
 * with the device. refresh() fills in the identification values and shows either the lift start
 * counter (TKV-C) or the two voltages (the other models), and showStatus() sets the S and A lamps
 * and the call numbers. The combo box index and the CommunicatorModel value are converted into
 * each other in both directions, so the items must stay in enum order. Lamp double clicks and the
 * technician's model choice leave the panel only as signals; the panel acts on none of them
 * itself.
 */
#include "ui/DevicePanel.h"

#include "ui/Lamp.h"

#include "app/LanguageTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Every caption of the panel comes from the [Main] section by its number key.
QString mainText(const LanguageTable &texts, int key)
{
    return texts.text(QStringLiteral("Main"), key);
}

// Green for on, red for off; used for the S and A lamps.
LampColour onOff(bool on)
{
    return on ? LampColour::Green : LampColour::Red;
}

} // namespace

QString modelText(const LanguageTable &texts, CommunicatorModel model)
{
    // The selector numbers the models 0 to 2, so the keys run from 21 (TkvC) to 23 (TkvC3).
    return texts.text(QStringLiteral("Device"), 21 + int(model));
}

DevicePanel::DevicePanel(const LanguageTable &texts, QWidget *parent) : QWidget(parent), texts_(texts)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 0, 0);

    auto *top = new QGridLayout;
    serialNumber_ = new QLabel;
    serviceTime_ = new QLabel;
    serviceLamp_ = new Lamp(QStringLiteral("S"));
    alarmLamp_ = new Lamp(QStringLiteral("A"));
    // The serial number caption and its value span all three columns; row 3 holds the service
    // time, a caption (key 11) and the lamp pair.
    top->addWidget(new QLabel(mainText(texts, 12)), 0, 0, 1, 3);
    top->addWidget(serialNumber_, 1, 0, 1, 3);
    top->addWidget(new QLabel(mainText(texts, 13)), 2, 0, 1, 3);
    top->addWidget(serviceTime_, 3, 0);
    top->addWidget(new QLabel(mainText(texts, 11)), 3, 1);
    auto *lamps = new QHBoxLayout;
    lamps->addWidget(serviceLamp_);
    lamps->addWidget(alarmLamp_);
    top->addLayout(lamps, 3, 2, Qt::AlignRight);
    // Column 1 takes the spare width, which keeps the lamp pair at the right edge.
    top->setColumnStretch(1, 1);
    column->addLayout(top);
    // A double click only raises a signal; the lamp's colour changes only when showStatus() is
    // called again.
    connect(serviceLamp_, &Lamp::doubleClicked, this, &DevicePanel::serviceLampToggled);
    connect(alarmLamp_, &Lamp::doubleClicked, this, &DevicePanel::alarmLampToggled);

    connectGroup_ = new QGroupBox(mainText(texts, 14));
    auto *connectLayout = new QVBoxLayout(connectGroup_);
    modelSelector_ = new QComboBox;
    modelSelector_->setToolTip(texts.text(QStringLiteral("Hint"), 7));
    // Items are added in enum order so that a combo index converts straight to a CommunicatorModel
    // in the lambda below, and back in showModel().
    for (auto model : {CommunicatorModel::TkvC, CommunicatorModel::TkvC2, CommunicatorModel::TkvC3})
        modelSelector_->addItem(modelText(texts, model));
    deviceType_ = new QLabel;
    // Starts hidden, so the selector shows until showModelSelector(false) swaps the two.
    deviceType_->hide();
    connectLayout->addWidget(modelSelector_);
    connectLayout->addWidget(deviceType_);
    column->addWidget(connectGroup_);
    // activated fires only on the user's choice, not on setCurrentIndex(), so showModel() never
    // emits modelSelected.
    connect(modelSelector_, &QComboBox::activated, this,
            [this](int index) { Q_EMIT modelSelected(CommunicatorModel(index)); });

    auto *numbersGroup = new QGroupBox(mainText(texts, 15));
    auto *numbers = new QGridLayout(numbersGroup);
    lastNumber_ = new QLabel;
    previousNumber_ = new QLabel;
    numbers->addWidget(new QLabel(QStringLiteral("1.")), 0, 0);
    numbers->addWidget(lastNumber_, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("2.")), 1, 0);
    numbers->addWidget(previousNumber_, 1, 1);
    numbers->setColumnStretch(1, 1);
    column->addWidget(numbersGroup);

    counterGroup_ = new QGroupBox(mainText(texts, 16));
    liftStarts_ = new QLabel;
    (new QVBoxLayout(counterGroup_))->addWidget(liftStarts_);
    column->addWidget(counterGroup_);

    voltageGroup_ = new QGroupBox(mainText(texts, 17));
    auto *voltages = new QGridLayout(voltageGroup_);
    firstVoltageCaption_ = new QLabel;
    firstVoltage_ = new QLabel;
    firstLamp_ = new Lamp(QStringLiteral("V"));
    secondVoltageCaption_ = new QLabel;
    secondVoltage_ = new QLabel;
    secondLamp_ = new Lamp(QStringLiteral("V"));
    voltages->addWidget(firstVoltageCaption_, 0, 0, 1, 2);
    voltages->addWidget(firstVoltage_, 1, 0);
    voltages->addWidget(firstLamp_, 1, 1);
    voltages->addWidget(secondVoltageCaption_, 2, 0, 1, 2);
    voltages->addWidget(secondVoltage_, 3, 0);
    voltages->addWidget(secondLamp_, 3, 1);
    column->addWidget(voltageGroup_);
    column->addStretch();
    // Both voltage lamps raise the same signal as the S lamp, not one of their own.
    connect(firstLamp_, &Lamp::doubleClicked, this, &DevicePanel::serviceLampToggled);
    connect(secondLamp_, &Lamp::doubleClicked, this, &DevicePanel::serviceLampToggled);
}

void DevicePanel::showModel(CommunicatorModel model)
{
    modelSelector_->setCurrentIndex(int(model));
}

void DevicePanel::showModelSelector(bool show)
{
    modelSelector_->setVisible(show);
    // Exactly one of the selector and the device type label is visible afterwards.
    deviceType_->setVisible(!show);
}

void DevicePanel::refresh(const DeviceInfo &info, CommunicatorModel model)
{
    showModel(model);
    deviceType_->setText(info.deviceType);
    serialNumber_->setText(info.serialNumber);
    serviceTime_->setText(info.serviceInterval);
    liftStarts_->setText(info.liftStartCounter);
    // Only a TkvC shows the lift start counter; a TkvC2 or TkvC3 shows the voltage group instead.
    // For a TkvC3 both flags are true, so the captions are keys 20 and 21; a TkvC2 gets 18 and 19.
    const bool newModel = model != CommunicatorModel::TkvC;
    const bool c3 = model == CommunicatorModel::TkvC3;
    counterGroup_->setVisible(!newModel);
    voltageGroup_->setVisible(newModel);
    firstVoltageCaption_->setText(mainText(texts_, c3 ? 20 : 18));
    secondVoltageCaption_->setText(mainText(texts_, c3 ? 21 : 19));
    firstVoltage_->setText(info.supplyVoltageText);
    secondVoltage_->setText(info.secondVoltageText);
    // These lamp colours arrive ready-made in the DeviceInfo, unlike the S and A lamps, which
    // showStatus() derives from booleans.
    firstLamp_->setColour(info.supplyVoltageLamp);
    secondLamp_->setColour(info.secondVoltageLamp);
}

void DevicePanel::showStatus(const ParameterStatus &status, CommunicatorModel model)
{
    serviceLamp_->setColour(onOff(status.serviceRedialActive));
    // On a TkvC the A lamp keeps whatever colour it last had, for example Neutral after
    // paintLampsNeutral().
    if (model != CommunicatorModel::TkvC)
        alarmLamp_->setColour(onOff(status.alarmActive));
    lastNumber_->setText(status.lastCallNumber);
    previousNumber_->setText(status.previousCallNumber);
}

void DevicePanel::paintLampsNeutral()
{
    // Covers all four lamps, the voltage lamps included, until the next refresh() or showStatus().
    for (Lamp *lamp : {serviceLamp_, alarmLamp_, firstLamp_, secondLamp_})
        lamp->setColour(LampColour::Neutral);
}

void DevicePanel::setConnectGroupVisible(bool visible)
{
    // Hides the whole group, selector and device type label alike, without changing which of them
    // showModelSelector() chose.
    connectGroup_->setVisible(visible);
}
