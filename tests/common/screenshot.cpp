#include "screenshot.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

namespace screenshot {

QString folder()
{
    const QString dir = qEnvironmentVariable("PRAGMOR_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

bool wanted() { return !qEnvironmentVariable("PRAGMOR_SCREENSHOT_DIR").isEmpty(); }

void save(const QPixmap& picture, const QString& fileName)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    const QString path = QDir(dir).filePath(fileName);
    QVERIFY2(picture.save(path), qPrintable(QStringLiteral("cannot write ") + path));
}

void save(QWidget& widget, const QString& fileName)
{
    if (wanted())
        save(widget.grab(), fileName);
}

void saveWithMessage(QWidget& window, QWidget& message, const QString& fileName, Place place)
{
    if (!wanted())
        return;
    const QPixmap picture = window.grab();
    const QPixmap box = message.grab();
    QPixmap both(qMax(picture.width(), box.width()),
                 place == Place::Below ? picture.height() + box.height() : picture.height());
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawPixmap(0, 0, picture);
    if (place == Place::Below)
        p.drawPixmap(0, picture.height(), box);
    else
        p.drawPixmap((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2, box);
    p.end();
    save(both, fileName);
}

}  // namespace screenshot
