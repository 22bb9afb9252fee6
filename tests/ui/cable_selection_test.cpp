/*
 * Tests the cable selection dialog on the fixture's main window. The dialog offers USB-LNK, the
 * COM-port cables USB-LNKv2 and USB-LNKv3, and a simulator entry. The tests check which port
 * buttons can be chosen, the message shown after a choice, the link and port the program state
 * ends up holding, how often linkChanged fires, and what Config.ini keeps at exit. Each test
 * builds the dialog with makeDialog, which lists the fixture's ports vector whenever the dialog
 * asks. A test can therefore change ports between showings. Other tests check how the dialog
 * interacts with the device poll and with an exchange that is still under way.
 */
#include "support/WindowFixture.h"

#include "link/PseudoTerminal.h"

#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "link/UsbCable.h"
#include "ui/CableSelectionDialog.h"
#include "ui/PortList.h"
#include "ui/ProgramSession.h"

#include <QComboBox>
#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// These texts are compared word for word with the messages the presenter recorded.
const QString noCableText = QStringLiteral("Select either USB-LNK or USB-LNKv2 or USB-LNKv3");
const QString usbFailedText = QStringLiteral("USB-LNK failed");
const QString comFailedText = QStringLiteral("USB-LNKv2 or USB-LNKv3 failed");

using Cable = CableSelectionDialog::Cable;

// The dialog over the fixture's window, with a port listing the test decides.
class CableSelectionTest : public WindowFixture {
protected:
    std::unique_ptr<CableSelectionDialog> makeDialog()
    {
        // The lister captures this rather than a copy, so a change to ports is seen the next time
        // the dialog is shown.
        auto dialog = std::make_unique<CableSelectionDialog>(*state_, *window_, window_.get(),
                                                             [this] { return ports; });
        // A new spy is made for each dialog, so count() covers only the most recently made dialog.
        changes = std::make_unique<QSignalSpy>(dialog.get(), &CableSelectionDialog::linkChanged);
        return dialog;
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Chooses USB-LNKv2 on the port listed as number 1 at the path, and OK.
    std::unique_ptr<CableSelectionDialog> chooseComPort(const QString &path)
    {
        // The listed path and the stable path are the same here, and the port is free.
        ports = {{1, path, path, PortState::Free}};
        auto dialog = makeDialog();
        dialog->show();
        click(dialog->cableButton(Cable::UsbLnkV2));
        click(dialog->portList()->button(1));
        dialog->accept();
        return dialog;
    }

    QList<SerialPortEntry> ports;
    std::unique_ptr<QSignalSpy> changes;
};

TEST_F(CableSelectionTest, ACableWithoutAPortConnectsNothingAndSaysSo)
{
    for (const Cable cable : {Cable::UsbLnkV2, Cable::UsbLnkV3}) {
        // The port is listed as free but never clicked. Accepting then shows the no-cable message,
        // sets no link and emits no linkChanged.
        ports = {{1, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), PortState::Free}};
        messages_.messages.clear();
        auto dialog = makeDialog();
        dialog->show();
        EXPECT_EQ(dialog->cable(), Cable::NoCable);
        EXPECT_FALSE(dialog->portList()->isVisible());
        click(dialog->cableButton(cable));
        EXPECT_TRUE(dialog->portList()->isVisible());
        dialog->accept();
        EXPECT_EQ(messages_.messages, QStringList{noCableText}) << cable;
        EXPECT_EQ(state_->link(), nullptr);
        EXPECT_TRUE(dialog->portText().isEmpty());
        EXPECT_EQ(changes->count(), 0);
    }
}

// Choosing a COM-port cable without its port leaves the program without a link, as the
// message says: nothing is read or written until a cable is chosen again, and none is
// stored at exit.
TEST_F(CableSelectionTest, LeavingTheSimulatorForACableWithoutPortLeavesNoLink)
{
    ProgramSession session(*state_, *window_);
    // The session starts on a simulated TKV-C3. It must be identified and polled before Read is
    // enabled, so that losing the link afterwards can be seen.
    session.start(QStringLiteral("sim:TKV-C3"), std::nullopt);
    ASSERT_TRUE(identify());
    window_->pollDevice();
    ASSERT_TRUE(window_->readAction()->isEnabled());

    auto dialog = makeDialog();
    dialog->show();
    click(dialog->cableButton(Cable::UsbLnkV3));
    dialog->reject();  // the close box applies the choice as "OK" does
    EXPECT_EQ(messages_.messages, QStringList{noCableText});
    EXPECT_TRUE(state_->port().isEmpty());
    EXPECT_EQ(state_->link(), nullptr);
    EXPECT_FALSE(state_->linkReady());
    EXPECT_TRUE(dialog->portText().isEmpty());
    // linkChanged fires once because the link went from the simulator to none.
    EXPECT_EQ(changes->count(), 1);

    window_->pollDevice();
    EXPECT_FALSE(window_->readAction()->isEnabled());
    EXPECT_FALSE(window_->writeAction()->isEnabled());

    // The three-way question asked on close is answered with No.
    messages_.threeWayAnswer = Answer::No;
    ASSERT_TRUE(session.close());
    const IniFile config(ProgramFolder::path() + QStringLiteral("Config.ini"));
    // With no link, both USB and COM are stored as "0", and there is no SIM or COMPATH entry.
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("USB")), QStringLiteral("0"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("COM")), QStringLiteral("0"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("SIM")), QString());
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("COMPATH")), QString());
}

TEST_F(CableSelectionTest, PortsInUseAndNumbersWithoutDeviceCannotBeChosen)
{
    // The list holds one free port with a separate stable path, one in use, one absent, and free
    // ports numbered 12 and 17.
    ports = {
        {1, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/serial/by-id/usb-A"), PortState::Free},
        {2, QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB1"), PortState::InUse},
        {3, QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyACM0"), PortState::Absent},
        {12, QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS0"), PortState::Free},
        {17, QStringLiteral("/dev/ttyS5"), QStringLiteral("/dev/ttyS5"), PortState::Free},
    };
    auto dialog = makeDialog();
    dialog->show();
    click(dialog->cableButton(Cable::UsbLnkV2));
    PortList &list = *dialog->portList();
    struct Case {
        int number;
        const char *text;
        bool enabled;
    };
    // Numbers with no device get a button that is disabled and has no path. Numbers 1 to 9 carry a
    // keyboard mnemonic ("COM &4"), while 12 does not.
    const Case cases[] = {
        {1, "COM &1 (/dev/ttyUSB0)", true}, {2, "COM &2 (/dev/ttyUSB1)", false},
        {3, "COM &3 (/dev/ttyACM0)", false}, {4, "COM &4", false},
        {12, "COM 12 (/dev/ttyS0)", true},  {16, "COM 16", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(list.button(c.number)->text(), QLatin1String(c.text)) << c.number;
        EXPECT_EQ(list.button(c.number)->isEnabled(), c.enabled) << c.number;
    }
    EXPECT_EQ(list.button(1)->toolTip(), QStringLiteral("/dev/serial/by-id/usb-A"));
    // Ports 1 to 8 in the first column, 9 to 16 in the second.
    EXPECT_EQ(list.button(8)->x(), list.button(1)->x());
    EXPECT_GT(list.button(9)->x(), list.button(1)->x());

    // Clicking the disabled port 2 selects nothing, so selectedNumber() is 0.
    click(list.button(2));
    EXPECT_EQ(list.selectedNumber(), 0);
    click(list.button(12));
    EXPECT_EQ(list.selectedNumber(), 12);

    // The chosen port is taken by another program before the window opens again.
    dialog->hide();
    // ports[3] is the entry numbered 12. When the dialog is shown again it reads the list afresh,
    // clears the selection and disables the port.
    ports[3].state = PortState::InUse;
    dialog->show();
    EXPECT_EQ(list.selectedNumber(), 0);
    EXPECT_FALSE(list.button(12)->isEnabled());
}

TEST_F(CableSelectionTest, SwitchingFromUsbLnkToAComCableAndBackOpensUsbLnkAgain)
{
    QString error;
    // This assertion needs a machine with no USB-LNK attached: the cable opens as a UsbCable but
    // is not ready.
    ASSERT_TRUE(state_->connect(QStringLiteral("usb"), *window_, &error));
    const auto *before = dynamic_cast<UsbCable *>(state_->link());
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(state_->linkReady()) << "a USB-LNK cable is attached to this machine";

    auto dialog = makeDialog();
    dialog->show();
    EXPECT_EQ(dialog->cable(), Cable::UsbLnk);
    EXPECT_FALSE(dialog->portList()->isVisible());
    click(dialog->cableButton(Cable::UsbLnkV2));
    // While another cable is chosen, the open USB-LNK status reads "--". Choosing USB-LNK again
    // empties it.
    EXPECT_EQ(before->statusText(), QStringLiteral("--"));
    EXPECT_TRUE(dialog->portList()->isVisible());
    click(dialog->cableButton(Cable::UsbLnk));
    EXPECT_EQ(before->statusText(), QString());
    EXPECT_FALSE(dialog->portList()->isVisible());

    dialog->accept();
    // Accepting connects a UsbCable again. With nothing attached it reports "USB-LNK failed" and a
    // status of twelve dashes.
    const auto *after = dynamic_cast<UsbCable *>(state_->link());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->statusText(), QStringLiteral("------------"));
    EXPECT_EQ(messages_.messages, QStringList{usbFailedText});
    EXPECT_EQ(dialog->portText(), QStringLiteral("usb"));
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(CableSelectionTest, AChosenComPortIsConnectedAndKeptWhileItWorks)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    // The port is connected by its stable link, which is what Config.ini keeps.
    QTemporaryDir byId;
    // The symlink in the temporary folder plays the role of a by-id link. The state keeps this
    // path, not the terminal's own path.
    const QString stable = byId.filePath(QStringLiteral("usb-FTDI_USB-LNKv3-if00-port0"));
    ASSERT_TRUE(QFile::link(device.slavePath(), stable));
    ports = {{1, device.slavePath(), stable, PortState::Free}};
    auto dialog = makeDialog();
    dialog->show();
    click(dialog->cableButton(Cable::UsbLnkV3));
    click(dialog->portList()->button(1));
    dialog->accept();
    EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(u'\n').toStdString();
    EXPECT_EQ(state_->port(), stable);
    EXPECT_TRUE(state_->linkReady());
    EXPECT_EQ(dialog->portText(), stable);
    EXPECT_EQ(changes->count(), 1);

    // The port we hold is busy for everyone else, but stays ours to choose.
    ports[0].state = PortState::InUse;
    const LinkPort *link = state_->link();
    dialog->show();
    EXPECT_EQ(dialog->cable(), Cable::UsbLnkV3);
    EXPECT_EQ(dialog->portList()->selectedNumber(), 1);
    EXPECT_TRUE(dialog->portList()->button(1)->isEnabled());
    dialog->accept();
    EXPECT_EQ(state_->link(), link);
    EXPECT_EQ(changes->count(), 1);

    // An empty write is refused. "V\r" comes out on the other side of the pseudo-terminal.
    EXPECT_TRUE(dialog->connectComPort());
    EXPECT_FALSE(dialog->writeComPort({}));
    EXPECT_TRUE(dialog->writeComPort("V\r"));
    EXPECT_EQ(device.read(2), QByteArray("V\r"));

    // A window made afresh knows only the port: the COM cable shows as USB-LNKv2.
    auto fresh = makeDialog();
    fresh->show();
    EXPECT_EQ(fresh->cable(), Cable::UsbLnkV2);
    EXPECT_EQ(fresh->portList()->selectedNumber(), 1);
}

TEST_F(CableSelectionTest, AComPortThatDoesNotOpenSaysSo)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("ttyUSB9"));
    // The path does not exist. The failure message appears, but the port is still stored and the
    // link is not ready.
    auto dialog = chooseComPort(missing);
    EXPECT_EQ(messages_.messages, QStringList{comFailedText});
    EXPECT_EQ(state_->port(), missing);
    EXPECT_FALSE(state_->linkReady());
    EXPECT_FALSE(dialog->connectComPort());
}

// Once a cable has worked, a choice that does not open stays the cable: every device
// poll tries it again, so it is found once it is plugged in.
TEST_F(CableSelectionTest, AChoiceThatDoesNotOpenIsTriedByEveryPollUntilItOpens)
{
    // A simulator is connected and identified first, so that a cable has already worked before the
    // failing choice is made.
    connectSimulator("TKV-C2");
    ASSERT_TRUE(identify());
    QTemporaryDir folder;
    const QString later = folder.filePath(QStringLiteral("ttyUSB9"));
    auto dialog = chooseComPort(later);
    EXPECT_EQ(messages_.messages, QStringList{comFailedText});
    EXPECT_EQ(state_->port(), later);
    EXPECT_FALSE(state_->linkReady());
    window_->pollDevice();

    // The cable is plugged in.
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    ASSERT_TRUE(QFile::link(device.slavePath(), later));
    // The link now resolves to the pseudo-terminal. The next poll opens it and sends the
    // identification "V", without adding a second message.
    window_->pollDevice();
    EXPECT_EQ(device.read(1), QByteArray("V"));
    EXPECT_TRUE(state_->linkReady());
    EXPECT_EQ(messages_.messages, QStringList{comFailedText});
}

// "Communication port" opens the cable selection at any time. A silent device keeps its
// identification waiting (every poll asks again before the last question has timed
// out): it is given up. A read under way ends first. Under the window nothing times out
// and the device poll rests; it goes on afterwards.
TEST_F(CableSelectionTest, CommunicationPortOpensTheWindowWhateverTheDeviceDoes)
{
    // When the read is under way, it ends with this message before the window opens. When only an
    // identification is waiting, it is given up silently.
    const QString timeOut = QStringLiteral("Communication error - Lift intercom is not connected");
    struct Case {
        const char *name;
        bool reading;
        QStringList beforeWindow;
    };
    const Case cases[] = {
        {"an identification waiting", false, {}},
        {"a read under way", true, {timeOut}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDevice &sim = connectSimulator("TKV-C2");
        ASSERT_TRUE(identify());
        messages_.messages.clear();
        sim.faults.silent = true;
        if (c.reading) {
            window_->readParameters();
            ASSERT_FALSE(state_->exchange()->isIdle());
        } else {
            // Five polls with the device silent keep an identification pending, so the exchange is
            // active when the window is requested.
            for (int poll = 0; poll < 5; ++poll) {
                window_->pollDevice();
                clock_.advanceBy(std::chrono::milliseconds(MainWindow::pollIntervalMs));
            }
        }
        ASSERT_TRUE(state_->exchange()->isActive());

        int shown = 0;
        bool pollingUnderTheWindow = true;
        QStringList seenBeforeWindow;
        // The hook replaces running the dialog. It records the messages present when the window
        // opens, then advances 40 s of simulated time to show that nothing times out under the
        // window. It also records whether the poll was running at that moment, then closes the
        // window as Rejected.
        window_->runDialog = [&](QDialog &dialog) {
            EXPECT_EQ(&dialog, window_->cableDialog());
            ++shown;
            seenBeforeWindow = messages_.messages;
            clock_.advanceBy(std::chrono::seconds(40));
            pollingUnderTheWindow = window_->isPolling();
            return int(QDialog::Rejected);
        };
        QAction *communicationPort = nullptr;
        // The menu action is found by its visible text.
        for (QAction *action : window_->menuBar()->findChildren<QAction *>())
            if (action->text() == QStringLiteral("Communication port"))
                communicationPort = action;
        ASSERT_NE(communicationPort, nullptr);
        communicationPort->trigger();
        // The hook is cleared so later dialogs in the loop are not caught by it.
        window_->runDialog = nullptr;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(seenBeforeWindow, c.beforeWindow);
        EXPECT_EQ(messages_.messages, c.beforeWindow);
        EXPECT_FALSE(pollingUnderTheWindow);
        EXPECT_TRUE(window_->isPolling());
        // The poll is stopped before the next case connects a simulator again.
        window_->stopDevicePoll();
    }
}

TEST_F(CableSelectionTest, TheSimulatorEntryConnectsTheChosenModel)
{
    auto dialog = makeDialog();
    dialog->show();
    // Six simulator models are offered.
    EXPECT_EQ(dialog->simulatorModel()->count(), 6);
    click(dialog->cableButton(Cable::Simulator));
    dialog->simulatorModel()->setCurrentText(QStringLiteral("Option"));
    dialog->accept();
    EXPECT_TRUE(messages_.messages.isEmpty());
    EXPECT_EQ(state_->port(), QStringLiteral("sim:Option"));
    EXPECT_EQ(dialog->portText(), QStringLiteral("sim:Option"));
    EXPECT_TRUE(state_->linkReady());
    ASSERT_NE(state_->simDevice(), nullptr);
    // Writing to a COM port is refused while the simulator is the link.
    EXPECT_FALSE(dialog->writeComPort("V"));

    // Shown again: the same entry and model, and the same link when nothing changed.
    const LinkPort *link = state_->link();
    dialog->show();
    EXPECT_EQ(dialog->cable(), Cable::Simulator);
    EXPECT_EQ(dialog->simulatorModel()->currentText(), QStringLiteral("Option"));
    EXPECT_FALSE(dialog->portList()->isVisible());
    dialog->accept();
    EXPECT_EQ(state_->link(), link);

    dialog->show();
    dialog->simulatorModel()->setCurrentText(QStringLiteral("TKV-C2"));
    dialog->accept();
    EXPECT_EQ(state_->port(), QStringLiteral("sim:TKV-C2"));
    // The count is 2 because accepting again with nothing changed did not count, but switching to
    // TKV-C2 did.
    EXPECT_EQ(changes->count(), 2);
    // The simulated device answers on the new link.
    EXPECT_TRUE(identify());
}

TEST_F(CableSelectionTest, StaysOnTopModalAndCentredOnTheMainWindow)
{
    window_->resize(1000, 720);
    window_->move(100, 50);
    window_->show();
    auto dialog = makeDialog();
    dialog->show();
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->isModal());
    // The two centres must lie within 4 pixels of each other, measured as the sum of the x and y
    // offsets.
    const QPoint offset = dialog->frameGeometry().center() - window_->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

} // namespace
