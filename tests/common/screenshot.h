#pragma once
// Pictures of windows for a look by eye. A test takes one only when the
// variable PRAGMOR_SCREENSHOT_DIR names a folder (created when missing), and
// writes it there; otherwise nothing is written anywhere. A test never
// depends on a picture: what the picture shows is asserted by the test
// (shownwindow.h), the picture is for a person.
//
//   PRAGMOR_SCREENSHOT_DIR=/tmp/shots ctest -R ui.

#include <QString>

class QPixmap;
class QWidget;

namespace screenshot {

// The folder, created; empty when PRAGMOR_SCREENSHOT_DIR is not set.
QString folder();
bool wanted();
// Saves `widget` (as it looks now) or `picture` as folder()/fileName; does
// nothing when no folder is set. A picture that cannot be written fails
// the running test.
void save(QWidget& widget, const QString& fileName);
void save(const QPixmap& picture, const QString& fileName);
// A window with a message box over its middle, or the box below the window.
enum class Place { Over, Below };
void saveWithMessage(QWidget& window, QWidget& message, const QString& fileName, Place place = Place::Over);

}  // namespace screenshot
