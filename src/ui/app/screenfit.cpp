#include "ui/app/screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The title bar and border a window system adds, at least (before its first
// showing a window has no frame yet).
constexpr int kFrameWidth = 16, kFrameHeight = 39;

class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w))
                fitToScreen(*w);
        }
        return false;
    }
};

}  // namespace

void fitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame =
        (window.frameGeometry().size() - window.size()).expandedTo(QSize(kFrameWidth, kFrameHeight));
    const QSize room = area.size() - frame;
    const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    // Keep the top-left corner (with the title bar) on the screen.
    QRect placed(window.pos(), size + frame);
    const int x = qBound(area.left(), placed.left(), qMax(area.left(), area.right() + 1 - placed.width()));
    const int y = qBound(area.top(), placed.top(), qMax(area.top(), area.bottom() + 1 - placed.height()));
    if (QPoint(x, y) != placed.topLeft() && window.testAttribute(Qt::WA_Moved))
        window.move(x, y);
}

void installScreenFit()
{
    static ScreenFit* filter = nullptr;
    if (!filter && qApp) {
        filter = new ScreenFit(qApp);
        qApp->installEventFilter(filter);
    }
}
