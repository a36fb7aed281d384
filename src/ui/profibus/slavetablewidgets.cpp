#include "ui/profibus/slavetablewidgets.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* newTable(const QList<int>& headerTexts, QWidget* parent)
{
    auto* t = new QTableWidget(0, int(headerTexts.size()), parent);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void fitColumns(QTableWidget* t, int nameColumn)
{
    QHeaderView* h = t->horizontalHeader();
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(24);
    for (int c = 0; c < t->columnCount(); ++c)
        h->setSectionResizeMode(c, c == nameColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    t->setTextElideMode(Qt::ElideRight);
    t->setWordWrap(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void setRow(QTableWidget* t, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size() && c < t->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(cells[c]);
        bool number = false;
        cells[c].toLongLong(&number);
        item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}
