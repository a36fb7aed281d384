#pragma once
// Widgets of the communication editors bound to the fields of a
// pargen::Values: loading without raising change signals, storing back, one
// `edited` signal for every user edit, the octet-entry chains and the
// lower-case entries.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "params/pargen.h"
#include "params/pargenlayout.h"

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(QObject* parent = nullptr) : QObject(parent) {}

    void bind(const QString& field, QLineEdit* w);
    void bind(const QString& field, QComboBox* w);
    void bind(const QString& field, QCheckBox* w);
    void bind(const QString& field, QPlainTextEdit* w);

    // Fills every bound widget from `values` (signals blocked).
    void load(const pargen::Values& values);
    // Writes every bound widget's value into `values`; other fields stay.
    void store(pargen::Values& values) const;

    QWidget* widget(const QString& field) const { return widgets_.value(field); }

signals:
    // A user edit: text typed, list entry chosen, check box clicked.
    void edited();

private:
    QHash<QString, QWidget*> widgets_;
};

// Octet entries where a typed full stop moves the focus to the next entry of
// the chain; the full stop itself is never inserted (in the last entry it is
// simply swallowed). Every other key passes unchanged.
class OctetChain : public QObject {
public:
    explicit OctetChain(QObject* parent = nullptr) : QObject(parent) {}
    // Links the entries in order, each one leading to the next.
    void link(const QList<QLineEdit*>& chain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QLineEdit*> next_;
};

// The mouse wheel changes `w` (a list) only while it has the focus; otherwise
// the wheel scrolls what lies around it.
void wheelOnlyWithFocus(QWidget* w);

// Letters typed into `w` are turned into lower case.
void makeLowerCaseEntry(QLineEdit* w);

// A row of four narrow octet entries; the entries are appended to `out`.
QWidget* makeOctetRow(QWidget* parent, QList<QLineEdit*>& out);

// Captions re-read from LangText by Set_Lang.
class CaptionList {
public:
    void add(std::function<void()> apply) { apply(); list_.append(std::move(apply)); }
    void applyAll() const
    {
        for (const auto& f : list_)
            f();
    }

private:
    QList<std::function<void()>> list_;
};

// How an editor sizes the rows it builds from the layout table.
struct RowStyle {
    int entryMaxWidth = 0;  // 0: entries take the whole field column
    int multiLineHeight = 72;
};

// Adds one row of the layout table to `form`: the caption (re-read by
// `captions`), the widgets bound to the row's fields, the hints. Octet
// entries are appended to `chain`. Returns the row's field widget (the check
// box of a check-box row), the one QFormLayout::setRowVisible takes.
QWidget* addLayoutRow(QWidget* parent, QFormLayout* form, const pargen::LayoutRow& row, FieldBinder& binder,
                      CaptionList& captions, QList<QLineEdit*>& chain, const RowStyle& style);
