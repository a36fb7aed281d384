#pragma once
// The outcome of a validation routine: the first failing check names the
// LangText index of its message (and any suffix, such as a row number).

#include <QString>
#include <QStringList>

#include "app/langtext.h"

struct CheckResult {
    int textIndex = -1;   // -1: every check passed
    QString prefix;       // shown before the text (e.g. "Row 3: ")
    QString suffix;       // shown after the text
    enum class Kind { Error, Warning } kind = Kind::Error;
    QString text;         // the message itself where no LangText entry has it
    QStringList args;     // put into the text's %1, %2, … in order

    static constexpr int kOwnText = 1 << 30;  // textIndex of a failure that carries its text

    static CheckResult pass() { return {}; }
    static CheckResult fail(int index, QString suffix = {}, QString prefix = {})
    {
        CheckResult r;
        r.textIndex = index;
        r.suffix = std::move(suffix);
        r.prefix = std::move(prefix);
        return r;
    }
    static CheckResult failText(QString text)
    {
        CheckResult r;
        r.textIndex = kOwnText;
        r.text = std::move(text);
        return r;
    }
    bool ok() const { return textIndex < 0; }
    // The message as the dialog shows it, in the current language.
    QString message() const
    {
        if (ok())
            return {};
        QString t = textIndex == kOwnText ? text : LangText::text(textIndex);
        for (const QString& a : args)
            t = t.arg(a);
        return prefix + t + suffix;
    }
};
