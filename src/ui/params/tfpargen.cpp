#include "ui/params/tfpargen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/langtext.h"

using pargen::Group;

namespace {

constexpr int kDialogWidth = 560;

// Every group a converter type can show (both BACnet variants included).
QList<Group> groupsBuilt(ConverterType type)
{
    QList<Group> out;
    for (int bt = 0; bt < 2; ++bt)
        for (const pargen::GroupPlacement& p : pargen::groupsShown(type, bt))
            if (!out.contains(p.group))
                out.append(p.group);
    return out;
}

}  // namespace

TFpargen::TFpargen(AppState& state, QWidget* parent) : CommunicationSettingsDialog(state, parent)
{
    scroll_->setFrameShape(QFrame::NoFrame);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(8);

    for (Group g : groupsBuilt(state_.type()))
        buildGroup(g);
    columnLayout_->addStretch(1);

    captions_.add([this] {
        setWindowTitle(LT(35));
        subtitle_->setText(LT(36));
        // "OK" and "Cancel" have no text of their own: Qt's, in the chosen language.
        ok_->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
        cancel_->setText(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    });
    setFixedWidth(kDialogWidth);
    followLanguage(SetLangOrder::CommunicationSettings, [this] { Set_Lang(); });
    arrange();
}

TFpargen::~TFpargen() = default;

void TFpargen::Set_Lang()
{
    captions_.applyAll();
    if (!shown_.isEmpty())
        arrange();  // the retitled BACnet group keeps its current title
}

TFpargen::Section TFpargen::addGroup(Group g, const pargen::GroupLayout& layout)
{
    Section s;
    s.box = new QGroupBox(column_);
    if (layout.title >= 0)
        captions_.add([box = s.box, title = layout.title] { box->setTitle(LT(title)); });
    else
        s.box->setTitle(layout.titleText());
    s.form = new QFormLayout(s.box);
    s.form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    s.form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    s.form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    groups_.insert(g, s.box);
    forms_.insert(g, s.form);
    s.box->hide();
    return s;
}

void TFpargen::buildGroup(Group g)
{
    const pargen::GroupLayout layout = pargen::groupLayout(g, state_.type());
    const Section s = addGroup(g, layout);
    const RowStyle style{280, 72};
    QList<QLineEdit*> chain;
    QList<QWidget*> extra;
    for (const pargen::LayoutRow& row : layout.rows) {
        QWidget* w = addLayoutRow(this, s.form, row, binder_, captions_, chain, style);
        if (row.has(pargen::FullOnlyRow))
            extra << w;
        if (row.shownWhen)
            tlsRows_ << w;
    }
    if (!extra.isEmpty())
        extraRows_.insert(g, extra);
    if (!chain.isEmpty())
        chain_.link(chain);
    if (g == Group::BacnetType) {
        bacnetType_ = qobject_cast<QComboBox*>(binder_.widget(QString::fromLatin1(layout.rows.first().field)));
        connect(bacnetType_, &QComboBox::activated, this, [this] { arrange(); });
    } else if (g == Group::TlsServer) {
        tlsEnable_ = qobject_cast<QCheckBox*>(binder_.widget(QStringLiteral("TLS_Server_Enable")));
        connect(tlsEnable_, &QCheckBox::clicked, this, [this] { arrange(); });
    }
}

int TFpargen::bacnetTypeIndex() const
{
    return bacnetType_ ? bacnetType_->currentIndex() : 0;
}

void TFpargen::arrange()
{
    const QList<pargen::GroupPlacement> placements = pargen::groupsShown(state_.type(), bacnetTypeIndex());
    for (QGroupBox* box : std::as_const(groups_)) {
        box->hide();
        columnLayout_->removeWidget(box);
    }
    shown_.clear();
    int at = 0;
    for (const pargen::GroupPlacement& p : placements) {
        QGroupBox* box = groups_.value(p.group);
        if (!box)
            continue;
        if (extraRows_.contains(p.group)) {
            QFormLayout* form = forms_.value(p.group);
            for (QWidget* w : extraRows_.value(p.group))
                form->setRowVisible(w, !p.addressOnly);
            box->setTitle(pargen::groupLayout(p.group, state_.type()).titleText(p.addressOnly));
        }
        columnLayout_->insertWidget(at++, box);
        box->show();
        shown_.append(p.group);
    }
    if (tlsEnable_) {
        QFormLayout* form = forms_.value(Group::TlsServer);
        for (QWidget* w : std::as_const(tlsRows_))
            form->setRowVisible(w, tlsEnable_->isChecked());
    }
    fitHeight();
}

void TFpargen::fitHeight()
{
    // Only the height follows the groups: the column keeps the scroll area's
    // width (resizing the column itself would leave it at its narrowest until
    // the dialog is resized again).
    const int content = column_->sizeHint().height();
    const int chrome = code_->sizeHint().height() + subtitle_->sizeHint().height() + ok_->sizeHint().height() + 60;
    int limit = 760;
    if (const QScreen* screen = this->screen())
        limit = qMax(400, screen->availableGeometry().height() - 80);
    resize(kDialogWidth, qMin(limit, content + chrome));
}

QString TFpargen::hiddenFieldHint(const QString& field) const
{
    // The BACnet types check the fields of both variants; a failing field of
    // the variant not chosen is not on screen, so the message says where it is.
    QWidget* w = binder_.widget(field);
    if (!w || w->isVisibleTo(this) || !bacnetType_)
        return {};
    const QStringList names = pargen::bacnetTypeList();
    for (int bt = 0; bt < names.size(); ++bt) {
        if (bt == bacnetTypeIndex())
            continue;
        for (const pargen::GroupPlacement& p : pargen::groupsShown(state_.type(), bt)) {
            QGroupBox* box = groups_.value(p.group);
            if (!box || !box->isAncestorOf(w))
                continue;
            if (p.addressOnly && extraRows_.value(p.group).contains(w))
                continue;
            return QStringLiteral("\n\nThis field belongs to \"%1\": choose \"%1\" as BACnet Type to see it.")
                .arg(names[bt]);
        }
    }
    return {};
}

QList<Group> TFpargen::shownGroups() const
{
    return shown_;
}
