/*
 * Exercises ProgramSession, which starts the program around the main window and closes it down,
 * against files in the program folder and simulated or pseudo-terminal links. The fixture builds a
 * session over the shared state and window and replaces its cable selection with a counter, so
 * tests see how often it would open without any dialog. start() passes a port and an optional
 * settings file and then processes pending events, so that work posted during start-up has run
 * before the checks. Tests write Config.ini before start() and read it, log.txt and the state back
 * afterwards, and close() takes the answer to its save question from messages_.threeWayAnswer. The
 * last test runs the built program as two processes to check that only one copy runs.
 */
#include "support/SourceData.h"
#include "support/WindowFixture.h"

#include "app/CommLog.h"
#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "link/PseudoTerminal.h"
#include "params/SettingsFile.h"
#include "remote/RemoteBus.h"
#include "remote/RemoteLink.h"
#include "sim/SimBlackBox.h"
#include "ui/AboutDialog.h"
#include "ui/CableSelectionDialog.h"
#include "ui/PageTree.h"
#include "ui/ProgramSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <functional>

namespace {

class ProgramSessionTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp creates state_ and window_, which the session is bound to, so it must run
        // first.
        WindowFixture::SetUp();
        session_ = std::make_unique<ProgramSession>(*state_, *window_);
        session_->openCableSelection = [this] { ++cableSelections_; };
    }
    void TearDown() override
    {
        // The session holds references to the state and the window, so it is destroyed before the
        // base TearDown removes them.
        session_.reset();
        WindowFixture::TearDown();
    }
    // Joins the name straight onto ProgramFolder::path(), so it relies on that path ending in a
    // separator.
    QString folderFile(const QString &name) const { return ProgramFolder::path() + name; }
    QByteArray contentsOf(const QString &name) const
    {
        QFile file(folderFile(name));
        // A file that cannot be opened reads as an empty array, so a missing file compares like an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString &name, const QByteArray &contents) const
    {
        QFile file(folderFile(name));
        // ASSERT inside a void helper only leaves the helper; the calling test carries on after a
        // failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void start(const QString &port = {}, const std::optional<QString> &file = std::nullopt)
    {
        // An empty port and no file leave the session to use whatever Config.ini stores.
        session_->start(port, file);
        QApplication::processEvents();
    }

    std::unique_ptr<ProgramSession> session_;
    // Counts calls to the replaced cable selection; tests reset it when they start more than once.
    int cableSelections_ = 0;
};

TEST_F(ProgramSessionTest, FirstStartCreatesTheSettingsStartsTheLogAndAsksForTheCable)
{
    start();
    const IniFile config(folderFile(QStringLiteral("Config.ini")));
    // On a first start with no Config.ini, the defaults written are NEW-TKV=0, LOGFILE=1 and
    // English.lng.
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("NEW-TKV")), QStringLiteral("0"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("LOGFILE")), QStringLiteral("1"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("Lang")), QStringLiteral("English.lng"));
    // No Dimension section exists until a close saves the window size, as
    // CancelKeepsEverythingAndNoWritesSettingsAndEndsTheLog shows.
    EXPECT_FALSE(contentsOf(QStringLiteral("Config.ini")).contains("[Dimension]"));
    EXPECT_TRUE(state_->log().isEnabled());
    EXPECT_TRUE(contentsOf(QStringLiteral("log.txt")).startsWith(">>>> Start Report <<<< (NEW - 2017)"));
    // With no cable stored, the selection is opened exactly once, without a message.
    EXPECT_EQ(cableSelections_, 1);
    EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProgramSessionTest, StoredCableThatDoesNotOpenAsksWithoutAMessage)
{
    // No USB-LNK is plugged in here.
    writeFile(QStringLiteral("Config.ini"), "[Setup]\r\nUSB=1\r\nCOM=0\r\nLOGFILE=0\r\nNEW-TKV=1\r\n");
    start();
    EXPECT_FALSE(state_->linkReady());
    EXPECT_EQ(cableSelections_, 1);
    EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(state_->log().isEnabled());
    // NEW-TKV=1 in the stored setup picks the TkvC2 model even though no link opens.
    EXPECT_EQ(state_->model(), CommunicatorModel::TkvC2);
}

// Both cables stored: the COM-port cable wins when it opens, and is tried whatever the
// USB-LNK did (no USB-LNK is plugged in here). Neither opening is no reason for a
// message: the cable selection follows, showing the stored cable.
TEST_F(ProgramSessionTest, AStoredComPortWinsOverTheUsbCable)
{
    // The pseudo terminal gives a real serial device path that the COM-port cable can open.
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    QTemporaryDir folder;
    // The temporary folder is new and empty, so this path never exists.
    const QString missing = folder.filePath(QStringLiteral("ttyUSB9"));
    struct Case {
        QString comPath;
        bool ready;
        int selections;
    };
    const Case cases[] = {
        {device.slavePath(), true, 0},
        {missing, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comPath.toStdString());
        writeFile(QStringLiteral("Config.ini"),
                  "[Setup]\r\nUSB=1\r\nCOM=5\r\nCOMPATH=" + c.comPath.toUtf8() + "\r\nLOGFILE=0\r\n");
        // Cleared per case because each start() runs the whole start-up again on the same fixture.
        cableSelections_ = 0;
        messages_.messages.clear();
        start();
        EXPECT_EQ(state_->linkReady(), c.ready);
        EXPECT_EQ(cableSelections_, c.selections);
        EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(QLatin1Char('\n')).toStdString();
        if (c.ready) {
            EXPECT_EQ(state_->port(), c.comPath);
            ASSERT_NE(state_->link(), nullptr);
            EXPECT_EQ(state_->link()->kind(), LinkKind::ComPort);
        }
    }
}

// A stored cable that did not open stays chosen in the cable selection, so that "OK"
// tries it again once it is plugged in.
TEST_F(ProgramSessionTest, TheCableSelectionShowsAStoredCableThatDidNotOpen)
{
    writeFile(QStringLiteral("Config.ini"), "[Setup]\r\nUSB=1\r\nCOM=0\r\nLOGFILE=0\r\n");
    start();
    ASSERT_EQ(cableSelections_, 1);
    // The dialog is shown so its selection reflects what the session stored, here the USB-LNK from
    // USB=1.
    window_->cableDialog()->show();
    EXPECT_EQ(window_->cableDialog()->cable(), CableSelectionDialog::UsbLnk);
    window_->cableDialog()->hide();
}

// The start header names the program as the title and its short version.
TEST_F(ProgramSessionTest, TheLogBeginsWithTheProgramTitleAndVersion)
{
    start();
    // Splitting on '\n' keeps the '\r' of each CRLF line end, which is why the expected lines end
    // in '\r'.
    const QList<QByteArray> lines = contentsOf(QStringLiteral("log.txt")).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], ">>>> Start Report <<<< (NEW - 2017)\r");
    // Only the first four characters of programVersion() appear after the V.
    EXPECT_EQ(QString::fromUtf8(lines[2]), QStringLiteral("Ostrakel Configurator V") + programVersion().left(4) + u'\r');
}

// An empty Lang key is English, quietly; a language file that is gone, or a name that is
// a folder, falls back to English with "Language file error". Config.ini then keeps
// English.lng.
TEST_F(ProgramSessionTest, ALanguageThatNamesNoFileFallsBackToEnglish)
{
    // A directory named Folder in the home makes Lang=Folder name something that exists but is not
    // a file.
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Folder")));
    struct Case {
        QByteArray lang;
        QStringList messages;
    };
    const Case cases[] = {
        {"Lang=\r\n", {}},
        {"Lang=Gone.lng\r\n", {QStringLiteral("Language file error")}},
        {"Lang=Folder\r\n", {QStringLiteral("Language file error")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang.constData());
        writeFile(QStringLiteral("Config.ini"), "[Setup]\r\nSIM=TKV-C\r\nLOGFILE=0\r\n" + c.lang);
        messages_.messages.clear();
        start();
        EXPECT_EQ(messages_.messages, c.messages);
        // In every case, the quiet one included, the language in use ends up as English.lng in the
        // program folder.
        EXPECT_EQ(state_->config.languageFilePath, folderFile(QStringLiteral("English.lng")));
        // Answering No to the save question lets close() go ahead and write Config.ini, whose Lang
        // key is then checked.
        messages_.threeWayAnswer = Answer::No;
        ASSERT_TRUE(session_->close());
        const IniFile config(folderFile(QStringLiteral("Config.ini")));
        EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("Lang")), QStringLiteral("English.lng"));
    }
}

// The failure to write the log is told in the language chosen.
TEST_F(ProgramSessionTest, ALogThatCannotBeWrittenIsToldInTheChosenLanguage)
{
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("German.lng")), folderFile(QStringLiteral("German.lng"))));
    state_->config.languageFilePath = folderFile(QStringLiteral("German.lng"));
    // Reloads the texts so the window's messages come from German.lng before the log is switched
    // on.
    window_->loadLanguage();
    // A folder has taken the log file's name.
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("log.txt")));
    ASSERT_FALSE(state_->log().isEnabled());
    // Switching the log on fails because the name is taken by a directory, giving exactly one
    // message in German.
    window_->logAction()->trigger();
    ASSERT_EQ(messages_.messages.size(), 1);
    EXPECT_TRUE(messages_.messages.first().startsWith(
        QStringLiteral("Das Kommunikationsprotokoll kann nicht geschrieben werden ")))
        << messages_.messages.first().toStdString();
}

// Once the close is accepted nothing runs any more: a read under way has ended first
// (here in its time-out), an identification left waiting by a silent device is given
// up, a BlackBox dialling is hung up; no box comes afterwards, no byte goes out, and the
// device poll stays stopped.
TEST_F(ProgramSessionTest, AfterTheCloseNothingRunsAndNoBoxComes)
{
    const QString timeOut = QStringLiteral("Communication error - Lift intercom is not connected");
    struct Case {
        const char *name;
        std::function<void()> before;
        QStringList duringClose;
    };
    const Case cases[] = {
        {"a read under way",
         [this] {
             // With the device silent the read can only end in its time-out, which close() waits
             // for, so that message comes during the close.
             state_->simDevice()->faults.silent = true;
             window_->readParameters();
             ASSERT_FALSE(state_->exchange()->isIdle());
         },
         {timeOut}},
        {"an identification left waiting",
         [this] {
             state_->simDevice()->faults.silent = true;
             window_->pollDevice();
             // The poll leaves an identification waiting; close() gives it up, so no message comes
             // during the close.
             ASSERT_TRUE(state_->exchange()->isActive());
         },
         {}},
        {"a BlackBox dialling",
         [this] {
             RemoteLink &remote = *state_->remote();
             ASSERT_TRUE(remote.beginConnect());
             ASSERT_TRUE(remote.selectBlackBox(0));
             // Dialling starts a timer on the remote link; close() must hang up and stop it.
             remote.startDialling({QStringLiteral("0123456"), QString(), QStringLiteral("1234")});
             ASSERT_TRUE(remote.isTimerActive());
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again on a simulated TKV-C2 and identifies it, so the device answers
        // until the case makes it silent.
        start(QStringLiteral("sim:TKV-C2"));
        ASSERT_TRUE(identify());
        messages_.messages.clear();
        c.before();
        messages_.threeWayAnswer = Answer::No;
        ASSERT_TRUE(session_->close());
        EXPECT_EQ(messages_.messages, c.duringClose);
        // The counts taken right after the close must not grow while the minute below passes.
        const qsizetype sent = state_->simDevice()->received.size();
        const qsizetype commands = state_->remoteBus()->blackBox()->commands.size();

        // One simulated minute is enough for any timer left running to fire, resend or show a box.
        clock_.advanceBy(std::chrono::minutes(1));
        EXPECT_EQ(messages_.messages, c.duringClose);
        EXPECT_FALSE(window_->isPolling());
        EXPECT_EQ(state_->simDevice()->received.size(), sent);
        EXPECT_EQ(state_->remoteBus()->blackBox()->commands.size(), commands);
        EXPECT_FALSE(state_->remote()->isTimerActive());
    }
}

TEST_F(ProgramSessionTest, StoredSimulatorComesBackWithoutAsking)
{
    writeFile(QStringLiteral("Config.ini"), "[Setup]\r\nSIM=TKV-C2\r\nNEW-TKV=1\r\n[Dimension]\r\nWidth=900\r\nHeight=650\r\n");
    start();
    EXPECT_TRUE(state_->linkReady());
    EXPECT_EQ(state_->port(), QStringLiteral("sim:TKV-C2"));
    EXPECT_EQ(cableSelections_, 0);
    // The stored Dimension values size the window at start.
    EXPECT_EQ(window_->size(), QSize(900, 650));
}

TEST_F(ProgramSessionTest, CancelKeepsEverythingAndNoWritesSettingsAndEndsTheLog)
{
    start(QStringLiteral("sim:TKV-C3"));
    const QByteArray configBefore = contentsOf(QStringLiteral("Config.ini"));
    const QByteArray logBefore = contentsOf(QStringLiteral("log.txt"));
    window_->resize(800, 600);

    // Cancel at the save question refuses the close and writes nothing, neither Config.ini nor the
    // log's end line.
    messages_.threeWayAnswer = Answer::Cancel;
    EXPECT_FALSE(session_->close());
    EXPECT_EQ(contentsOf(QStringLiteral("Config.ini")), configBefore);
    EXPECT_EQ(contentsOf(QStringLiteral("log.txt")), logBefore);
    EXPECT_EQ(messages_.questions, QStringList{QStringLiteral("Do you want to save settings to a file?")});

    // Answering No closes without a settings file but still writes the window size, the simulator
    // kind with USB=0 and the log's closing line.
    messages_.threeWayAnswer = Answer::No;
    EXPECT_TRUE(session_->close());
    const IniFile config(folderFile(QStringLiteral("Config.ini")));
    EXPECT_EQ(config.value(QStringLiteral("Dimension"), QStringLiteral("Width")), QStringLiteral("800"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("SIM")), QStringLiteral("TKV-C3"));
    EXPECT_EQ(config.value(QStringLiteral("Setup"), QStringLiteral("USB")), QStringLiteral("0"));
    EXPECT_TRUE(contentsOf(QStringLiteral("log.txt")).trimmed().endsWith(">>> Report ended <<<"));
}

TEST_F(ProgramSessionTest, SettingsFileOnTheCommandLine)
{
    ParameterSet set;
    ParameterStatus status;
    // Builds a full TkvC default set and changes one value, so loading it can be seen in the
    // editor.
    applyDefaults(set, status, CommunicatorModel::TkvC);
    ParameterValue number = set.value(QStringLiteral("serviceNumber"));
    number.text = QStringLiteral("0421");
    set.set(QStringLiteral("serviceNumber"), number);
    // A name containing a dot and a space and ending in a space, to check that such a file from
    // the command line still loads.
    const QString odd = folderFile(QStringLiteral("lift. gdl "));
    ASSERT_TRUE(writeSettingsFile(odd, set, state_->texts()).ok);

    struct Case {
        QString argument;
        QString message;  // empty: the file is loaded
    };
    const Case cases[] = {
        {QStringLiteral("a.gdl"), QStringLiteral("No file selected")},
        {folderFile(QStringLiteral("notes.txt")), QStringLiteral("Selected file doesn't contain intercom settings")},
        {odd, QString()},
    };
    for (const Case &c : cases) {
        messages_.messages.clear();
        start(QStringLiteral("sim:TKV-C"), c.argument);
        // An empty expected message marks the case where the file must load, setting the settings
        // path and the page values.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(state_->settingsFilePath, odd);
            EXPECT_EQ(editor("serviceNumber").edit()->text(), QStringLiteral("0421"));
        } else {
            EXPECT_EQ(messages_.messages, QStringList{c.message}) << c.argument.toStdString();
            EXPECT_TRUE(state_->settingsFilePath.isEmpty());
        }
    }
}

TEST_F(ProgramSessionTest, LanguageMenuListsElevenFilesAndReTextsTheWindow)
{
    // German.lng as shipped, and eleven more files that sort after it.
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("German.lng")), folderFile(QStringLiteral("German.lng"))));
    for (int file = 0; file < 11; ++file)
        writeFile(QStringLiteral("Lang%1.lng").arg(file, 2, 10, QLatin1Char('0')), "[Menu]\r\n1=File\r\n");
    start(QStringLiteral("sim:TKV-C"));
    QMenu *languages = window_->languageMenu();
    // German plus Lang00 to Lang09 fill the eleven entries; Lang10 sorts after them and is left
    // out.
    ASSERT_EQ(languages->actions().size(), 11);
    EXPECT_EQ(languages->actions().first()->text(), QStringLiteral("German"));
    EXPECT_EQ(languages->actions().last()->text(), QStringLiteral("Lang09"));

    // Shows the first page so the editors checked below exist when the language changes.
    window_->showNode(0);
    // Choosing German re-texts the menus, the page tree, the editor labels, the status panel and
    // the cable dialog, and makes it the stored language.
    languages->actions().first()->trigger();
    EXPECT_EQ(window_->menuBar()->actions().first()->text(), QStringLiteral("Datei"));
    EXPECT_EQ(window_->pageTree()->node(0)->text(0), QStringLiteral("Grundparameter"));
    EXPECT_TRUE(editor("servicePassword").label()->text().startsWith(QStringLiteral("44 Passwort")));
    EXPECT_TRUE(window_->statusPanel(2)->text().startsWith(QStringLiteral("Datei: ")));
    EXPECT_EQ(window_->cableDialog()->windowTitle(), QStringLiteral("Auswahl USB-Kabel"));
    EXPECT_EQ(state_->config.languageFilePath, folderFile(QStringLiteral("German.lng")));
    // The values on the pages are those of before.
    EXPECT_EQ(editor("servicePassword").edit()->text(), state_->parameters().value(QStringLiteral("servicePassword")).text);
    EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(QLatin1Char('\n')).toStdString();
}

// Every language change builds the menus anew; the old ones go.
TEST_F(ProgramSessionTest, ALanguageChangeLeavesNoOldMenusBehind)
{
    ASSERT_TRUE(QFile::copy(sourceDataPath(QStringLiteral("German.lng")), folderFile(QStringLiteral("German.lng"))));
    start(QStringLiteral("sim:TKV-C"));
    const auto menuObjects = [this] {
        // Menus replaced with deleteLater are only destroyed when deferred deletes are delivered,
        // so they are flushed before each count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_->menuBar()->findChildren<QObject *>().size();
    };
    const qsizetype before = menuObjects();
    // Three changes in a row must leave the same number of objects under the menu bar as before.
    for (int change = 0; change < 3; ++change)
        window_->languageMenu()->actions().first()->trigger();
    EXPECT_EQ(menuObjects(), before);
    EXPECT_EQ(window_->menuBar()->actions().first()->text(), QStringLiteral("Datei"));
}

// A second start while the program runs ends at once, without a window.
TEST(ProgramEntry, SecondInstanceEndsAtOnce)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both copies share one temporary home, so the second sees the first's Config.ini and lock.
    environment.insert(QStringLiteral("OSTRAKEL_HOME"), home.path());
    // The offscreen platform lets both copies run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The runtime folder is pointed at the same temporary home, so both copies share it too.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(OSTRAKEL_GUI_EXE), {QStringLiteral("--port"), QStringLiteral("sim:TKV-C")});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy holds the lock once its Config.ini exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(home.filePath(QStringLiteral("Config.ini"))); }, 20000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(OSTRAKEL_GUI_EXE), {QStringLiteral("--port"), QStringLiteral("sim:TKV-C")});
    // The second copy must end by itself with exit code 0, while the first is still running.
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first copy never ends on its own, so it is killed and waited for.
    first.kill();
    first.waitForFinished();
}

} // namespace
