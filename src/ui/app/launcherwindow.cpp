#include "ui/app/launcherwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/launcher.h"
#include "ui/app/messageboxprompter.h"

LauncherWindow::LauncherWindow(QString choiceFile, Starter start, QWidget* parent)
    : QDialog(parent), choiceFile_(std::move(choiceFile)), starter_(std::move(start))
{
    caption_ = new QLabel(this);
    list_ = new QListWidget(this);
    for (int t = 0; t < kConverterTypeCount; ++t) {
        auto* item = new QListWidgetItem(launcher::entryText(t), list_);
        item->setData(Qt::UserRole, t);
    }
    list_->setCurrentRow(launcher::lastType(choiceFile_));
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 40);
    list_->setMinimumHeight(list_->sizeHintForRow(0) * kConverterTypeCount + 8);
    start_ = new QPushButton(this);
    start_->setDefault(true);
    close_ = new QPushButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(start_, &QPushButton::clicked, this, [this] { startSelected(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Return reaches the default button (Start); a double-click starts too.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { startSelected(); });
    Set_Lang();
}

void LauncherWindow::Set_Lang()
{
    setWindowTitle(LT(1894));
    caption_->setText(LT(1895));
    start_->setText(LT(1896));
    close_->setText(LT(1897));
}

ConverterType LauncherWindow::selectedType() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool LauncherWindow::startSelected()
{
    const ConverterType type = selectedType();
    MessageBoxPrompter boxes(this);
    Prompter& p = prompter_ ? *prompter_ : static_cast<Prompter&>(boxes);
    // Remembered even when the start fails: the next launch offers the same
    // converter. A choice that cannot be remembered costs only that, so it
    // is not reported.
    launcher::rememberType(choiceFile_, type);
    const QString failure = starter_(type);
    if (!failure.isEmpty()) {
        p.error(failure);
        return false;
    }
    accept();
    return true;
}
