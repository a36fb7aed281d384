#pragma once
// The configuration report of the open configuration, shown as it will print:
// printable through the system's print dialog and savable as a PDF or as the
// HTML document itself.

#include "app/appstate.h"
#include "ui/app/dialogbase.h"

class QPushButton;
class QTextBrowser;

// A file that cannot be written is reported through the prompter.
class ReportDialog : public DialogBase {
    Q_OBJECT
public:
    ReportDialog(AppState& state, QWidget* parent = nullptr);

    void Set_Lang();
    // Builds the report of the open configuration and shows it.
    void refresh();
    // refresh(), then the modal run.
    int run();

    // The document as shown (A4 pages). False with `error` set when the file
    // cannot be written.
    bool savePdf(const QString& path, QString* error = nullptr) const;
    bool saveHtml(const QString& path, QString* error = nullptr) const;

    QTextBrowser* browser() const { return browser_; }
    QString html() const { return QString::fromUtf8(html_); }
    QPushButton* printButton() const { return print_; }
    QPushButton* pdfButton() const { return pdf_; }
    QPushButton* htmlButton() const { return htmlSave_; }
    QPushButton* closeButton() const { return close_; }

private:
    void printReport();
    void askSave(bool pdf);
    QString suggestedName(bool pdf) const;

    AppState& state_;
    QByteArray html_;  // the document as it is saved
    QTextBrowser* browser_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* htmlSave_ = nullptr;
    QPushButton* close_ = nullptr;
};
