#pragma once
// The device library window: the GSD files of the library folders, grouped by
// vendor and searched as the user types (vendor, model, ident number,
// revision, file name); the selected file's reader warnings below; a file
// from elsewhere ("From File…"); import of files, zip archives and folders.
// The index and the import live in GsdLibrary (profibus/gsdlibrary).
#include <functional>
#include <optional>

#include "profibus/gsdlibrary.h"
#include "ui/app/dialogbase.h"

class AppState;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class GsdLibraryDialog : public DialogBase {
    Q_OBJECT
public:
    GsdLibraryDialog(AppState& app, QWidget* parent = nullptr);

    // Brings the index up to date (the cache makes an unchanged library quick)
    // and shows it; devices with `preferIdent` come first. Clears the choice.
    void load(std::optional<quint16> preferIdent = std::nullopt);
    // The chosen GSD file after OK (a library entry or a file from elsewhere).
    const QString& chosenPath() const { return chosen_; }

    void Set_Lang();

    // The folder "From File…" opens in (the home folder when empty).
    QString fileFolder;
    // Seams for tests: the file choosers.
    std::function<QString()> chooseFile;
    std::function<QStringList()> chooseImportFiles;
    std::function<QString()> chooseImportFolder;

    QLineEdit* searchField() const { return search_; }
    QTreeWidget* tree() const { return tree_; }
    QPlainTextEdit* warningsView() const { return warnings_; }
    const GsdLibrary& library() const { return library_; }
    // Selects the device of the library entry with this path; false if not shown.
    bool selectPath(const QString& path);

public slots:
    void fromFile();
    void importFiles();
    void importFolder();
    void confirm();

private:
    void fill();
    void showWarnings();
    void runImport(const QStringList& sources);

    AppState& app_;
    GsdLibrary library_;
    std::optional<quint16> preferIdent_;
    QString chosen_;

    QLabel* searchLabel_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* warningsLabel_ = nullptr;
    QPlainTextEdit* warnings_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* fromFile_ = nullptr;
    QPushButton* importFiles_ = nullptr;
    QPushButton* importFolder_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
