#include "app/dialogs/Fmcalopt.h"

#include "app/Globals.h"
#include "app/Glyphs.h"
#include "app/fmMain.h"
#include "platform/Application.h"
#include "platform/FormBuilder.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/RadioGroup.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

TRadioGroup *radioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
                        int columns = 1)
{
    auto *g = new TRadioGroup(parent);
    g->setObjectName(QLatin1String(name));
    g->setTitle(caption);
    g->SetColumns(columns);
    g->SetItems(items);
    return g;
}

} // namespace

TfrmCalendarOptions::TfrmCalendarOptions(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmCalendarOptions"));
    SetCaption(QStringLiteral("Calendar Options"));
    SetFixedClient(412, 287);
    setFont(PixelFont(QStringLiteral("Comic Sans MS"), 13));
    SetBlackText(this);

    lblCalOptions = NamedPanel(this, "lblCalOptions", 0, 0, 412, 33);
    btnExitCalOptions = SpeedButton(lblCalOptions, "btnExitCalOptions", 383, 4, QStringLiteral("Exit/Save Options"),
                                    Glyph(GlyphKind::Exit));

    nbkCalendar = new QTabWidget(this);
    nbkCalendar->setObjectName(QStringLiteral("nbkCalendar"));
    nbkCalendar->setGeometry(0, 33, 412, 254);
    nbkCalendar->tabBar()->setFont(PixelFont(QStringLiteral("Comic Sans MS"), 13));

    auto *language = new QWidget;
    language->setObjectName(QStringLiteral("pgCalendarLanguage"));
    rgpCalLanguage = radioGroup(language, "rgpCalLanguage", QString(),
                                {QStringLiteral("Current Windows setting"), QStringLiteral("Danish"),
                                 QStringLiteral("German"), QStringLiteral("UK English"), QStringLiteral("US English"),
                                 QStringLiteral("New Spanish"), QStringLiteral("Old Spanish"), QStringLiteral("Finnish"),
                                 QStringLiteral("French"), QStringLiteral("French Canadian"), QStringLiteral("Icelandic"),
                                 QStringLiteral("Italian"), QStringLiteral("Dutch"), QStringLiteral("Norwegian"),
                                 QStringLiteral("Portuguese"), QStringLiteral("Swedish"), QStringLiteral("Esperanto"),
                                 QStringLiteral("Serbo-Croatian")},
                                2);
    nbkCalendar->addTab(language, QStringLiteral("Calendar Language"));

    auto *misc = new QWidget;
    misc->setObjectName(QStringLiteral("pgCalendarMisc"));
    rgpStartWeek = radioGroup(misc, "rgpStartWeek", QStringLiteral("Start Week on"),
                              {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                               QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                               QStringLiteral("Saturday")});
    rgpNumberofWeeks = radioGroup(misc, "rgpNumberofWeeks", QStringLiteral("Number of Weeks"),
                                  {QStringLiteral("Do NOT display number of weeks"),
                                   QStringLiteral("Display number of weeks")});
    nbkCalendar->addTab(misc, QStringLiteral("Calendar Misc"));
    nbkCalendar->setCurrentIndex(0);

    // Places within a page.
    rgpCalLanguage->setGeometry(6, 4, 394, 212);
    rgpStartWeek->setGeometry(6, 4, 150, 212);
    rgpNumberofWeeks->setGeometry(164, 4, 236, 80);

    for (TRadioGroup *g : {rgpCalLanguage, rgpStartWeek, rgpNumberofWeeks})
        g->SetItemIndex(0);

    rgpCalLanguage->OnClick = [this](QObject *s) { rgpCalLanguageClick(s); };
    rgpStartWeek->OnClick = [this](QObject *s) { rgpStartWeekClick(s); };
    rgpNumberofWeeks->OnClick = [this](QObject *s) { rgpNumberofWeeksClick(s); };
    BindClick(btnExitCalOptions, [this](QObject *s) { btnExitCalOptionsClick(s); });
}

// A group with no item chosen (a value the dialog has no item for) writes nothing.
void TfrmCalendarOptions::rgpCalLanguageClick(QObject *)
{
    if (rgpCalLanguage->ItemIndex() < 0)
        return;
    frmMain->calMain->SetEnumProperty(TMh3dCalendar::piLanguageNumber, quint8(rgpCalLanguage->ItemIndex()));
}

void TfrmCalendarOptions::rgpStartWeekClick(QObject *)
{
    if (rgpStartWeek->ItemIndex() < 0)
        return;
    frmMain->calMain->SetIntProperty(TMh3dCalendar::piDayStart, qint16(rgpStartWeek->ItemIndex()));
}

void TfrmCalendarOptions::rgpNumberofWeeksClick(QObject *)
{
    switch (rgpNumberofWeeks->ItemIndex()) {
    case 0:
        frmMain->calMain->SetBoolProperty(TMh3dCalendar::piWeekNumbers, false);
        break;
    case 1:
        frmMain->calMain->SetBoolProperty(TMh3dCalendar::piWeekNumbers, true);
        break;
    default:
        break;
    }
}

void TfrmCalendarOptions::btnExitCalOptionsClick(QObject *)
{
    Close();
}

void TfrmCalendarOptions::FormShow()
{
    SetTop(OptionsDialogTop);
    SetLeft(OptionsDialogLeft);
}

void TfrmCalendarOptions::FormClose(TCloseAction &)
{
    OptionsDialogTop = std::int16_t(Top());
    OptionsDialogLeft = std::int16_t(Left());
}
