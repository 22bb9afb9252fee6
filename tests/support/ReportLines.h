#pragma once

#include "report/ReportContent.h"

#include <QStringList>

// The texts of the report's first line whose first text starts with start, joined by
// " | "; empty when no line has it.
inline QString reportLineText(const ReportContent &report, const QString &start)
{
    for (const ReportLine &line : report.lines) {
        if (line.texts.isEmpty() || !line.texts.first().text.startsWith(start))
            continue;
        QStringList texts;
        for (const ReportText &text : line.texts)
            texts << text.text;
        return texts.join(QStringLiteral(" | "));
    }
    return {};
}
