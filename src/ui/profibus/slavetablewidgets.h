#pragma once
// The read-only tables of the slave editor's pages (modules, parameters).
#include <QList>
#include <QStringList>

class QTableWidget;
class QWidget;

// A table of whole rows, single selection, no editing, no row header.
QTableWidget* newTable(const QList<int>& headerTexts, QWidget* parent);

// Every column as wide as its header and its cells; the name column takes the
// rest of the width (a long name is cut with "…" and shown whole as a hint),
// so no header is ever clipped. Columns follow their contents by themselves.
void fitColumns(QTableWidget* t, int nameColumn);

// Fills one row; numbers are aligned right, every cell shows itself as a hint.
void setRow(QTableWidget* t, int row, const QStringList& cells);
