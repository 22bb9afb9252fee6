#pragma once

#include <QLocale>

// While it lives, the program runs as on a system whose decimal sign is neither "."
// nor ",", when the system knows such a locale (available() says whether it does).
class OtherDecimalSign {
public:
    OtherDecimalSign()
    {
        for (const QLocale::Language language : {QLocale::Arabic, QLocale::Persian}) {
            const QLocale other(language);
            if (other.decimalPoint() != QLatin1String(".") && other.decimalPoint() != QLatin1String(",")) {
                sign_ = other.decimalPoint();
                QLocale::setDefault(other);
                return;
            }
        }
    }
    ~OtherDecimalSign() { QLocale::setDefault(saved_); }
    OtherDecimalSign(const OtherDecimalSign &) = delete;
    OtherDecimalSign &operator=(const OtherDecimalSign &) = delete;

    bool available() const { return !sign_.isEmpty(); }
    const QString &sign() const { return sign_; }

private:
    QLocale saved_;
    QString sign_;
};
