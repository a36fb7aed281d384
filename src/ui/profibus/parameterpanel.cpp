#include "ui/profibus/parameterpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "ui/profibus/slavetablewidgets.h"
#include "ui/profibus/smalldialogs.h"

ParameterPanel::ParameterPanel(const TGSD_File* const* gsd, QList<int> texts, QWidget* parent)
    : QWidget(parent), gsd_(gsd), texts_(std::move(texts))
{
    params_ = newTable({}, this);
    params_->setColumnCount(5);
    fitColumns(params_, 2);
    raw_ = newHexGrid(0, this);
    raw_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raw_->verticalHeader()->setMinimumWidth(30);
    raw_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    raw_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    raw_->setFixedWidth(30 + 16 * 30 + raw_->verticalScrollBar()->sizeHint().width() + 2 * raw_->frameWidth() + 2);
    values_ = new QListWidget(this);
    for (QLabel** l : {&minName_, &maxName_, &defName_, &minValue_, &maxValue_, &defValue_, &newName_,
                       &valuesName_, &rawName_})
        *l = new QLabel(this);
    newValue_ = new QLineEdit(this);
    apply_ = new QPushButton(this);
    default_ = new QPushButton(this);
    params_->setObjectName(QStringLiteral("prmTable"));
    values_->setObjectName(QStringLiteral("allowedValues"));
    newValue_->setObjectName(QStringLiteral("newValue"));
    apply_->setObjectName(QStringLiteral("applyValue"));

    auto* detail = new QGridLayout;
    detail->addWidget(minName_, 0, 0);
    detail->addWidget(minValue_, 0, 1);
    detail->addWidget(maxName_, 1, 0);
    detail->addWidget(maxValue_, 1, 1);
    detail->addWidget(defName_, 2, 0);
    detail->addWidget(defValue_, 2, 1);
    detail->addWidget(newName_, 3, 0);
    detail->addWidget(newValue_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(default_);
    detail->addLayout(buttons, 4, 0, 1, 2);
    detail->setRowStretch(5, 1);

    // The allowed values beside the value fields, the raw bytes below them
    // at their own fixed width: each keeps a readable size.
    auto* lower = new QHBoxLayout;
    auto* valuesCol = new QVBoxLayout;
    valuesCol->addWidget(valuesName_);
    valuesCol->addWidget(values_, 1);
    lower->addLayout(valuesCol, 1);
    lower->addLayout(detail);
    raw_->setFixedHeight(raw_->horizontalHeader()->sizeHint().height() +
                         4 * raw_->verticalHeader()->defaultSectionSize() + 2 * raw_->frameWidth());
    auto* rawRow = new QHBoxLayout;
    auto* rawCol = new QVBoxLayout;
    rawCol->addWidget(rawName_);
    rawCol->addWidget(raw_);
    rawRow->addLayout(rawCol);
    rawRow->addStretch(1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(params_, 3);
    top->addLayout(lower, 2);
    top->addLayout(rawRow);
    // Tab goes top to bottom: parameters, allowed values, the value fields, the bytes.
    setTabOrder(params_, values_);
    setTabOrder(values_, newValue_);
    setTabOrder(newValue_, apply_);
    setTabOrder(apply_, default_);
    setTabOrder(default_, raw_);

    connect(params_, &QTableWidget::currentCellChanged, this, [this] { refreshDetail(); });
    connect(values_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < shownValues_.size())
            newValue_->setText(QString::number(shownValues_[row]));
    });
    // A double click on an allowed value applies it at once.
    connect(values_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = values_->row(item);
        if (row < 0 || row >= shownValues_.size())
            return;
        newValue_->setText(QString::number(shownValues_[row]));
        applyNewValue();
    });
    connect(apply_, &QPushButton::clicked, this, [this] { applyNewValue(); });
    // Enter in "New Value" applies it (and never reaches the dialog's buttons).
    newValue_->installEventFilter(this);
    connect(default_, &QPushButton::clicked, this, [this] {
        const int r = params_->currentRow();
        if (r >= 0 && source_.deflt && source_.deflt(r))
            refresh();
    });
}

void ParameterPanel::setSource(Source s)
{
    source_ = std::move(s);
    refresh();
}

void ParameterPanel::setLang()
{
    params_->setHorizontalHeaderLabels({LT(texts_[0]), LT(texts_[1]), LT(texts_[2]), LT(texts_[3]), LT(texts_[4])});
    minName_->setText(LT(texts_[5]));
    maxName_->setText(LT(texts_[6]));
    defName_->setText(LT(texts_[7]));
    newName_->setText(LT(texts_[8]));
    apply_->setText(LT(texts_[9]));
    default_->setText(LT(texts_[10]));
    valuesName_->setText(LT(texts_[11]));
    rawName_->setText(LT(texts_[12]));
    values_->setToolTip(LT(319));
    newValue_->setToolTip(LT(326));
    apply_->setToolTip(LT(312));
    default_->setToolTip(LT(313));
}

void ParameterPanel::refresh()
{
    const int keep = params_->currentRow();
    const QList<TExt_User_Prm_Data_Ref> refs = source_.refs ? source_.refs() : QList<TExt_User_Prm_Data_Ref>{};
    params_->blockSignals(true);
    params_->setRowCount(int(refs.size()));
    for (int i = 0; i < refs.size(); ++i) {
        const TExtUserPrmData* def = *gsd_ ? (*gsd_)->Get_ExtUserPrmData(refs[i].Ref_Prm_Data) : nullptr;
        if (!def) {
            setRow(params_, i, {QString::number(refs[i].Byte_Start), {}, {}, {}, {}});
            continue;
        }
        const qint64 v = source_.value(i);
        setRow(params_, i,
               {QString::number(refs[i].Byte_Start), prmTypeText(*def), def->Ext_User_Prm_Data_Name,
                QString::number(v), def->Prm_Text_Ref ? (*gsd_)->Get_PrmText(def->Prm_Text_Ref, int32_t(v)) : QString()});
    }
    if (!refs.isEmpty())
        params_->setCurrentCell(qBound(0, keep, int(refs.size()) - 1), 0);
    params_->blockSignals(false);

    const QByteArray bytes = source_.bytes ? source_.bytes() : QByteArray();
    const auto rows = hexRows(reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()));
    raw_->clearContents();
    raw_->setRowCount(int(rows.size()));
    QStringList labels;
    for (int r = 0; r < rows.size(); ++r) {
        labels << rows[r].first;
        for (int c = 0; c < 16; ++c) {
            auto* item = new QTableWidgetItem(c < rows[r].second.size() ? rows[r].second[c] : QString());
            item->setTextAlignment(Qt::AlignCenter);
            raw_->setItem(r, c, item);
        }
    }
    raw_->setVerticalHeaderLabels(labels);
    refreshDetail();
}

void ParameterPanel::applyNewValue()
{
    const int r = params_->currentRow();
    if (r < 0 || !source_.apply)
        return;
    const QString text = newValue_->text();
    if (source_.apply(r, text)) {
        refresh();
        return;
    }
    const QString why = source_.refusal ? source_.refusal(r, text) : QString();
    if (!why.isEmpty() && showError)
        showError(why);
}

bool ParameterPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == newValue_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyNewValue();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ParameterPanel::refreshDetail()
{
    for (int r = 0; r < raw_->rowCount(); ++r)
        for (int c = 0; c < 16; ++c)
            if (raw_->item(r, c))
                raw_->item(r, c)->setBackground(QBrush());
    values_->clear();
    shownValues_.clear();
    minValue_->clear();
    maxValue_->clear();
    defValue_->clear();
    newValue_->clear();
    const int row = params_->currentRow();
    const QList<TExt_User_Prm_Data_Ref> refs = source_.refs ? source_.refs() : QList<TExt_User_Prm_Data_Ref>{};
    if (row < 0 || row >= refs.size())
        return;
    const int start = refs[row].Byte_Start;
    if (start >= 0 && start / 16 < raw_->rowCount() && raw_->item(start / 16, start % 16)) {
        raw_->item(start / 16, start % 16)->setBackground(palette().highlight());
        raw_->scrollToItem(raw_->item(start / 16, start % 16));
    }
    const TExtUserPrmData* def = *gsd_ ? (*gsd_)->Get_ExtUserPrmData(refs[row].Ref_Prm_Data) : nullptr;
    if (!def)
        return;
    minValue_->setText(QString::number(def->Min_Value));
    maxValue_->setText(QString::number(def->Max_Value));
    defValue_->setText(QString::number(def->Default_Value));
    newValue_->setText(QString::number(source_.value(row)));
    for (const ValueText& vt : prmValueList(**gsd_, *def)) {
        shownValues_ << vt.first;
        values_->addItem(vt.second.isEmpty() ? QString::number(vt.first)
                                             : QStringLiteral("%1 = %2").arg(vt.first).arg(vt.second));
    }
}
