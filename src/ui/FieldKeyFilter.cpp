/*
 * Enforces a parameter row's input rule on a QLineEdit by two routes. FieldKeyFilter intercepts
 * key presses and asks filterKey() about each printable character. FieldValidator runs
 * enteredText() over any other change, against the text remembered from the last textChanged.
 */
#include "ui/FieldKeyFilter.h"

#include "params/InputRules.h"

#include <QKeyEvent>
#include <QLineEdit>

// Parented to the edit, so Qt deletes the filter together with it.
FieldKeyFilter::FieldKeyFilter(const ParameterDef &row, QLineEdit &edit) : QObject(&edit), row_(row), edit_(edit)
{
    edit.installEventFilter(this);
}

bool FieldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &edit_ || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Multi-character text, non-printable keys and Ctrl/Alt shortcuts reach the edit untouched.
    if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const std::optional<QChar> typed = filterKey(row_, text[0]);
    // An accepted key is left to the edit's own handling. A mapped key is inserted in its place
    // and the original press swallowed. A refused key (no value) is swallowed with nothing typed.
    if (typed && *typed == text[0])
        return false;
    if (typed)
        edit_.insert(QString(*typed));
    return true;
}

FieldValidator::FieldValidator(const ParameterDef &row, QLineEdit &edit)
    : QValidator(&edit), row_(row), before_(edit.text())
{
    // The field tells of every change after it was validated, so this is always
    // the text before the next one.
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
}

QValidator::State FieldValidator::validate(QString &input, int &pos) const
{
    const std::optional<QString> text = enteredText(row_, input, before_, &pos);
    // A refused change is rejected whole; otherwise the rule's rewritten text, with the cursor it
    // set, replaces the input.
    if (!text)
        return Invalid;
    input = *text;
    return Acceptable;
}
