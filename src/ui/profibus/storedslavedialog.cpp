#include "ui/profibus/storedslavedialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "profibus/gsdrelink.h"
#include "profibus/networkeditor.h"

StoredSlaveDialog::StoredSlaveDialog(QWidget* parent) : DialogBase(parent)
{
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #b00000;"));
    lines_ = new QPlainTextEdit(this);
    lines_->setReadOnly(true);
    lines_->setMaximumHeight(170);
    modules_ = new QTableWidget(0, 4, this);
    modules_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modules_->setSelectionBehavior(QAbstractItemView::SelectRows);
    modules_->verticalHeader()->hide();
    modules_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    modules_->horizontalHeader()->setStretchLastSection(true);
    modules_->setWordWrap(false);
    userPrm_ = new QLabel(this);
    userPrm_->setWordWrap(true);
    userPrm_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Close takes Qt's translated text: the view has nothing to confirm.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    findGsd_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    close_ = buttons->button(QDialogButtonBox::Close);
    close_->setDefault(true);
    connect(findGsd_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(note_);
    top->addWidget(lines_);
    top->addWidget(modules_, 1);
    top->addWidget(userPrm_);
    top->addWidget(buttons);

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(720, 520);
}

void StoredSlaveDialog::Set_Lang()
{
    setWindowTitle(LT(2012));
    note_->setText(LT(2013).arg(missingName_));
    modules_->setHorizontalHeaderLabels({LT(2034), LT(2035), LT(2036), LT(2037)});
    userPrm_->setText(LT(2038) + userPrmBytes_);
    findGsd_->setText(LT(2008));
    findGsd_->setToolTip(LT(2009));
}

void StoredSlaveDialog::show(const NetworkEditor& editor, int index)
{
    const Device& d = editor.devices().at(index);
    missingName_ = d.Nome_GDS;
    QStringList text{editor.slaveText(index)};
    text << editor.slaveLines(index);
    lines_->setPlainText(text.join(QLatin1Char('\n')));
    const QList<StoredModuleRow> rows = storedModuleRows(d);
    modules_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const StoredModuleRow& m = rows[r];
        const QString name = m.configBytes.isEmpty() ? m.name : m.name + QStringLiteral(" (") + m.configBytes + QLatin1Char(')');
        const QStringList cells{QString::number(m.slot), name, m.reference, m.prmBytes};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            modules_->setItem(r, c, item);
        }
    }
    userPrmBytes_ = storedUserPrmBytes(d);
    Set_Lang();
}
