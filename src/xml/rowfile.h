#pragma once
// Writer for the table files whose `row` elements carry their values as
// attributes in a fixed order. The DOM does not keep attribute order, so these
// files are written through a stream writer: root first, nested groups, rows
// with attributes in the order given, then the "SW_VERSION = …" comment as the
// document's last child. Layout matches xmlio::toBytes (two-space indent).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace xmlio {

using Attributes = QList<QPair<QString, QString>>;

struct RowElement {
    QString name;             // element name ("row" for table rows)
    Attributes attributes;    // written in this order
    QList<RowElement> children;
};

// Serialises `root` (and its children) followed by the version comment when
// `version` is not empty.
QByteArray writeRowDocument(const RowElement& root, const QString& version);

}  // namespace xmlio
