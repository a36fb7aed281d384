#include "ui/app/messageboxprompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString boxTitle()
{
    return QApplication::applicationDisplayName();
}

}  // namespace

void MessageBoxPrompter::error(const QString& text)
{
    QMessageBox::critical(parent_, boxTitle(), text);
}

void MessageBoxPrompter::warning(const QString& text)
{
    QMessageBox::warning(parent_, boxTitle(), text);
}

void MessageBoxPrompter::information(const QString& text)
{
    QMessageBox::information(parent_, boxTitle(), text);
}

void MessageBoxPrompter::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle(), text, QMessageBox::Ok, parent_);
    box.exec();
}

bool MessageBoxPrompter::yesNo(const QString& text)
{
    return QMessageBox::question(parent_, boxTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

Answer MessageBoxPrompter::yesNoCancel(const QString& text)
{
    const auto r = QMessageBox::question(parent_, boxTitle(), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}
