/*
 * Builds the find dialog and keeps its text and options in step with its controls. Edits flow from
 * the controls into m_findText and m_options through signals; SetFindText and SetOptions push
 * values the other way. Find Next only calls OnFind, so the search itself is the owner's work,
 * using FindText() and Options(). The dialog is hidden rather than destroyed on Cancel, which
 * keeps text and options for the next Execute().
 */
#include "platform/FindDialog.h"

#include "platform/Application.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgFind"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    edtFindText = new QLineEdit(this);
    edtFindText->setObjectName(QStringLiteral("edtFindText"));
    // The same limit as in SetFindText, so the stored text and the field agree.
    edtFindText->setMaxLength(255);
    label->setBuddy(edtFindText);
    cbxWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbxWholeWord->setObjectName(QStringLiteral("cbxWholeWord"));
    cbxMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbxMatchCase->setObjectName(QStringLiteral("cbxMatchCase"));
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    rbUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    auto *dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(rbUp);
    dirLayout->addWidget(rbDown);
    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFindText, 0, 1, 1, 2);
    grid->addWidget(btnFindNext, 0, 3);
    grid->addWidget(cbxWholeWord, 1, 0, 1, 2);
    grid->addWidget(btnCancel, 1, 3);
    grid->addWidget(cbxMatchCase, 2, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);

    // Runs for typed text and for SetFindText alike, so Find Next is enabled only while there is
    // something to find.
    connect(edtFindText, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_findText = t;
        btnFindNext->setEnabled(!t.isEmpty());
    });
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(cbxWholeWord), static_cast<QAbstractButton *>(cbxMatchCase),
                               static_cast<QAbstractButton *>(rbUp), static_cast<QAbstractButton *>(rbDown)})
        connect(b, &QAbstractButton::toggled, this, [this] { takeOptions(); });
    // OnFind is looked up at the click, so it may be set or changed after construction.
    connect(btnFindNext, &QPushButton::clicked, this, Handler([this] {
                if (OnFind)
                    OnFind(this);
            }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::hide);
    showOptions();
    // The field starts empty and has sent no textChanged yet, so the button's first state is set
    // by hand.
    btnFindNext->setEnabled(false);
}

void TFindDialog::SetFindText(const QString &text)
{
    m_findText = text.left(255);
    edtFindText->setText(m_findText);
}

void TFindDialog::SetOptions(TFindOptions options)
{
    m_options = options;
    showOptions();
}

void TFindDialog::showOptions()
{
    // Each setChecked() that changes a control runs takeOptions(), which rewrites m_options from
    // controls that are only partly set. With match case and whole word both wanted, ticking whole
    // word first would drop frMatchCase, as its box is still clear. The copy supplies the right
    // values and is put back at the end.
    const TFindOptions keep = m_options;
    cbxWholeWord->setChecked(keep & frWholeWord);
    cbxMatchCase->setChecked(keep & frMatchCase);
    (keep & frDown ? rbDown : rbUp)->setChecked(true);
    m_options = keep;
}

void TFindDialog::takeOptions()
{
    // Clears just the three flags that have controls here; others, such as frHideUpDown, pass
    // through unchanged.
    TFindOptions o = m_options & ~TFindOptions(frDown | frMatchCase | frWholeWord);
    if (rbDown->isChecked())
        o |= frDown;
    if (cbxMatchCase->isChecked())
        o |= frMatchCase;
    if (cbxWholeWord->isChecked())
        o |= frWholeWord;
    m_options = o;
}

bool TFindDialog::Execute()
{
    show();
    // show() does nothing for a dialog already open, so raising and activating bring it forward.
    raise();
    activateWindow();
    edtFindText->setFocus();
    // With the old text selected, typing replaces it.
    edtFindText->selectAll();
    return true;
}

void TFindDialog::setVisible(bool visible)
{
    // Must be read before hiding, since a hidden window is no longer active. An inactive dialog
    // leaves the activation where it is.
    const bool wasActive = !visible && isActiveWindow();
    QDialog::setVisible(visible);
    if (wasActive && parentWidget())
        parentWidget()->window()->activateWindow();
}

void TFindDialog::CloseDialog()
{
    if (isVisible())
        hide();
}
