#include "ui/app/reopen.h"

#include <QDialog>
#include <QScreen>

void prepareReopen(QDialog& d)
{
    d.setWindowState(d.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    QWidget* parent = d.parentWidget() ? d.parentWidget()->window() : nullptr;
    if (!parent || !parent->isVisible()) {
        d.setAttribute(Qt::WA_Moved, false);  // Qt centres it on the screen
        return;
    }
    // A dialog never resized by its code takes its size hint when shown.
    const QSize size = (d.testAttribute(Qt::WA_Resized) ? d.size() : d.sizeHint()).expandedTo(d.minimumSizeHint());
    QPoint topLeft = parent->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* screen = parent->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - size.width())));
        topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - size.height())));
    }
    d.move(topLeft);
}

int execReopened(QDialog& d)
{
    prepareReopen(d);
    return d.exec();
}
