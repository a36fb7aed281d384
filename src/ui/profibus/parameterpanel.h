#pragma once
// One parameter page of the slave editor: the references of a byte block with
// their values, the raw bytes, the allowed values and Apply / Default.
#include <QWidget>

#include <functional>

#include "profibus/slaveeditor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class ParameterPanel : public QWidget {
public:
    struct Source {
        std::function<QList<TExt_User_Prm_Data_Ref>()> refs;
        std::function<QByteArray()> bytes;
        std::function<qint64(int)> value;
        std::function<bool(int, const QString&)> apply;
        std::function<bool(int)> deflt;
        std::function<QString(int, const QString&)> refusal;  // why apply refused a text
    };
    // Shows why a value was refused (the editor's prompter).
    std::function<void(const QString&)> showError;
    // Texts: Byte, Type, Name, Value, Module Prm, Min, Max, Default, New, Apply,
    // Default button, Allowed Values, Parameter Bytes.
    ParameterPanel(const TGSD_File* const* gsd, QList<int> texts, QWidget* parent);

    void setSource(Source s);
    void setLang();
    // Rebuilds every view, keeping the chosen reference.
    void refresh();

    QTableWidget* params() const { return params_; }
    QLineEdit* newValue() const { return newValue_; }
    QPushButton* applyButton() const { return apply_; }
    QListWidget* valuesList() const { return values_; }

    // Apply: writes "New Value" into the chosen parameter, or says why not.
    void applyNewValue();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refreshDetail();

    const TGSD_File* const* gsd_;
    QList<int> texts_;
    Source source_;
    QTableWidget* params_ = nullptr;
    QTableWidget* raw_ = nullptr;
    QListWidget* values_ = nullptr;
    QList<qint64> shownValues_;
    QLabel *minName_ = nullptr, *maxName_ = nullptr, *defName_ = nullptr, *newName_ = nullptr;
    QLabel *minValue_ = nullptr, *maxValue_ = nullptr, *defValue_ = nullptr;
    QLabel *valuesName_ = nullptr, *rawName_ = nullptr;
    QLineEdit* newValue_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* default_ = nullptr;
};
