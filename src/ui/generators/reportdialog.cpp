#include "ui/generators/reportdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "generators/generatedfile.h"
#include "generators/report.h"
#include "ui/app/codeheader.h"
#include "ui/app/reopen.h"
#include "xml/xmldoc.h"

namespace {

// Own texts of the dialog.
constexpr int kTitle = 1885;       // "Configuration Report"
constexpr int kPrint = 1886;       // "Print..."
constexpr int kSavePdf = 1887;     // "Save as PDF..."
constexpr int kSaveHtml = 1888;    // "Save as HTML..."
constexpr int kClose = 1889;       // "Close"
constexpr int kPdfFilter = 1890;   // "PDF files (*.pdf)"

void pageSetup(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
}

}  // namespace

ReportDialog::ReportDialog(AppState& state, QWidget* parent) : DialogBase(parent), state_(state)
{
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(makeSoftwareCodeLabel(state_.type(), this));

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    outer->addWidget(browser_, 1);

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(this);
    pdf_ = new QPushButton(this);
    htmlSave_ = new QPushButton(this);
    close_ = new QPushButton(this);
    for (QPushButton* b : {print_, pdf_, htmlSave_})
        b->setAutoDefault(false);
    close_->setDefault(true);
    buttons->addWidget(print_);
    buttons->addWidget(pdf_);
    buttons->addWidget(htmlSave_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    outer->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, &ReportDialog::printReport);
    connect(pdf_, &QPushButton::clicked, this, [this] { askSave(true); });
    connect(htmlSave_, &QPushButton::clicked, this, [this] { askSave(false); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(browser_, print_);
    setTabOrder(print_, pdf_);
    setTabOrder(pdf_, htmlSave_);
    setTabOrder(htmlSave_, close_);

    followLanguage(SetLangOrder::Other, [this] {
        Set_Lang();
        if (isVisible())
            refresh();  // the captions the report quotes
    });
    QSize size(900, 760);
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 80));
    resize(size);
}

void ReportDialog::Set_Lang()
{
    setWindowTitle(LT(kTitle));
    print_->setText(LT(kPrint));
    pdf_->setText(LT(kSavePdf));
    htmlSave_->setText(LT(kSaveHtml));
    close_->setText(LT(kClose));
}

void ReportDialog::refresh()
{
    state_.set_files();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    html_ = generated::make(report::generatedFile(), state_.configuration()).valueOr({});
    QApplication::restoreOverrideCursor();
    browser_->setHtml(html());
}

int ReportDialog::run()
{
    refresh();
    return execReopened(*this);
}

Result<void> ReportDialog::savePdf(const QString& path) const
{
    // The printer writes the file itself; check first that it can be created.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return Error::fileError(ErrorKind::Unwritable, path, probe.errorString());
    probe.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(windowTitle());
    pageSetup(printer);
    browser_->document()->print(&printer);
    if (QFileInfo(path).size() <= 0)
        return Error::fileError(ErrorKind::Unwritable, path, QStringLiteral("nothing was written"));
    return {};
}

Result<void> ReportDialog::saveHtml(const QString& path) const
{
    // The checked write: a full disk or a link is an error, never a short file.
    return xmlio::writeFileAtomically(path, html_);
}

QString ReportDialog::suggestedName(bool pdf) const
{
    QString name = report::generatedFile().fileName(state_.configuration(), {});
    if (pdf)
        name = QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
    return QDir(state_.configDir()).filePath(name);
}

void ReportDialog::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    pageSetup(printer);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(LT(kPrint).remove(QStringLiteral("...")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    browser_->document()->print(&printer);
}

void ReportDialog::askSave(bool pdf)
{
    const generated::File& file = report::generatedFile();
    QString path = QFileDialog::getSaveFileName(this, pdf ? LT(kSavePdf) : LT(kSaveHtml), suggestedName(pdf),
                                                pdf ? LT(kPdfFilter) : file.filter({}));
    if (path.isEmpty())
        return;
    if (!pdf) {
        path = generated::targetOf(file, path, true, prompter());
        if (path.isEmpty())
            return;
    } else if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf")) {
        path += QStringLiteral(".pdf");
    }
    if (const Result<void> written = pdf ? savePdf(path) : saveHtml(path); !written)
        prompter().error(file.notWrittenMessage(path, written.error().message()));
}
