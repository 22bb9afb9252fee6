#pragma once

#include <QObject>
#include <QValidator>

struct ParameterDef;
class QLineEdit;

// Applies the row's key rule to its edit field: keys the row does not accept are
// dropped, mapped keys (a phone number's "h" to "*", "k" to "#") are typed as mapped.
// Editing keys without text (arrows, Delete) and shortcuts pass.
class FieldKeyFilter : public QObject {
    Q_OBJECT
public:
    FieldKeyFilter(const ParameterDef &row, QLineEdit &edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ParameterDef &row_;
    QLineEdit &edit_;
};

// Holds whatever reaches the field by another route than a key (pasted, dropped,
// committed by an input method) to the same rule: the text is taken as the keys would
// have typed it, or refused whole (enteredText()). A character the field held before
// the change, from a device or a file, may stay.
class FieldValidator : public QValidator {
    Q_OBJECT
public:
    FieldValidator(const ParameterDef &row, QLineEdit &edit);

    State validate(QString &input, int &pos) const override;

private:
    const ParameterDef &row_;
    QString before_;  // the field's text before the change being validated
};
