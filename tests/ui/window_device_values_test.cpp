// What a window write puts into the device's own bytes, and which device the side
// panel, the status bar and the printed header describe.

#include "link/LinkPort.h"
#include "link/PseudoTerminal.h"
#include "params/SettingsFile.h"
#include "support/WindowFixture.h"
#include "ui/ParameterEditor.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>

namespace {

constexpr CommunicatorModel C2 = CommunicatorModel::TkvC2;

// A communicator's own values in its memory (0-based: bytes 12 to 15, 78 to 80).
struct OwnValues {
    int serviceHours;
    int resets;
    int version;
    int serial;
};

QByteArray withOwnValues(QByteArray memory, const OwnValues &values)
{
    memory[11] = char(values.serviceHours % 24);
    memory[12] = char(values.serviceHours / 24);
    memory[13] = char(values.resets >> 8);
    memory[14] = char(values.resets & 0xFF);
    memory[77] = char(values.version);
    memory[78] = char(values.serial >> 8);
    memory[79] = char(values.serial & 0xFF);
    return memory;
}

OwnValues ownValuesOf(const QByteArray &memory)
{
    const auto byte = [&memory](int i) { return int(quint8(memory[i])); };
    return {byte(11) + 24 * byte(12), byte(13) << 8 | byte(14), byte(77), byte(78) << 8 | byte(79)};
}

bool operator==(const OwnValues &a, const OwnValues &b)
{
    return a.serviceHours == b.serviceHours && a.resets == b.resets && a.version == b.version && a.serial == b.serial;
}

std::ostream &operator<<(std::ostream &out, const OwnValues &v)
{
    return out << "hours " << v.serviceHours << ", resets " << v.resets << ", version " << v.version << ", serial "
               << v.serial;
}

class WindowDeviceValues : public WindowFixture {
protected:
    // Connects a simulated TKV-C2 holding these values and lets the window identify it.
    void connectDevice(const OwnValues &values)
    {
        selectModel(C2);
        connectSimulator("TKV-C2");
        state_->simDevice()->setMemory(withOwnValues(state_->simDevice()->memory(), values));
        ASSERT_TRUE(identify());
    }
    bool writeToDevice()
    {
        window_->writeParameters();
        return runUntilIdle() && state_->exchange()->lastResult() == ExchangeResult::Completed;
    }
    OwnValues deviceValues() { return ownValuesOf(state_->simDevice()->memory()); }
};

const OwnValues LiftA{77, 9, 63, 41001};
const OwnValues LiftB{1234, 515, 64, 52002};

TEST_F(WindowDeviceValues, AnOpenedFileWrittenLeavesTheDevicesOwnValues)
{
    const QString path = home_.filePath(QStringLiteral("lift.GDL"));
    ParameterSet set;
    ParameterStatus status;
    applyDefaults(set, status, C2);
    ASSERT_TRUE(writeSettingsFile(path, set, state_->texts()).ok);

    connectDevice(LiftB);
    ASSERT_TRUE(window_->openSettingsFile(path));
    messages_.answer = true;  // write them, although they were not read from it
    ASSERT_TRUE(writeToDevice());
    EXPECT_EQ(deviceValues(), LiftB);
}

TEST_F(WindowDeviceValues, AReadingOfOneLiftWrittenToAnotherLeavesTheOthersOwnValues)
{
    connectDevice(LiftA);
    window_->readParameters();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(state_->exchange()->lastResult(), ExchangeResult::Completed);

    // Another communicator on the cable: the same settings go to it.
    state_->simDevice()->setMemory(withOwnValues(state_->simDevice()->memory(), LiftB));
    ASSERT_TRUE(identify());
    messages_.answer = true;
    ASSERT_TRUE(writeToDevice());
    EXPECT_EQ(deviceValues(), LiftB);
    EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(u'|').toStdString();
}

// The context commands write; during a transfer they are not offered.
TEST_F(WindowDeviceValues, TheWritingContextCommandsWaitForTheTransferToEnd)
{
    connectDevice(LiftA);
    const QList<QAction *> writing{window_->defaultValueAction(), window_->deleteResetsAction(),
                                   window_->deleteServiceTimeAction()};
    for (QAction *action : writing)
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    window_->readParameters();
    ASSERT_TRUE(state_->exchange()->isActive());
    for (QAction *action : writing)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    ASSERT_TRUE(runUntilIdle());
    for (QAction *action : writing)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

// A device of another model on the cable gives the pages its defaults; values changed
// and neither written nor saved are offered to be saved first.
TEST_F(WindowDeviceValues, AModelChangeByTheDeviceOffersToSaveUnsavedValuesFirst)
{
    struct Case {
        const char *name;
        bool edit;
        bool write;  // the edited values written to the device before
        bool save;   // the answer to the question
        bool asked;
    };
    const Case cases[] = {
        {"changed, declined", true, false, false, true},
        {"changed, saved", true, false, true, true},
        {"nothing changed", false, false, false, false},
        {"changed and written", true, true, false, false},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages_.questions.clear();
        connectDevice(LiftA);
        QComboBox *duration = editor("maxCallDuration").list();
        const int changed = (duration->currentIndex() + 1) % duration->count();
        if (c.edit) {
            duration->setCurrentIndex(changed);
            Q_EMIT duration->activated(changed);
        }
        if (c.write) {
            messages_.answer = true;  // the values were not read from it
            ASSERT_TRUE(writeToDevice());
            messages_.questions.clear();
        }
        const QString path = home_.filePath(QStringLiteral("kept%1.GDL").arg(++run));
        messages_.answer = c.save;
        window_->runDialog = [&](QDialog &dialog) {
            auto *files = dynamic_cast<QFileDialog *>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(path);
            return int(QDialog::Accepted);
        };

        // A TKV-C3 takes the TKV-C2's place on the cable.
        connectSimulator("TKV-C3");
        ASSERT_TRUE(identify());
        ASSERT_EQ(state_->model(), CommunicatorModel::TkvC3);
        EXPECT_EQ(messages_.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(QFile::exists(path), c.save);
        if (c.save) {
            ParameterSet saved;
            ParameterStatus status;
            applyDefaults(saved, status, C2);
            ASSERT_TRUE(readSettingsFile(path, saved, C2, state_->texts()).ok);
            EXPECT_EQ(saved.value(QStringLiteral("maxCallDuration")).index, changed);
        }
        window_->runDialog = nullptr;
    }
}

// The status panel tells whether the COM port is open; a port outside the list of
// serial ports (here a pseudo-terminal) has no number to show.
TEST_F(WindowDeviceValues, TheComPortPanelSaysWhenThePortIsGone)
{
    auto device = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(device->isValid());
    QString error;
    ASSERT_TRUE(state_->connect(device->slavePath(), *window_, &error)) << error.toStdString();
    window_->pollDevice();
    EXPECT_EQ(window_->statusPanel(0)->text(), QStringLiteral("COM: OK"));

    // The cable is pulled: the port is closed, and the poll cannot open it again.
    device.reset();
    state_->link()->close();
    window_->pollDevice();
    EXPECT_EQ(window_->statusPanel(0)->text(), QStringLiteral("COM: ---"));
}

// The counter commands change one counter: read, cleared in what was read, written
// back; the device's configuration stays as it was, whatever the pages hold.
TEST_F(WindowDeviceValues, DeletingACounterChangesNothingElseOnTheDevice)
{
    struct Case {
        const char *name;
        void (MainWindow::*command)();
        OwnValues after;
    };
    const Case cases[] = {
        {"Delete resets", &MainWindow::deleteResets, {LiftA.serviceHours, 0, LiftA.version, LiftA.serial}},
        {"Delete time of service call", &MainWindow::deleteServiceTime,
         {0, LiftA.resets, LiftA.version, LiftA.serial}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        connectDevice(LiftA);
        // The device holds an emergency number the pages (the defaults) do not.
        QByteArray memory = state_->simDevice()->memory();
        memory[96] = char(0x71);
        memory[97] = char(0x23);
        state_->simDevice()->setMemory(memory);
        messages_.questions.clear();
        const QByteArray before = state_->simDevice()->memory();
        const ParameterSet pages = state_->parameters();

        (window_.get()->*c.command)();
        ASSERT_TRUE(runUntilIdle());
        const QByteArray after = state_->simDevice()->memory();
        EXPECT_EQ(ownValuesOf(after), c.after);
        // Everything else as it was: only the counter's two bytes changed.
        for (int i = 0; i < 255; ++i)
            if (i < 11 || i > 14)
                EXPECT_EQ(after[i], before[i]) << "byte " << i + 1;
        EXPECT_TRUE(messages_.questions.isEmpty());
        EXPECT_TRUE(state_->parameters() == pages);
        EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(u'|').toStdString();
    }
}

// Values not read from the communicator on the cable go to it only when the technician
// says so; a reading of it, changed or not, is written without a question. The device
// is read before every write, and that reading kept in the history.
TEST_F(WindowDeviceValues, ValuesNotReadFromThisCommunicatorAreWrittenOnlyWhenConfirmed)
{
    connectDevice(LiftA);
    const QByteArray before = state_->simDevice()->memory();
    QComboBox *duration = editor("maxCallDuration").list();
    const int changed = (duration->currentIndex() + 1) % duration->count();
    duration->setCurrentIndex(changed);
    Q_EMIT duration->activated(changed);

    // Nothing read since the start: asked, No by default, nothing written.
    messages_.answer = false;
    window_->writeParameters();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(messages_.questions.size(), 1);
    EXPECT_TRUE(messages_.questions[0].contains(QStringLiteral("41001"))) << messages_.questions[0].toStdString();
    EXPECT_EQ(state_->simDevice()->memory(), before);

    // Read from it, then changed: written without a question, after a reading is kept.
    window_->readParameters();
    ASSERT_TRUE(runUntilIdle());
    duration->setCurrentIndex(changed);
    Q_EMIT duration->activated(changed);
    const int kept = QDir(home_.filePath(QStringLiteral("History"))).entryList(QDir::Files).size();
    messages_.questions.clear();
    ASSERT_TRUE(writeToDevice());
    EXPECT_TRUE(messages_.questions.isEmpty());
    EXPECT_NE(state_->simDevice()->memory(), before);
    EXPECT_EQ(QDir(home_.filePath(QStringLiteral("History"))).entryList(QDir::Files).size(), kept + 1);

    // Another communicator on the cable: asked again.
    state_->simDevice()->setMemory(withOwnValues(state_->simDevice()->memory(), LiftB));
    ASSERT_TRUE(identify());
    window_->writeParameters();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(messages_.questions.size(), 1);
}

}  // namespace
