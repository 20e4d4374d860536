#include "app/dialogs/ItemDialog.h"

#include "app/Glyphs.h"
#include "app/Globals.h"
#include "app/ItemFiles.h"
#include "app/fmMain.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Memo.h"
#include "platform/Mhindat.h"
#include "platform/Panel.h"
#include "platform/RadioGroup.h"
#include "platform/Stamp.h"
#include "platform/SysUtils.h"
#include "platform/TabbedNotebook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFont formFont(bool bold = false)
{
    return PixelFont(QStringLiteral("Comic Sans MS"), 13, bold);
}

QLabel *boldLabel(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(formFont(true));
    l->move(at);
    l->adjustSize();
    return l;
}
} // namespace

TItemDialog::TItemDialog(QWidget *owner, const ItemDialogLayout &layout) : TForm(owner), m_layout(layout)
{
    setObjectName(QLatin1String(layout.formName));
    SetCaption(layout.formCaption);
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    SetFixedClient(371, 239);

    pnlButtons = NamedPanel(this, "pnlButtons", 0, 0, 371, 33);
    pnlButtons->SetCaption(QString());
    btnExit = SpeedButton(pnlButtons, "btnExit", 340, 4, QStringLiteral("Exit/Save To Do Items"), Glyph(GlyphKind::Save));
    btnCancel = SpeedButton(pnlButtons, "btnCancel", 310, 4, QStringLiteral("Exit/Cancel To Do Items"), Glyph(GlyphKind::Cancel));
    btnDateTime = SpeedButton(pnlButtons, "btnDateTime", 280, 4, QStringLiteral("Date && Time Stamp"), Glyph(GlyphKind::DateTime));
    btnDateTime->setEnabled(false);

    m_notebook = new TTabbedNotebook(this);
    m_notebook->setObjectName(QLatin1String(layout.notebookName));
    m_notebook->setGeometry(0, 33, 371, 239 - 33);
    m_notebook->tabBar()->setFont(formFont(true));
    QWidget *itemPage = m_notebook->AddPage(layout.firstPage);
    QWidget *notesPage = m_notebook->AddPage(QStringLiteral("Notes"));

    // Created in the tab order: title, radio group, (time), date.
    m_titleLabel = boldLabel(itemPage, layout.titleLabelName, layout.titleLabel, layout.titleLabelPos);
    m_title = new QLineEdit(itemPage);
    m_title->setObjectName(QLatin1String(layout.titleEditName));
    m_title->setMaxLength(50);
    m_title->setGeometry(148, 36, 209, m_title->sizeHint().height());
    m_title->setToolTip(QStringLiteral("Enter To Do Item"));
    m_title->setStatusTip(QStringLiteral("Enter To Do Item"));
    m_title->setText(QLatin1String(layout.titleEditName));

    m_group = new TRadioGroup(itemPage);
    m_group->setObjectName(QLatin1String(layout.groupName));
    m_group->setTitle(layout.groupCaption);
    m_group->setGeometry(layout.groupRect);
    m_group->SetItems(layout.groupItems);
    m_group->SetItemIndex(layout.groupIndex);

    if (layout.hasTime) {
        m_timeLabel = boldLabel(itemPage, "lblApptTime", QStringLiteral("Time:"), QPoint(148, 128));
        m_time = new QComboBox(itemPage);
        m_time->setObjectName(QStringLiteral("cbxTime"));
        m_time->setEditable(true);
        m_time->setInsertPolicy(QComboBox::NoInsert);
        m_time->setCompleter(nullptr); // a typed time is kept as typed, never completed to an item
        m_time->addItems(ItemFiles::QuarterHourItems());
        m_time->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { height: 18px; }"));
        m_time->setGeometry(196, 124, 161, m_time->sizeHint().height());
        m_time->setCurrentIndex(-1);
        m_time->setEditText(QString());
    }

    m_dateLabel = boldLabel(itemPage, layout.dateLabelName, layout.dateLabel, layout.dateLabelPos);
    edtDate = new TMhDateInput(itemPage);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setGeometry(layout.dateRect);
    edtDate->setFont(formFont(true));
    edtDate->SetMinYear(1931);
    edtDate->SetMaxYear(2030);
    edtDate->SetDateFormat(2);

    m_notes = new TMemo(notesPage);
    m_notes->setObjectName(QLatin1String(layout.notesName));
    m_notes->SetMaxLength(255);
    m_notes->SetText(QLatin1String(layout.notesName));
    auto *notesLayout = new QVBoxLayout(notesPage);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addWidget(m_notes);
}

void TItemDialog::placeAndShowDay(int top, int left, double dayNumber)
{
    SetTop(top);
    SetLeft(left);
    edtDate->SetDateFormat(1);
    try {
        edtDate->SetText(ItemFiles::DayNumberText(dayNumber));
    } catch (...) {
        // A stored day the field cannot show: the field keeps its date, as long text.
        edtDate->SetDateFormat(2);
        throw;
    }
    edtDate->SetDateFormat(2);
}

void TItemDialog::activatePage(int page)
{
    if (page == 0) {
        m_notebook->SetActivePage(m_layout.firstPage);
        m_title->setFocus(Qt::OtherFocusReason);
    } else if (page == 1) {
        m_notebook->SetActivePage(QStringLiteral("Notes"));
        m_notes->setFocus(Qt::OtherFocusReason);
    }
}

void TItemDialog::pageChanging(int newTab, bool &allowChange)
{
    Q_UNUSED(allowChange);
    if (newTab == 0)
        btnDateTime->setEnabled(false);
    else if (newTab == 1)
        btnDateTime->setEnabled(true);
}

void TItemDialog::titleChanged()
{
    SetCaption(m_layout.captionPrefix + m_title->text());
}

void TItemDialog::insertStamp()
{
    m_notes->SetSelText(CurrentStamp());
}

bool TItemDialog::refusedEmptyTitle()
{
    if (!m_title->text().isEmpty())
        return false;
    MessageDlg(MessageHeading(m_layout.emptyTitleDashes) + m_layout.emptyTitleMessage, TMsgDlgType::mtError, mbOK, 0);
    return true;
}

template <class Rec>
bool TItemDialog::writeItem(TypedFile &file, Rec &record, bool isNew, int editIndex)
{
    try {
        if (isNew && m_writtenAt < 0)
            ItemFiles::AppendItem(file, record, &m_writtenAt);
        else
            ItemFiles::RewriteItem(file, isNew ? m_writtenAt : editIndex, record);
    } catch (const EFileFull &) {
        MessageDlg(MessageHeading(m_layout.emptyTitleDashes) + m_layout.fileFullMessage, TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
    return true;
}

template bool TItemDialog::writeItem(TypedFile &, ToDoRecord &, bool, int);
template bool TItemDialog::writeItem(TypedFile &, AppointmentRecord &, bool, int);

double TItemDialog::dayNumberInField()
{
    edtDate->SetDateFormat(1);
    qint32 day = 0;
    try {
        day = StrToInt(edtDate->Text());
    } catch (...) {
        edtDate->SetDateFormat(2);
        throw;
    }
    edtDate->SetDateFormat(2);
    return day;
}

QByteArray TItemDialog::notesToStore(const QByteArray &stored, bool isNew) const
{
    if (!isNew && m_notes->HoldsLoadedText() && m_notes->LoadedText() == AnsiToString(stored))
        return stored;
    return StringToAnsi(m_notes->Text());
}

void TItemDialog::savedAndClose()
{
    frmMain->calMainChange(btnExit);
    SetModalResult(mrOk);
}

