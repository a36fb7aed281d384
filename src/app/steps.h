#pragma once
// The steps of the main window: the rows each converter type offers (its
// profile's `steps`, below New / Open Configuration) and the captions the
// buttons carry. The window only lays out what these say.

#include <QList>
#include <QString>

#include "app/catalogue.h"


struct StepRow {
    int number = 1;       // 1 … 7 ("Step n")
    QList<Step> buttons;  // one or two buttons, left to right
};

// The visible step rows of `type`, from "Step 1" down to the row of
// "Update Device". "Ping Device" is absent where the type has none.
QList<StepRow> stepLayout(ConverterType type);

// Caption of a button in the current language (a few are fixed texts).
QString stepCaption(Step step);
// LangText index of the caption, or -1 for the fixed captions.
int stepCaptionIndex(Step step);
// Text of the label in front of step row `number` (1 … 7); 0 is "Begin".
QString stepLabelText(int number);

// True for every button that works inside an open configuration, i.e. all
// but New and Open Configuration.
bool stepNeedsConfiguration(Step step);

