#pragma once
// The base of the program's dialogs: the prompter their messages and
// questions go through, the re-reading of their captions after a language
// change, the two title rows and the OK / Cancel row.

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <memory>

#include "app/catalogue.h"
#include "app/languagechange.h"
#include "app/prompter.h"

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Subtitle on the left, the converter's software code on the right.
struct TitleRow {
    QLabel* subtitle = nullptr;
    QLabel* softwareCode = nullptr;
    QHBoxLayout* layout = nullptr;
};

// The converter's software code above a bold heading.
struct CodeHeading {
    QLabel* softwareCode = nullptr;
    QLabel* heading = nullptr;
};

// OK and Cancel at the right end of a row.
struct OkCancelRow {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* layout = nullptr;
};

class DialogBase : public QDialog {
    Q_OBJECT
public:
    // Messages and questions go through `p` (not owned); null: the dialog's
    // own message boxes.
    virtual void setPrompter(Prompter* p) { prompter_ = p; }
    Prompter& prompter();

protected:
    explicit DialogBase(QWidget* parent = nullptr);
    ~DialogBase() override;

    // Calls `setLang` now and again after every language change, in `order`
    // (at each of `orders`).
    void followLanguage(SetLangOrder order, const std::function<void()>& setLang);
    void followLanguage(std::initializer_list<SetLangOrder> orders, const std::function<void()>& setLang);

    // The title row of the update dialogs and the ping test (subtitle 1.25
    // times the font, bold).
    TitleRow makeTitleRow(ConverterType type);
    // The software code and a bold heading below it, added to `layout`.
    CodeHeading addCodeHeading(QBoxLayout* layout, ConverterType type);
    // OK and Cancel, created in this order (so Tab reaches them in this
    // order), after a stretch of `stretch`; OK is the default button when
    // `okDefault`; Cancel rejects the dialog.
    OkCancelRow makeOkCancelRow(bool okDefault = true, int stretch = 1);

private:
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Prompter> own_;
};
