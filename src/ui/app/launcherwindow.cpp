#include "ui/app/launcherwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/launcher.h"

LauncherWindow::LauncherWindow(QString choiceFile, Starter start, QWidget* parent)
    : DialogBase(parent), choiceFile_(std::move(choiceFile)), starter_(std::move(start))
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
    // Start and Close in the places of OK and Cancel.
    const OkCancelRow buttons = makeOkCancelRow(true, 0);
    start_ = buttons.ok;
    close_ = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(list_);
    layout->addLayout(buttons.layout);

    connect(start_, &QPushButton::clicked, this, [this] { startSelected(); });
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
    // Remembered even when the start fails: the next launch offers the same
    // converter. A choice that cannot be remembered costs only that, so it
    // is not reported.
    launcher::rememberType(choiceFile_, type);
    const QString failure = starter_(type);
    if (!failure.isEmpty()) {
        prompter().error(failure);
        return false;
    }
    accept();
    return true;
}
