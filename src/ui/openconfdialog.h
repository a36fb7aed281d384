#pragma once
// Open Configuration: lists the configuration folders and opens the chosen one.

#include <QDialog>

#include "app/appstate.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(AppState& state, QWidget* parent = nullptr);

    void Set_Lang();
    // Reads the PROJECTS folder again and preselects the open configuration.
    void reload();

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    AppState& state_;
    QLabel* subtitle_;
    QLabel* listLabel_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
