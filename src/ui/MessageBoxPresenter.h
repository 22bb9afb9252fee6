#pragma once

#include "app/MessagePresenter.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// Messages of the engines as modal boxes over the given window. The program's state
// outlives its main window and may still have something to say when the window is
// gone (a simulated device's memory that could not be kept): such a box stands alone,
// under the window's last title.
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageBoxPresenter() = default;
    ~MessageBoxPresenter() override;
    MessageBoxPresenter(const MessageBoxPresenter &) = delete;
    MessageBoxPresenter &operator=(const MessageBoxPresenter &) = delete;

    void setParent(QWidget *parent);
    void showMessage(const QString &text) override;
    void showNotice(const QString &text, const QString &title, MessageIcon icon) override;
    bool askYesNo(const QString &text, const QString &title) override;
    Answer askYesNoCancel(const QString &text, const QString &title) override;

private:
    QPointer<QWidget> parent_;
    QString parentTitle_;
    QMetaObject::Connection titleFollower_;
};
