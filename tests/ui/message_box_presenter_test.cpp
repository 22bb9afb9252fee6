// The boxes the window asks its questions in.

#include "ui/MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Pressing Enter in a yes/no question answers No: it replaces no file, writes nothing.
TEST(MessageBoxPresenterTest, AYesNoQuestionHasNoAsItsDefault)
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

}  // namespace
