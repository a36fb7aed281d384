#include "ui/mapping/canframedialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "profibus/slavecanframes.h"

using namespace mapping;

namespace {

// Both dialogs: filled from the slave, opened modally, and on OK the edited
// frames or assignments go back into the slave.
template <class Dialog>
bool editSlave(Dialog& dialog, Device& slave, Prompter& prompter)
{
    dialog.setPrompter(&prompter);
    dialog.fill(slave);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.takeBack(slave);
    return true;
}

}  // namespace

CanFrameTableDialog::CanFrameTableDialog(bool send, QWidget* parent)
    : TableDialog(send ? canSendFramesSpec() : canReceiveFramesSpec(), SetLangOrder::Other, parent), send_(send)
{
}

void CanFrameTableDialog::fill(const Device& slave)
{
    setData(TableData{{canFrameRows(slave, send_)}});
    setWindowTitle(LT(send_ ? 1038 : 991) + QString::number(slave.ID));
}

void CanFrameTableDialog::takeBack(Device& slave) const
{
    applyCanFrameRows(slave, send_, data().groups.value(0));
}

bool CanFrameTableDialog::edit(Device& slave, Prompter& prompter)
{
    return editSlave(*this, slave, prompter);
}

CanByteAssignmentDialog::CanByteAssignmentDialog(bool send, QWidget* parent) : DialogBase(parent), send_(send)
{
    frames_ = new QTreeWidget(this);
    frames_->setColumnCount(2);
    frames_->setRootIsDecorated(false);
    frames_->setMinimumWidth(200);
    frames_->header()->setStretchLastSection(true);
    connect(frames_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showFrame(item ? frames_->indexOfTopLevelItem(item) : -1); });

    auto* grid = new QGridLayout;
    for (int b = 0; b < 8; ++b) {
        before_[b] = new QLabel(this);
        selectors_[b] = new QComboBox(this);
        selectors_[b]->setMinimumWidth(90);
        after_[b] = new QLabel(this);
        grid->addWidget(before_[b], b, 0);
        grid->addWidget(selectors_[b], b, 1);
        grid->addWidget(after_[b], b, 2);
        connect(selectors_[b], &QComboBox::activated, this, [this, b](int index) {
            // An entry past the list is a stored value beyond the slave's bytes: kept.
            if (shown_ >= 0 && b < dimensions_.value(shown_) && index < choices_.size())
                bytes_[shown_][b] = index;
        });
    }
    grid->setColumnStretch(3, 1);

    const OkCancelRow buttons = makeOkCancelRow(false);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(frames_);
    body->addLayout(grid, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons.layout);
    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
}

CanByteAssignmentDialog::~CanByteAssignmentDialog() = default;

void CanByteAssignmentDialog::reject()
{
    if (isModified() && !prompter().yesNo(LT(971)))
        return;
    QDialog::reject();
}

void CanByteAssignmentDialog::Set_Lang()
{
    setWindowTitle(LT(send_ ? 1059 : 1014));
    frames_->setHeaderLabels({LT(send_ ? 1063 : 1018), LT(send_ ? 1064 : 1019)});
    ok_->setText(LT(send_ ? 1061 : 1016));
    cancel_->setText(LT(send_ ? 1062 : 1017));
    const int before = send_ ? 1065 : 1020, after = send_ ? 1073 : 1028;
    for (int b = 0; b < 8; ++b) {
        before_[b]->setText(LT(before + b));
        after_[b]->setText(LT(after + b));
    }
    if (shown_ >= 0) {
        const int s = shown_;
        shown_ = -1;
        showFrame(s);
    }
}

void CanByteAssignmentDialog::fill(const Device& slave)
{
    slaveId_ = slave.ID;
    setWindowTitle(LT(send_ ? 1060 : 1015) + QString::number(slave.ID));
    choices_ = canByteChoices(slave, send_);
    dimensions_.clear();
    bytes_.clear();
    frames_->clear();
    shown_ = -1;
    const int n = qBound(0, send_ ? slave.Num_Send_Frames_CAN : slave.Num_Rec_Frames_CAN, kMaxCanFrames);
    for (int i = 0; i < n; ++i) {
        const QString cob = send_ ? slave.Def_Send_Frame_CAN[i].Cob_ID : slave.Def_Rec_Frame_CAN[i].Cob_ID;
        const QString dim = send_ ? slave.Def_Send_Frame_CAN[i].Dimension : slave.Def_Rec_Frame_CAN[i].Dimension;
        dimensions_.append(int(qBound(qint64(0), parseConfigInteger(dim).value_or(0), qint64(8))));
        std::array<int, 8> b{};
        for (int k = 0; k < 8; ++k) {
            const QString t = send_ ? slave.Def_Send_Frame_CAN[i].Def_Byte[k] : slave.Def_Rec_Frame_CAN[i].Def_Byte[k];
            b[k] = int(qBound(qint64(0), parseConfigInteger(t).value_or(0), qint64(0xFFFF)));
        }
        bytes_.append(b);
        frames_->addTopLevelItem(new QTreeWidgetItem(QStringList{cob, QString::number(dimensions_.last())}));
    }
    opened_ = bytes_;
    if (n > 0)
        selectFrame(0);
    else
        showFrame(-1);
}

void CanByteAssignmentDialog::selectFrame(int index)
{
    frames_->setCurrentItem(frames_->topLevelItem(index));
    showFrame(index);
}

void CanByteAssignmentDialog::showFrame(int index)
{
    if (index == shown_ && index >= 0)
        return;
    shown_ = index;
    const int before = send_ ? 1065 : 1020;
    for (int b = 0; b < 8; ++b) {
        QComboBox* box = selectors_[b];
        box->clear();
        box->addItems(choices_);
        const bool used = index >= 0 && b < dimensions_.value(index);
        box->setEnabled(used);
        before_[b]->setText(used || index < 0 ? LT(before + b) : LT(send_ ? 1081 : 1036));
        if (!used) {
            box->setCurrentIndex(0);  // "None"; the stored value stays
            continue;
        }
        const int k = bytes_[index][b];
        if (k >= box->count())
            box->addItem(QString::number(k));  // beyond the slave's bytes: shown, refused by the check
        box->setCurrentIndex(k < choices_.size() ? k : box->count() - 1);
    }
}

void CanByteAssignmentDialog::takeBack(Device& slave) const
{
    for (int i = 0; i < bytes_.size(); ++i)
        for (int k = 0; k < 8; ++k) {
            const QString v = QString::number(bytes_[i][k]);
            if (send_)
                slave.Def_Send_Frame_CAN[i].Def_Byte[k] = v;
            else
                slave.Def_Rec_Frame_CAN[i].Def_Byte[k] = v;
        }
}

bool CanByteAssignmentDialog::edit(Device& slave, Prompter& prompter)
{
    return editSlave(*this, slave, prompter);
}
