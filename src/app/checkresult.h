#pragma once
// The outcome of a validation routine: the first failing check names the
// LangText index of its message (and any suffix, such as a row number).

#include <QString>

#include "app/langtext.h"

struct CheckResult {
    int textIndex = -1;   // -1: every check passed
    QString prefix;       // shown before the text (e.g. "Row 3: ")
    QString suffix;       // shown after the text
    enum class Kind { Error, Warning } kind = Kind::Error;

    static CheckResult pass() { return {}; }
    static CheckResult fail(int index, QString suffix = {}, QString prefix = {})
    {
        CheckResult r;
        r.textIndex = index;
        r.suffix = std::move(suffix);
        r.prefix = std::move(prefix);
        return r;
    }
    bool ok() const { return textIndex < 0; }
    // The message as the dialog shows it, in the current language.
    QString message() const { return ok() ? QString() : prefix + LangText::text(textIndex) + suffix; }
};
