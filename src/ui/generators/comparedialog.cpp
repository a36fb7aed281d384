#include "ui/generators/comparedialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/langtext.h"

namespace {

constexpr int kTitle = 1986, kEqual = 1987, kHowTo = 1988, kClose = 1989;
// The index of a difference in the result, on its line.
constexpr int kIndexRole = Qt::UserRole + 1;

}  // namespace

CompareDialog::CompareDialog(QWidget* parent) : DialogBase(parent)
{
    setObjectName(QStringLiteral("compareConfigurations"));
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setAlternatingRowColors(true);
    list_->setWordWrap(true);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 380);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        bool ok = false;
        const int index = item->data(0, kIndexRole).toInt(&ok);
        if (!ok || index < 0 || index >= differences_.size())
            return;
        const Place& place = differences_[index].place;
        if (place.table.isEmpty())
            return;  // bank files have no editor
        chosen_ = place;
        accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(summary_);
    top->addWidget(list_, 1);
    top->addWidget(buttons);
    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(980, 480);
}

void CompareDialog::Set_Lang()
{
    setWindowTitle(LT(kTitle).arg(older_, newer_));
    if (auto* box = findChild<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Close)->setText(LT(kClose));
    fill();
}

void CompareDialog::setDifferences(const QList<configdiff::Difference>& differences, const QString& older,
                                   const QString& newer)
{
    differences_ = differences;
    older_ = older;
    newer_ = newer;
    chosen_.reset();
    setWindowTitle(LT(kTitle).arg(older_, newer_));
    fill();
}

void CompareDialog::fill()
{
    list_->clear();
    summary_->setText(differences_.isEmpty() ? LT(kEqual) : LT(kHowTo));
    using configdiff::Area;
    for (Area area : {Area::Settings, Area::Slaves, Area::Tables, Area::Banks}) {
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < differences_.size(); ++i) {
            const configdiff::Difference& d = differences_[i];
            if (d.area != area)
                continue;
            if (!group) {
                group = new QTreeWidgetItem(list_, {configdiff::areaTitle(area)});
                QFont bold = group->font(0);
                bold.setBold(true);
                group->setFont(0, bold);
                group->setFirstColumnSpanned(true);
            }
            auto* item = new QTreeWidgetItem(group, {d.where, d.what});
            item->setData(0, kIndexRole, i);
            item->setToolTip(0, d.where);
            item->setToolTip(1, d.what);
        }
    }
    list_->expandAll();
    // The place column as wide as its longest line, within reason.
    list_->resizeColumnToContents(0);
    list_->setColumnWidth(0, std::clamp(list_->columnWidth(0) + 12, 240, 620));
    if (list_->topLevelItemCount() > 0 && list_->topLevelItem(0)->childCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0)->child(0));
}
