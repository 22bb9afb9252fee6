#include "support/ReportLines.h"
#include "support/WindowFixture.h"

#include "app/LanguageTable.h"
#include "report/ReportContent.h"
#include "ui/Lamp.h"
#include "ui/PageExtras.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

constexpr auto C = CommunicatorModel::TkvC;
constexpr auto C2 = CommunicatorModel::TkvC2;
constexpr auto C3 = CommunicatorModel::TkvC3;

class WindowPagesTest : public WindowFixture {
protected:
    void showActive()
    {
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Loads a language file of the given content, as the Language menu does.
    void loadLanguage(const QByteArray &content)
    {
        const QString path = home_.filePath(QStringLiteral("Test.lng"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        state_->config.languageFilePath = path;
        window_->loadLanguage();
    }

    // The field holds what the technician typed, and the value follows it.
    void typeInto(QLineEdit *edit, const QString &keys)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    }

    // The texts of the labels of a page that are not hidden, one a line.
    QString shownTexts(int page) const
    {
        QStringList texts;
        for (QLabel *label : window_->pages()->widget(page)->findChildren<QLabel *>())
            if (label->isVisibleTo(window_->pages()->widget(page)))
                texts << label->text();
        return texts.join(u'\n');
    }

    ReportContent report() const
    {
        const ReportInput input{state_->parameters(), state_->status(), state_->deviceInfo(), state_->texts(),
                                state_->model(), window_->pages()->currentFeatures()};
        return buildReport(input, QDate(2024, 3, 5));
    }

    QString reportLine(const QString &start) const { return reportLineText(report(), start); }
};

// A text that arrives as a whole (pasted, dropped, committed by an input method) is
// held to the same characters as typed keys: it is taken without its blanks and the
// marks between digit groups, or refused whole, never kept with characters the
// device cannot dial or store.
TEST_F(WindowPagesTest, PastedDroppedAndComposedTextFollowsTheKeyRule)
{
    selectModel(C3);
    struct Case {
        const char *id;
        const char *before;
        const char *put;
        const char *shown;
    };
    const Case cases[] = {
        {"serviceNumber", "", "0800 123 456", "0800123456"},
        {"serviceNumber", "", "0800-123/45 (6)", "0800123456"},
        {"serviceNumber", "", "h12k p3", "*12#P3"},
        {"serviceNumber", "12", " 34 5", "12345"},
        {"serviceNumber", "12", "+49 30", "12"},
        {"serviceNumber", "", "0800 CALL", ""},
        // Longer than the field takes: refused, not cut somewhere.
        {"serviceNumber", "", "0123 4567 8901 2345 6", ""},
        {"hangUpCode", "", "4 4", "44"},
        {"hangUpCode", "", "4#", ""},
        {"servicePassword", "", "61 83\n", "6183"},
        {"servicePassword", "", "61a3", ""},
        {"confirmSerialCode", "", "6-6", ""},
        {"nominalVoltage", "", "12.5", "12.5"},
        {"nominalVoltage", "", "12,5 V", ""},
        {"ioCounterValue", "", "4 2", "42"},
    };
    enum class Route { Paste, Drop, InputMethod };
    for (const Route route : {Route::Paste, Route::Drop, Route::InputMethod}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.id) + " '" + c.put + "' route " + std::to_string(int(route)));
            QLineEdit *edit = editor(c.id).edit();
            ASSERT_NE(edit, nullptr);
            typeInto(edit, QString::fromLatin1(c.before));
            ASSERT_EQ(edit->text(), QLatin1String(c.before));
            const QString text = QString::fromLatin1(c.put);
            switch (route) {
            case Route::Paste:
                QGuiApplication::clipboard()->setText(text);
                edit->paste();
                break;
            case Route::Drop: {
                // A drop goes to the widget that took the drag when it entered.
                QMimeData data;
                data.setText(text);
                const QPoint end(edit->width() - 1, edit->height() / 2);
                QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &enter);
                QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &drop);
                break;
            }
            case Route::InputMethod: {
                QInputMethodEvent composed;
                composed.setCommitString(text);
                QApplication::sendEvent(edit, &composed);
                break;
            }
            }
            EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << edit->text().toStdString();
            EXPECT_EQ(state_->parameters().value(QLatin1String(c.id)).text, QLatin1String(c.shown));
        }
    }
}

// A value read from a device or a file may hold a character the keys cannot type;
// the technician can still edit around it and delete it.
TEST_F(WindowPagesTest, FieldHoldingAForeignCharacterStaysEditable)
{
    ParameterValue read = state_->parameters().value(QStringLiteral("serviceNumber"));
    read.text = QStringLiteral("12-3");
    state_->parameters().set(QStringLiteral("serviceNumber"), read);
    window_->pages()->load();
    QLineEdit *edit = editor("serviceNumber").edit();
    ASSERT_EQ(edit->text(), QStringLiteral("12-3"));
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("4"));
    EXPECT_EQ(edit->text(), QStringLiteral("12-34"));
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    EXPECT_EQ(state_->parameters().value(QStringLiteral("serviceNumber")).text, QStringLiteral("1234"));
}

// A menu that opens (the menu bar's, the field's own context menu) or a switch to
// another application is no leave: the rule waits until the technician really leaves.
TEST_F(WindowPagesTest, LeaveRulesWaitForARealLeave)
{
    showActive();
    window_->showNode(0);
    struct Case {
        const char *id;
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"hangUpCode", "7", "Code must be long 2 digit or blank"},
        {"servicePassword", "12", "Password must have 4 digit"},
    };
    QLineEdit *elsewhere = editor("serviceNumber").edit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QLineEdit *edit = editor(c.id).edit();
        edit->setFocus();
        typeInto(edit, QString::fromLatin1(c.typed));
        messages_.messages.clear();

        QMenu menu;
        menu.addAction(QStringLiteral("Paste"));
        menu.popup(edit->mapToGlobal(QPoint(2, 2)));
        QApplication::processEvents();
        menu.close();
        QApplication::processEvents();
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &away);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &back);
        QApplication::processEvents();
        EXPECT_TRUE(messages_.messages.isEmpty()) << messages_.messages.join(u'|').toStdString();
        EXPECT_EQ(edit->text(), QLatin1String(c.typed));

        elsewhere->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(messages_.messages, QStringList{QLatin1String(c.message)});
        // Put right, so that the next case starts clean.
        edit->setFocus();
        typeInto(edit, QString::fromLatin1(c.id == QLatin1String("hangUpCode") ? "44" : "6183"));
        elsewhere->setFocus();
        QApplication::processEvents();
    }
}

// The refusals of the leave rules speak the language of the window.
TEST_F(WindowPagesTest, RefusalsComeFromTheLanguage)
{
    loadLanguage("[Message]\r\n7=Code muss zweistellig oder leer sein\r\n8=Eingabeformat\r\n"
                 "10=Passwort muss 4 Ziffern haben\r\n11=Passwort\r\n");
    showActive();
    window_->showNode(0);
    QLineEdit *elsewhere = editor("serviceNumber").edit();
    QLineEdit *code = editor("hangUpCode").edit();
    code->setFocus();
    typeInto(code, QStringLiteral("7"));
    messages_.messages.clear();
    messages_.titles.clear();
    elsewhere->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages_.messages, QStringList{QStringLiteral("Code muss zweistellig oder leer sein")});
    EXPECT_EQ(messages_.titles, QStringList{QStringLiteral("Eingabeformat")});
    typeInto(code, QStringLiteral("44"));

    QLineEdit *password = editor("servicePassword").edit();
    password->setFocus();
    typeInto(password, QStringLiteral("12"));
    messages_.messages.clear();
    messages_.titles.clear();
    elsewhere->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages_.messages, QStringList{QStringLiteral("Passwort muss 4 Ziffern haben")});
    EXPECT_EQ(messages_.titles, QStringList{QStringLiteral("Passwort")});
    typeInto(password, QStringLiteral("6183"));
}

// A list left without a selection selects its fallback and takes the focus back, so
// that the technician sees what it now holds; a unit list likewise.
TEST_F(WindowPagesTest, ListLeftWithoutSelectionTakesTheFocusBack)
{
    struct Case {
        CommunicatorModel model;
        int node;
        const char *id;
        bool unit;
        const char *shown;
    };
    const Case cases[] = {
        {C2, 1, "parallelNumber", false, "1"},
        {C2, 6, "ringsBeforeHangUp", false, "12"},
        {C2, 11, "c2Input1Filter", true, "sec"},
    };
    showActive();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        selectModel(c.model);
        window_->showNode(c.node);
        QComboBox *list = c.unit ? editor(c.id).unitList() : editor(c.id).list();
        list->setFocus();
        QApplication::processEvents();
        list->setCurrentIndex(-1);
        window_->statusBar()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(list->currentText(), QLatin1String(c.shown));
        EXPECT_TRUE(list->hasFocus());
    }
}

// Page 18 has the lamps of all eight inputs and outputs and of the car, shaft and
// filter buttons; inputs and outputs 2 to 8 only with an I/O module (feature bit 7).
TEST_F(WindowPagesTest, InputOutputPageLamps)
{
    selectModel(C3);
    QWidget *page = window_->pages()->widget(18);
    const auto lamp = [&](const QString &name) -> Lamp * {
        for (Lamp *found : page->findChildren<Lamp *>())
            if (found->text() == name)
                return found;
        return nullptr;
    };
    QStringList firstOnes{QStringLiteral("IN 1"), QStringLiteral("OUT1"), QStringLiteral("CAR"),
                          QStringLiteral("SHAFT"), QStringLiteral("FILTER")};
    QStringList moduleOnes;
    for (int n = 2; n <= 8; ++n)
        moduleOnes << QStringLiteral("IN %1").arg(n) << QStringLiteral("OUT%1").arg(n);
    for (const QString &name : firstOnes + moduleOnes)
        ASSERT_NE(lamp(name), nullptr) << name.toStdString();

    DeviceInfo info;
    info.modelCode = 3;
    info.featureFlags = C3Feature::MessageFlash;
    window_->pageExtras()->setModel(C3, info);
    for (const QString &name : firstOnes)
        EXPECT_FALSE(lamp(name)->isHidden()) << name.toStdString();
    for (const QString &name : moduleOnes)
        EXPECT_TRUE(lamp(name)->isHidden()) << name.toStdString();

    info.featureFlags = C3Feature::MessageFlash | C3Feature::OptionInstalled;
    window_->pageExtras()->setModel(C3, info);
    for (const QString &name : firstOnes + moduleOnes)
        EXPECT_FALSE(lamp(name)->isHidden()) << name.toStdString();

    // The lamps the identification paints show its colours.
    info.c3IoLamps.fill(LampColour::Inactive);
    info.c3IoLamps[3] = LampColour::Green;  // "CAR"
    window_->pageExtras()->showIoLamps(info);
    EXPECT_EQ(lamp(QStringLiteral("CAR"))->colour(), LampColour::Green);
    EXPECT_EQ(lamp(QStringLiteral("IN 1"))->colour(), LampColour::Inactive);
}

// The parallel-mode page explains parallel mode in the window's language.
TEST_F(WindowPagesTest, ParallelModePageExplainsItself)
{
    for (int key = 2; key <= 12; ++key)
        EXPECT_TRUE(shownTexts(1).contains(state_->texts().text(QStringLiteral("Page2"), key))) << key;
    loadLanguage("[Page2]\r\n2=Bis zu fuenf Notrufgeraete teilen eine Leitung.\r\n");
    EXPECT_TRUE(shownTexts(1).contains(QStringLiteral("Bis zu fuenf Notrufgeraete teilen eine Leitung.")));
}

// Model code 3 takes its parallel-mode address from a DIP switch: with parallel mode
// on, the page says so and shows the address read, which cannot be changed there.
TEST_F(WindowPagesTest, DipSwitchAddressIsShownNotEdited)
{
    selectModel(C2);
    connectSimulator("TKV-C3");
    ASSERT_TRUE(identify());
    ASSERT_EQ(state_->deviceInfo().modelCode, 3);
    const QString dipText = state_->texts().text(QStringLiteral("Message"), 12);
    ParameterEditor &rings = editor("parallelNumber");
    ASSERT_FALSE(rings.list()->isHidden());
    EXPECT_FALSE(shownTexts(1).contains(dipText));

    ParameterValue value = state_->parameters().value(QStringLiteral("parallelMode"));
    value.flag = true;
    state_->parameters().set(QStringLiteral("parallelMode"), value);
    state_->parameters().set(QStringLiteral("parallelNumber"), ParameterValue::choice(3));
    window_->pages()->load();
    window_->pageExtras()->valuesChanged();
    EXPECT_TRUE(rings.list()->isHidden());
    EXPECT_TRUE(shownTexts(1).contains(dipText));
    EXPECT_EQ(rings.label()->text(), QStringLiteral("Parallel mode address:"));
    QStringList shownInRow;
    for (QLabel *label : rings.field()->findChildren<QLabel *>())
        if (!label->isHidden())
            shownInRow << label->text();
    EXPECT_EQ(shownInRow, QStringList{QStringLiteral("4")});

    value.flag = false;
    state_->parameters().set(QStringLiteral("parallelMode"), value);
    window_->pages()->load();
    window_->pageExtras()->valuesChanged();
    EXPECT_FALSE(rings.list()->isHidden());
    EXPECT_FALSE(shownTexts(1).contains(dipText));
}

// The option-module page of the TKV-C explains what H1, H2 and H3 are.
TEST_F(WindowPagesTest, TalkerConnectionExplainsTheMessages)
{
    // The texts begin with a blank, which the page leaves out.
    const QList<int> keys{13, 29, 30};
    selectModel(C);
    for (int key : keys)
        EXPECT_TRUE(shownTexts(10).contains(state_->texts().text(QStringLiteral("Page11"), key).trimmed())) << key;
    selectModel(C2);
    for (int key : keys)
        EXPECT_FALSE(shownTexts(10).contains(state_->texts().text(QStringLiteral("Page11"), key).trimmed())) << key;
}

// "Select all" and "Unselect all" of the voice announcements carry their codes.
TEST_F(WindowPagesTest, VoiceSelectButtonsShowTheirCodes)
{
    selectModel(C3);
    QStringList texts;
    for (QPushButton *button : window_->pages()->widget(19)->findChildren<QPushButton *>())
        texts << button->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("01081 Select all"), QStringLiteral("01080 Unselect all")}));
}

// The printed captions of the page "Input / Output" read the codes of the chosen
// output and input, as the page shows them, and so do the input functions.
TEST_F(WindowPagesTest, PrintedInputOutputRowsFollowTheChosenNumbers)
{
    selectModel(C3);
    window_->pageExtras()->outputSelector()->setCurrentIndex(2);
    window_->pageExtras()->inputSelector()->setCurrentIndex(4);
    QComboBox *functions = editor("ioInputFunction").list();
    functions->setCurrentIndex(5);
    Q_EMIT functions->activated(5);

    EXPECT_EQ(reportLine(QStringLiteral("043 ")), QStringLiteral("043 Switch output OFF by code | 61"));
    EXPECT_EQ(reportLine(QStringLiteral("033 ")), QStringLiteral("033 Switch output ON by code | 51"));
    EXPECT_EQ(reportLine(QStringLiteral("085 ")), QStringLiteral("085 Function of input | Output5 ON once on counter"));
    EXPECT_TRUE(reportLine(QStringLiteral("041 ")).isEmpty());
    EXPECT_TRUE(reportLine(QStringLiteral("081 ")).isEmpty());
    // The choice goes with the window through a change of language.
    loadLanguage("[Main]\r\n1=Sek\r\n");
    EXPECT_EQ(window_->pageExtras()->outputSelector()->currentIndex(), 2);
    EXPECT_TRUE(editor("ioOutputOffCode").label()->text().startsWith(QStringLiteral("043")));
    EXPECT_EQ(reportLine(QStringLiteral("043 ")), QStringLiteral("043 Switch output OFF by code | 61"));
}

// The unit lists of the timed choices are language texts.
TEST_F(WindowPagesTest, UnitListsSpeakTheLanguage)
{
    loadLanguage("[Main]\r\n1=Sek\r\n2=Mn\r\n");
    selectModel(C2);
    QComboBox *units = editor("c2Input1Filter").unitList();
    ASSERT_EQ(units->count(), 2);
    EXPECT_EQ(units->itemText(0), QStringLiteral("Sek"));
    EXPECT_EQ(units->itemText(1), QStringLiteral("Mn"));
    // A short unit word is a selection like any other: leaving keeps it.
    units->setCurrentIndex(1);
    Q_EMIT units->activated(1);
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(units, &leave);
    EXPECT_EQ(units->currentIndex(), 1);
    EXPECT_EQ(state_->parameters().value(QStringLiteral("c2Input1Filter")).unit, 1);
}

} // namespace
