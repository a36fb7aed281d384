#pragma once
// The one way logic asks the user something or tells them something. The UI
// implements it with modal message boxes; tests use ScriptedPrompter, which
// records what was shown and answers questions from a script.

#include <QList>
#include <QString>

enum class Answer { Yes, No, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void error(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // A plain message box without an icon.
    virtual void message(const QString& text) { information(text); }
    virtual bool yesNo(const QString& text) = 0;
    virtual Answer yesNoCancel(const QString& text) = 0;
};

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind;  // "error", "warning", "information", "message", "yesNo", "yesNoCancel"
        QString text;
    };

    void error(const QString& text) override { shown.append({QStringLiteral("error"), text}); }
    void warning(const QString& text) override { shown.append({QStringLiteral("warning"), text}); }
    void information(const QString& text) override { shown.append({QStringLiteral("information"), text}); }
    void message(const QString& text) override { shown.append({QStringLiteral("message"), text}); }
    bool yesNo(const QString& text) override
    {
        shown.append({QStringLiteral("yesNo"), text});
        return next() == Answer::Yes;
    }
    Answer yesNoCancel(const QString& text) override
    {
        shown.append({QStringLiteral("yesNoCancel"), text});
        return next();
    }

    QList<Answer> answers;  // consumed front to back; Cancel/No once exhausted
    QList<Shown> shown;

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastKind() const { return shown.isEmpty() ? QString() : shown.last().kind; }

private:
    Answer next() { return answers.isEmpty() ? Answer::Cancel : answers.takeFirst(); }
};
