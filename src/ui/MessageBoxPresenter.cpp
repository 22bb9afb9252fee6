/*
 * Shows the engines' messages and questions as modal Qt boxes over the window given to setParent;
 * plain messages take that window's title, which a signal connection keeps current, while notices
 * and questions take their own.
 */
#include "ui/MessageBoxPresenter.h"

#include <QMessageBox>

MessageBoxPresenter::~MessageBoxPresenter()
{
    // The connection's lambda captures this, so it must end before the presenter does.
    QObject::disconnect(titleFollower_);
}

void MessageBoxPresenter::setParent(QWidget *parent)
{
    // A later window's title must not be overwritten by the earlier one's changes.
    QObject::disconnect(titleFollower_);
    parent_ = parent;
    parentTitle_ = parent ? parent->windowTitle() : QString();
    if (parent)
        titleFollower_ = QObject::connect(parent, &QWidget::windowTitleChanged, parent,
                                          [this](const QString &title) { parentTitle_ = title; });
}

void MessageBoxPresenter::showMessage(const QString &text)
{
    // Once the window is destroyed, the QPointer reads null and the box stands alone.
    QMessageBox::information(parent_, parentTitle_, text);
}

void MessageBoxPresenter::showNotice(const QString &text, const QString &title, MessageIcon icon)
{
    if (icon == MessageIcon::Warning)
        QMessageBox::warning(parent_, title, text);
    else
        QMessageBox::information(parent_, title, text);
}

// No is the default: Enter pressed without reading replaces no file and writes nothing.
bool MessageBoxPresenter::askYesNo(const QString &text, const QString &title)
{
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

Answer MessageBoxPresenter::askYesNoCancel(const QString &text, const QString &title)
{
    switch (QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as closing the box, counts as Cancel.
    default: return Answer::Cancel;
    }
}
