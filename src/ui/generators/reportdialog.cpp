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
#include "app/languagechange.h"
#include "generators/report.h"
#include "ui/app/codeheader.h"
#include "ui/app/messageboxprompter.h"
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
constexpr int kHtmlFilter = 1891;  // "HTML files (*.html *.htm)"
constexpr int kNotWritten = 1892;  // "The file could not be written: %1"

void pageSetup(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
}

}  // namespace

ReportDialog::ReportDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state)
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

    LanguageChange::add(SetLangOrder::Other, this, [this] {
        Set_Lang();
        if (isVisible())
            refresh();  // the captions the report quotes
    });
    Set_Lang();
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
    html_ = report::toHtml(report::build(state_));
    QApplication::restoreOverrideCursor();
    browser_->setHtml(html_);
}

int ReportDialog::run()
{
    refresh();
    return execReopened(*this);
}

bool ReportDialog::savePdf(const QString& path, QString* error) const
{
    // The printer writes the file itself; check first that it can be created.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    probe.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(windowTitle());
    pageSetup(printer);
    browser_->document()->print(&printer);
    if (QFileInfo(path).size() <= 0) {
        if (error)
            *error = QStringLiteral("nothing was written");
        return false;
    }
    return true;
}

bool ReportDialog::saveHtml(const QString& path, QString* error) const
{
    // The checked write: a full disk or a link is an error, never a short file.
    return xmlio::writeFileAtomically(path, html_.toUtf8(), error);
}

QString ReportDialog::suggestedName(const QString& suffix) const
{
    const QString name = QFileInfo(state_.configDir()).fileName();
    return QDir(state_.configDir()).filePath(name + QStringLiteral("_report.") + suffix);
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
    const QString suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("html");
    QString path = QFileDialog::getSaveFileName(this, pdf ? LT(kSavePdf) : LT(kSaveHtml), suggestedName(suffix),
                                                LT(pdf ? kPdfFilter : kHtmlFilter));
    if (path.isEmpty())
        return;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (pdf ? ext != QLatin1String("pdf") : ext != QLatin1String("html") && ext != QLatin1String("htm"))
        path += QLatin1Char('.') + suffix;
    QString error;
    if (!(pdf ? savePdf(path, &error) : saveHtml(path, &error))) {
        MessageBoxPrompter fallback(this);
        (prompter_ ? *prompter_ : static_cast<Prompter&>(fallback))
            .error(LT(kNotWritten).arg(QDir::toNativeSeparators(path)) + QStringLiteral("\n") + error);
    }
}
