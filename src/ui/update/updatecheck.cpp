#include "ui/update/updatecheck.h"

#include <QLabel>

#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/versioncheck.h"
#include "ui/app/mainwindow.h"
#include "ui/app/tfsetting.h"

namespace {

const char* const kSchedulerName = "updateCheckScheduler";

void useSystemBrowser(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    QObject::connect(label, &QLabel::linkActivated, label, &openExternalLink);
}

}  // namespace

void installUpdateCheck(TFPragmoreFirmWare& window)
{
    const ConverterType type = window.state().type();
    auto* scheduler = new UpdateCheckScheduler(type, &window);
    scheduler->setObjectName(QLatin1String(kSchedulerName));

    QLabel* newVersion = window.newVersionLink();
    QLabel* maker = window.makerLink();
    useSystemBrowser(newVersion);
    useSystemBrowser(maker);
    auto refreshLinks = [type, newVersion, maker] {
        newVersion->setText(linkHtml(downloadUrl(type), LT(388)));
        maker->setText(linkHtml(makerSiteUrl(type), makerSiteText()));
    };
    refreshLinks();
    // Right after the main window's own Set_Lang.
    LanguageChange::add(SetLangOrder::MainWindow, scheduler, refreshLinks);

    QObject::connect(scheduler, &UpdateCheckScheduler::checked, newVersion, &QLabel::setVisible);
    newVersion->hide();
    const Settings& s = window.state().settings;
    scheduler->setEnabled(backgroundCheckEnabled(s.internetEnabled, s.updateCheckEnabled));
}

UpdateCheckScheduler* updateCheckSchedulerOf(QWidget* window)
{
    return window ? window->findChild<UpdateCheckScheduler*>(QLatin1String(kSchedulerName)) : nullptr;
}
