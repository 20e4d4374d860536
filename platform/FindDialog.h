#pragma once
// The class library's modeless find dialog: a text, whole word, match case and the
// direction; its Find Next button raises OnFind. The options are a 16-bit set.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum TFindOption : quint16 {
    frDown = 0x0001,
    frFindNext = 0x0002,
    frHideMatchCase = 0x0004,
    frHideWholeWord = 0x0008,
    frHideUpDown = 0x0010,
    frMatchCase = 0x0020,
    frDisableMatchCase = 0x0040,
    frDisableUpDown = 0x0080,
    frDisableWholeWord = 0x0100,
    frReplace = 0x0200,
    frReplaceAll = 0x0400,
    frWholeWord = 0x0800,
    frShowHelp = 0x1000,
};
using TFindOptions = quint16;

class TFindDialog : public QDialog {
public:
    explicit TFindDialog(QWidget *owner);

    QString FindText() const { return m_findText; }
    void SetFindText(const QString &text);
    TFindOptions Options() const { return m_options; }
    void SetOptions(TFindOptions options);

    // Opens the dialog without a modal loop, or brings it to the front; returns at once.
    bool Execute();
    // Closes the dialog if it is open.
    void CloseDialog();

    std::function<void(QObject *sender)> OnFind;

    // Hiding the active dialog gives its owner back the keyboard, as an owned window does.
    void setVisible(bool visible) override;

    QLineEdit *edtFindText = nullptr;
    QCheckBox *cbxWholeWord = nullptr, *cbxMatchCase = nullptr;
    QRadioButton *rbUp = nullptr, *rbDown = nullptr;
    QPushButton *btnFindNext = nullptr, *btnCancel = nullptr;

private:
    void showOptions();
    void takeOptions();

    QString m_findText;
    TFindOptions m_options = frDown;
};
