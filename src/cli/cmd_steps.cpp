// pragmor-cli steps: the step column of the main window for each type.

#include "app/catalogue.h"
#include "app/langtext.h"
#include "app/steps.h"
#include "cli/command.h"

namespace {

// Prints the step rows and their button captions for one converter type, or for all of them when
// no argument is given. An argument sets first and last to the same number, so one loop serves
// both cases. The default texts are filled in before the loop asks for captions.
int runSteps(const QStringList& allArgs)
{
    const QStringList args = afterOptionsEnd(allArgs);
    int first = 0;
    int last = kConverterTypeCount - 1;
    if (!args.isEmpty()) {
        bool ok = false;
        const int t = args.first().toInt(&ok);
        // A failed conversion yields 0, which is itself a valid type, so ok must be tested too.
        if (!ok || !isValidConverterType(t)) {
            cliErr() << "steps: the converter type must be a number from 0 to 15, not '" << args.first() << "'\n";
            return 2;
        }
        first = last = t;
    }
    LangText::fillDefaults();
    for (int t = first; t <= last; ++t) {
        cliOut() << "type " << t << " (" << converterInfo(t).softwareCode << ")\n";
        for (const StepRow& row : stepLayout(t)) {
            QStringList captions;
            for (Step s : row.buttons)
                captions.append(stepCaption(s));
            cliOut() << "  " << stepLabelText(row.number) << ": " << captions.join(QStringLiteral(", ")) << "\n";
        }
    }
    return 0;
}

const CliRegistration reg{{"steps", "steps [TYPE]", "list the steps of the main window per converter type", runSteps}};

}  // namespace
