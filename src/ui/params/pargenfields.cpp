#include "ui/params/pargenfields.h"

#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "app/langtext.h"

void FieldBinder::bind(const QString& field, QLineEdit* w)
{
    widgets_.insert(field, w);
    connect(w, &QLineEdit::textEdited, this, &FieldBinder::edited);
}

namespace {

// The wheel over a list that has no focus scrolls the page around it instead
// of changing the list's value.
class WheelNeedsFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && !w->hasFocus()) {
                // The page around it scrolls instead.
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                        auto* wheel = static_cast<QWheelEvent*>(e);
                        const QPointF at = area->viewport()->mapFromGlobal(wheel->globalPosition());
                        QWheelEvent copy(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
                        QCoreApplication::sendEvent(area->viewport(), &copy);
                        return true;
                    }
                }
                e->ignore();  // passed on to the parent
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

void wheelOnlyWithFocus(QWidget* w)
{
    static WheelNeedsFocus* filter = new WheelNeedsFocus(qApp);
    w->setFocusPolicy(Qt::StrongFocus);
    w->installEventFilter(filter);
}

void FieldBinder::bind(const QString& field, QComboBox* w)
{
    wheelOnlyWithFocus(w);
    widgets_.insert(field, w);
    connect(w, &QComboBox::activated, this, &FieldBinder::edited);
}

void FieldBinder::bind(const QString& field, QCheckBox* w)
{
    widgets_.insert(field, w);
    connect(w, &QCheckBox::clicked, this, &FieldBinder::edited);
}

void FieldBinder::bind(const QString& field, QPlainTextEdit* w)
{
    widgets_.insert(field, w);
    connect(w, &QPlainTextEdit::textChanged, this, &FieldBinder::edited);
}

void FieldBinder::load(const pargen::Values& values)
{
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
        const QString text = values.value(it.key());
        QWidget* w = it.value();
        const QSignalBlocker block(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(text);
            e->setCursorPosition(0);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(qBound(-1, text.toInt(), c->count() - 1));
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(text == QLatin1String("1"));
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->setPlainText(text);
        }
    }
}

void FieldBinder::store(pargen::Values& values) const
{
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            values.set(it.key(), e->text());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            values.set(it.key(), QString::number(qMax(0, c->currentIndex())));
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            values.setFlag(it.key(), b->isChecked());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            values.set(it.key(), p->toPlainText());
    }
}

void OctetChain::link(const QList<QLineEdit*>& chain)
{
    for (int i = 0; i < chain.size(); ++i) {
        QLineEdit* e = chain.at(i);
        e->installEventFilter(this);
        next_.insert(e, i + 1 < chain.size() ? chain.at(i + 1) : nullptr);
    }
}

bool OctetChain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && next_.contains(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String(".")) {
            if (QLineEdit* n = next_.value(watched)) {
                n->setFocus(Qt::TabFocusReason);
                n->selectAll();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void makeLowerCaseEntry(QLineEdit* w)
{
    QObject::connect(w, &QLineEdit::textEdited, w, [w](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int pos = w->cursorPosition();
        w->setText(lower.left(w->maxLength()));
        w->setCursorPosition(qMin(pos, w->text().size()));
    });
}

QWidget* makeOctetRow(QWidget* parent, QList<QLineEdit*>& out)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(row);
        e->setFixedWidth(52);
        e->setAlignment(Qt::AlignCenter);
        h->addWidget(e);
        out.append(e);
    }
    h->addStretch(1);
    return row;
}

namespace {

// The caption of a row: its LangText re-read on a language change, or its fixed text.
void captionOn(CaptionList& captions, const pargen::LayoutRow& row, std::function<void(const QString&)> set)
{
    if (row.caption >= 0)
        captions.add([row, set] { set(row.captionText()); });
    else
        set(row.captionText());
}

void hintOn(CaptionList& captions, QWidget* w, int index)
{
    if (index >= 0)
        captions.add([w, index] { w->setToolTip(LT(index)); });
}

QLabel* captionLabel(QWidget* parent, CaptionList& captions, const pargen::LayoutRow& row)
{
    auto* l = new QLabel(parent);
    captionOn(captions, row, [l](const QString& t) { l->setText(t); });
    return l;
}

QCheckBox* captionCheck(QWidget* parent, CaptionList& captions, const pargen::LayoutRow& row)
{
    auto* b = new QCheckBox(parent);
    captionOn(captions, row, [b](const QString& t) { b->setText(t); });
    return b;
}

}  // namespace

QWidget* addLayoutRow(QWidget* parent, QFormLayout* form, const pargen::LayoutRow& row, FieldBinder& binder,
                      CaptionList& captions, QList<QLineEdit*>& chain, const RowStyle& style)
{
    using K = pargen::RowKind;
    const QStringList fields = row.fields();
    switch (row.kind) {
    case K::Entry:
    case K::Secret: {
        auto* e = new QLineEdit(parent);
        if (style.entryMaxWidth > 0)
            e->setMaximumWidth(style.entryMaxWidth);
        if (row.kind == K::Secret)
            e->setEchoMode(QLineEdit::Password);
        if (row.has(pargen::ReadOnlyRow)) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        if (row.has(pargen::Max15Row))
            e->setMaxLength(15);
        if (row.has(pargen::LowerCaseRow))
            makeLowerCaseEntry(e);
        hintOn(captions, e, row.hint);
        form->addRow(captionLabel(parent, captions, row), e);
        binder.bind(fields.first(), e);
        return e;
    }
    case K::MultiLine:
    case K::SecretText: {
        auto* t = new QPlainTextEdit(parent);
        t->setFixedHeight(style.multiLineHeight);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        hintOn(captions, t, row.hint);
        form->addRow(captionLabel(parent, captions, row), t);
        binder.bind(fields.first(), t);
        return t;
    }
    case K::List: {
        auto* c = new QComboBox(parent);
        c->addItems(pargen::listEntries(row.list));
        if (row.list == pargen::ListKind::ModbusParity)
            captions.add([c] {
                const QStringList entries = pargen::listEntries(pargen::ListKind::ModbusParity);
                for (int i = 0; i < entries.size() && i < c->count(); ++i)
                    c->setItemText(i, entries.at(i));
            });
        hintOn(captions, c, row.hint);
        form->addRow(captionLabel(parent, captions, row), c);
        binder.bind(fields.first(), c);
        return c;
    }
    case K::Check: {
        QCheckBox* b = captionCheck(parent, captions, row);
        hintOn(captions, b, row.hint);
        form->addRow(b);
        binder.bind(fields.first(), b);
        return b;
    }
    case K::Octets:
    case K::FlagOctets: {
        QList<QLineEdit*> entries;
        QWidget* octets = makeOctetRow(parent, entries);
        const bool flag = row.kind == K::FlagOctets;
        QWidget* label = nullptr;
        if (flag) {
            QCheckBox* b = captionCheck(parent, captions, row);
            hintOn(captions, b, row.hint);
            binder.bind(fields.first(), b);
            label = b;
        } else {
            label = captionLabel(parent, captions, row);
        }
        form->addRow(label, octets);
        for (int i = 0; i < 4; ++i) {
            binder.bind(fields.at(flag ? i + 1 : i), entries.at(i));
            if (row.hint >= 0)
                hintOn(captions, entries.at(i), row.hint + (flag ? 1 : 0) + i);
        }
        chain += entries;
        return octets;
    }
    case K::CheckEntry: {
        QCheckBox* b = captionCheck(parent, captions, row);
        binder.bind(fields.at(0), b);
        auto* e = new QLineEdit(parent);
        e->setFixedWidth(80);
        binder.bind(fields.at(1), e);
        auto* w = new QWidget(parent);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(b);
        h->addWidget(e);
        h->addStretch(1);
        form->addRow(w);
        return w;
    }
    case K::Heading: {
        QLabel* l = captionLabel(parent, captions, row);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        form->addRow(l);
        return l;
    }
    }
    return nullptr;
}
