#include "ui/update/updatecommon.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "ui/app/codeheader.h"
#include "update/toolresult.h"

namespace {

QString elapsedText(qint64 ms, int timeoutMs)
{
    auto mmss = [](qint64 v) {
        const qint64 s = v / 1000;
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    return mmss(ms) + QStringLiteral(" / ") + mmss(timeoutMs);
}

}  // namespace

ProgramRun runToolWithBusyIndicator(QWidget* parent, const ToolLaunch& launch, Prompter& prompter, int timeoutMs)
{
    if (!launch.error.isEmpty()) {
        prompter.error(launch.error);
        return {};
    }
    const QString name = QFileInfo(launch.program).fileName();
    QProgressDialog busy(parent);
    busy.setObjectName(QStringLiteral("ToolBusyIndicator"));
    busy.setWindowTitle(name);
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setRange(0, 0);  // busy, no percentage
    busy.setMinimumDuration(0);
    busy.setMinimumWidth(360);
    busy.setLabelText(name + QStringLiteral("\n") + elapsedText(0, timeoutMs));
    // A close request would only hide the indicator while the tool still runs.
    busy.setWindowFlag(Qt::WindowCloseButtonHint, false);
    busy.show();
    const ProgramRun run = startTool(launch, timeoutMs, [&](qint64 ms) {
        busy.setLabelText(name + QStringLiteral("\n") + elapsedText(ms, timeoutMs));
    });
    busy.hide();
    if (!run.started()) {
        prompter.error(startFailureMessage(run));
        return run;
    }
    const ToolRunReport report = toolRunReport(run);
    switch (report.kind) {
    case ToolRunReport::Kind::Success: prompter.information(report.text); break;
    case ToolRunReport::Kind::Failure: prompter.error(report.text); break;
    case ToolRunReport::Kind::StillRunning: prompter.warning(report.text); break;
    case ToolRunReport::Kind::NotStarted: break;
    }
    return run;
}

bool checkUpdateFiles(const AppState& state, bool firmwareNeeded, Prompter& prompter, bool atOpening)
{
    const QString missing = missingUpdateFilesMessage(state.type(), state.appDir(), firmwareNeeded);
    if (missing.isEmpty())
        return true;
    if (atOpening)
        prompter.warning(missing);
    else
        prompter.error(missing);
    return false;
}

UpdateOptionsPage makeUpdateOptionsPage(QWidget* parent)
{
    UpdateOptionsPage o;
    o.page = new QWidget(parent);
    o.caption = makeBoldLabel(o.page);
    auto box = [&](const char* name) {
        auto* cb = new QCheckBox(o.page);
        cb->setObjectName(QLatin1String(name));
        cb->setChecked(true);
        return cb;
    };
    o.firmware = box("CB_Firmware");
    o.readFirmware = box("CB_Read_Firm");
    o.configuration = box("CB_Conf");
    o.readConfiguration = box("CB_Read_Conf");
    o.update = new QPushButton(o.page);
    o.update->setObjectName(QStringLiteral("Btn_Update"));
    o.cancel = new QPushButton(o.page);
    o.cancel->setObjectName(QStringLiteral("Btn_Cancel_Options"));
    auto* grid = new QGridLayout;
    grid->addWidget(o.firmware, 0, 0);
    grid->addWidget(o.readFirmware, 0, 1);
    grid->addWidget(o.configuration, 1, 0);
    grid->addWidget(o.readConfiguration, 1, 1);
    grid->setHorizontalSpacing(24);
    grid->setColumnStretch(2, 1);
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch(1);
    updateRow->addWidget(o.cancel);
    updateRow->addWidget(o.update);
    auto* layout = new QVBoxLayout(o.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(o.caption);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(updateRow);
    return o;
}

void UpdateOptionsPage::bind(QObject* context, UpdateFlags& flags) const
{
    QObject::connect(firmware, &QCheckBox::toggled, context, [&flags](bool b) { flags.firmware = b; });
    QObject::connect(readFirmware, &QCheckBox::toggled, context, [&flags](bool b) { flags.readFirmware = b; });
    QObject::connect(configuration, &QCheckBox::toggled, context, [&flags](bool b) { flags.configuration = b; });
    QObject::connect(readConfiguration, &QCheckBox::toggled, context,
                     [&flags](bool b) { flags.readConfiguration = b; });
}

void UpdateOptionsPage::setTexts(int captionText, int updateText, int cancelText) const
{
    caption->setText(LT(captionText));
    firmware->setText(LT(captionText + 1));
    readFirmware->setText(LT(captionText + 2));
    configuration->setText(LT(captionText + 3));
    readConfiguration->setText(LT(captionText + 4));
    update->setText(LT(updateText));
    cancel->setText(LT(cancelText));
}
