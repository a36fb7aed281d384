#pragma once
// The PROFIBUS master options: the two watchdog factors and the live result
// line. OK closes only while the result is valid.
#include "ui/app/dialogbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

class MasterOptionsDialog : public DialogBase {
    Q_OBJECT
public:
    explicit MasterOptionsDialog(QWidget* parent = nullptr);

    void setFactors(const QString& fact1, const QString& fact2);
    QString fact1() const;
    QString fact2() const;
    QString resultText() const;
    QLineEdit* fact1Edit() const { return fact1_; }
    QLineEdit* fact2Edit() const { return fact2_; }

    void Set_Lang();

public slots:
    void confirm();

private:
    void refresh();

    QLabel* heading_ = nullptr;
    QGroupBox* box_ = nullptr;
    QLabel* fact1Label_ = nullptr;
    QLabel* fact2Label_ = nullptr;
    QLabel* times_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* hint_ = nullptr;
    QLineEdit* fact1_ = nullptr;
    QLineEdit* fact2_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
