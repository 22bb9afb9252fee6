// The boxes the window shows its messages and asks its questions in.

#include "ui/MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// What a box looked like when it came up; the box is closed at once.
struct SeenBox {
    bool shown = false;
    QWidget *parent = nullptr;
    QString title;
    QString text;
};

// Runs show() and answers the box it brings up.
SeenBox watchBox(const std::function<void()> &show)
{
    SeenBox seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            seen.shown = true;
            seen.parent = box->parentWidget();
            seen.title = box->windowTitle();
            seen.text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    watch.start();
    show();
    return seen;
}

TEST(MessageBoxPresenter, ABoxOverTheWindowCarriesItsTitle)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ostrakel Configurator   V1.00"));
    MessageBoxPresenter presenter;
    presenter.setParent(&window);
    const SeenBox seen = watchBox([&] { presenter.showMessage(QStringLiteral("Communication error")); });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_EQ(seen.title, window.windowTitle());
    EXPECT_EQ(seen.text, QStringLiteral("Communication error"));
}

// The program's state outlives the main window and may still have something to say
// (a simulated device's memory that could not be kept): the box then stands alone.
TEST(MessageBoxPresenter, ABoxAfterTheWindowIsGoneStandsAlone)
{
    MessageBoxPresenter presenter;
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Ostrakel Configurator   V1.00"));
    presenter.setParent(window.get());
    window.reset();
    const SeenBox seen = watchBox([&] { presenter.showMessage(QStringLiteral("Cannot write Simulator-TKV-C.bin")); });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_EQ(seen.title, QStringLiteral("Ostrakel Configurator   V1.00"));
    EXPECT_EQ(seen.text, QStringLiteral("Cannot write Simulator-TKV-C.bin"));
}

// Pressing Enter in a yes/no question answers No: it replaces no file, writes nothing.
TEST(MessageBoxPresenter, AYesNoQuestionHasNoAsItsDefault)
{
    MessageBoxPresenter presenter;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        defaultButton = box->standardButton(box->defaultButton());
        box->defaultButton()->click();
    });
    EXPECT_FALSE(presenter.askYesNo(QStringLiteral("Replace file ?"), QStringLiteral("File exists")));
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

} // namespace
