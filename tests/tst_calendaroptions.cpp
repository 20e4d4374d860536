// The calendar options dialog, opened from the real main window's Preferences command.
#include "app/Globals.h"
#include "app/dialogs/Fmcalopt.h"
#include "app/fmMain.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/RadioGroup.h"
#include "platform/ScriptedUi.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QCalendarWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// Written before the main window is created and read back after it has closed, so both sides have
// to name the same file.
const QString kIni = QStringLiteral("Quillary.ini");

// The cast is unchecked, so it holds only while the Preferences command opens a
// TfrmCalendarOptions. The first test also compares the recorded dialog name.
TfrmCalendarOptions &options(QDialog &d)
{
    return static_cast<TfrmCalendarOptions &>(d);
}

// Clicks 8 pixels from the left edge because a radio button reacts on its indicator and text, not
// on the empty space to their right. The button must be visible, so the page that holds the group
// has to be shown first. A failed check returns from this helper only, and the caller carries on.
void clickItem(TRadioGroup *group, int index)
{
    QRadioButton *b = group->Button(index);
    QVERIFY(b && b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Goes through the tab bar as a user would. Setting the index directly would not show that the tab
// can be clicked.
void showPage(TfrmCalendarOptions &d, int page)
{
    QTabBar *bar = d.nbkCalendar->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(d.nbkCalendar->currentIndex(), page);
}

// The variable is a path prefix, not a folder: with "/tmp/cal" and the suffix "-misc" the picture
// goes to /tmp/cal-misc.png. While it is unset, nothing is drawn.
void grabTo(QWidget &w, const char *suffix)
{
    const QString out = qEnvironmentVariable("QUILLARY_GRAB");
    if (!out.isEmpty())
        w.grab().save(out + QLatin1String(suffix) + QStringLiteral(".png"));
}
} // namespace

class tst_calendaroptions : public QObject {
    Q_OBJECT
private slots:
    void opensOnCalendarValuesAtStoredPlace();
    void clicksChangeCalendarAtOnce();
    void exitButtonCloses();
};

// The dialog shows what the calendar holds from the settings file, and its opening changes nothing.
void tst_calendaroptions::opensOnCalendarValuesAtStoredPlace()
{
    MainWindowFixture fx;
    // Has to come before create(), as the values are expected to be in place once the window
    // exists. The stored numbers are item indexes: Language=3 must select item 3 and Start Day=2
    // item 2.
    fx.write(kIni, "[OPTIONS]\r\nOptions Top=50\r\nOptions Left=60\r\n"
                   "[CALENDAR]\r\nLanguage=3\r\nStart Day=2\r\nWeek Numbers=1\r\n");
    TfrmMain &f = fx.create();
    // A handler that is not called checks nothing and so fails nothing. The flag turns that into a
    // failure after the command returns.
    bool ran = false;
    fx.ui().onModal([&](QDialog &dlg) {
        TfrmCalendarOptions &d = options(dlg);
        ran = true;
        QCOMPARE(d.Caption(), QStringLiteral("Calendar Options"));
        QCOMPARE(d.size(), QSize(412, 287));
        // Left is x and Top is y, so the stored Top=50 and Left=60 give the point (60, 50).
        QCOMPARE(QPoint(d.Left(), d.Top()), QPoint(60, 50));
        QCOMPARE(d.parentWidget(), static_cast<QWidget *>(&f));
        QCOMPARE(d.nbkCalendar->count(), 2);
        QCOMPARE(d.nbkCalendar->tabText(0), QStringLiteral("Calendar Language"));
        QCOMPARE(d.nbkCalendar->tabText(1), QStringLiteral("Calendar Misc"));
        QCOMPARE(d.nbkCalendar->currentIndex(), 0);
        QCOMPARE(d.rgpCalLanguage->Items().size(), 18);
        QCOMPARE(d.rgpCalLanguage->Items().at(17), QStringLiteral("Serbo-Croatian"));
        QCOMPARE(d.rgpCalLanguage->ItemIndex(), 3);
        QCOMPARE(d.rgpStartWeek->ItemIndex(), 2);
        QCOMPARE(d.rgpNumberofWeeks->ItemIndex(), 1);
        QCOMPARE(d.rgpStartWeek->title(), QStringLiteral("Start Week on"));
        QCOMPARE(d.rgpNumberofWeeks->Items(),
                 (QStringList{QStringLiteral("Do NOT display number of weeks"), QStringLiteral("Display number of weeks")}));
        QCOMPARE(d.btnExitCalOptions->toolTip(), QStringLiteral("Exit/Save Options"));
        // Items 0 to 8 in the first column, 9 to 17 in the second.
        QCOMPARE(d.rgpCalLanguage->Button(8)->x(), d.rgpCalLanguage->Button(0)->x());
        QVERIFY(d.rgpCalLanguage->Button(9)->x() > d.rgpCalLanguage->Button(8)->x());
        QCOMPARE(d.rgpCalLanguage->Button(9)->y(), d.rgpCalLanguage->Button(0)->y());
        grabTo(d, "-language");
        showPage(d, 1);
        grabTo(d, "-misc");
    });
    f.mniPreferences->trigger();
    QVERIFY(ran);
    QCOMPARE(fx.ui().modalDialogs, QStringList{QStringLiteral("frmCalendarOptions")});
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(f.calMain->LanguageNumber(), 3);
    QCOMPARE(f.calMain->DayStart(), 2);
    QVERIFY(f.calMain->WeekNumbers());
    QCOMPARE(OptionsDialogTop, 50);
    QCOMPARE(OptionsDialogLeft, 60);
    // Freed when it closes.
    QVERIFY(!f.findChild<TfrmCalendarOptions *>());
}

// Every click reaches the calendar before the dialog closes; closing keeps it all, and the
// place where the dialog was closed is where it opens next and what the exit saves.
void tst_calendaroptions::clicksChangeCalendarAtOnce()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    // No settings file was written here, so the place is the default 10, 10, whatever an earlier
    // test left in the global.
    QCOMPARE(OptionsDialogTop, 10);
    // Fetched once and used to the end, so the calendar must keep this one grid while its language
    // and start day change.
    QCalendarWidget *grid = f.calMain->calendarWidget();
    fx.ui().onModal([&](QDialog &dlg) {
        TfrmCalendarOptions &d = options(dlg);
        QCOMPARE(QPoint(d.Left(), d.Top()), QPoint(10, 10));
        QCOMPARE(d.rgpCalLanguage->ItemIndex(), 0);
        clickItem(d.rgpCalLanguage, 2);
        QCOMPARE(f.calMain->LanguageNumber(), 2);
        QCOMPARE(grid->locale().language(), QLocale::German);
        clickItem(d.rgpCalLanguage, 17);
        QCOMPARE(f.calMain->LanguageNumber(), 17);
        showPage(d, 1);
        clickItem(d.rgpStartWeek, 1);
        QCOMPARE(f.calMain->DayStart(), 1);
        // Items 1 and 6 carry the same numbers as Qt::Monday and Qt::Saturday.
        QCOMPARE(grid->firstDayOfWeek(), Qt::Monday);
        clickItem(d.rgpStartWeek, 6);
        QCOMPARE(grid->firstDayOfWeek(), Qt::Saturday);
        clickItem(d.rgpNumberofWeeks, 1);
        QVERIFY(f.calMain->WeekNumbers());
        QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
        // Switching off shows that the click works both ways. The last click leaves the 1 that the
        // reopened dialog and the settings file are checked for.
        clickItem(d.rgpNumberofWeeks, 0);
        QVERIFY(!f.calMain->WeekNumbers());
        clickItem(d.rgpNumberofWeeks, 1);
        // Moved before closing, as the place at closing is the one kept: x 120 becomes Left and y
        // 130 becomes Top.
        d.move(120, 130);
        d.close(); // the system menu's Close
    });
    f.mniPreferences->trigger();
    QCOMPARE(fx.ui().messages.size(), 0);
    QCOMPARE(f.calMain->LanguageNumber(), 17);
    QCOMPARE(f.calMain->DayStart(), 6);
    QVERIFY(f.calMain->WeekNumbers());
    QCOMPARE(OptionsDialogTop, 130);
    QCOMPARE(OptionsDialogLeft, 120);

    // The second opening belongs to the same run, with the main window still open, so the settings
    // file plays no part in these checks.
    fx.ui().onModal([&](QDialog &dlg) {
        TfrmCalendarOptions &d = options(dlg);
        QCOMPARE(QPoint(d.Left(), d.Top()), QPoint(120, 130));
        QCOMPARE(d.rgpCalLanguage->ItemIndex(), 17);
        QCOMPARE(d.rgpStartWeek->ItemIndex(), 6);
        QCOMPARE(d.rgpNumberofWeeks->ItemIndex(), 1);
    });
    f.mniPreferences->trigger();

    // Set before close(), because closing the main window asks a question and this answers it.
    fx.ui().answerMessage(mrYes);
    f.close();
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected lines end in one. Whole lines are compared, so "Start Day=6" is not satisfied by a
    // longer number.
    const QList<QByteArray> lines = fx.read(kIni).split('\n');
    for (const QByteArray &line : {QByteArray("Options Top=130\r"), QByteArray("Options Left=120\r"),
                                   QByteArray("Language=17\r"), QByteArray("Start Day=6\r"), QByteArray("Week Numbers=1\r")})
        QVERIFY2(lines.contains(line), line.constData());
}

void tst_calendaroptions::exitButtonCloses()
{
    MainWindowFixture fx;
    TfrmMain &f = fx.create();
    bool closed = false;
    fx.ui().onModal([&](QDialog &dlg) {
        TfrmCalendarOptions &d = options(dlg);
        clickItem(d.rgpCalLanguage, 4);
        d.move(200, 210);
        // Escape is no way out: the dialog has no Cancel.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The key goes to the focus widget, as a real key press would. Without an active window
        // there might be none, hence the wait above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.btnExitCalOptions, Qt::LeftButton);
        // Reached only if the checks above passed, since a failed one leaves the handler early and
        // the flag stays false.
        closed = !d.isVisible();
    });
    f.mniPreferences->trigger();
    QVERIFY(closed);
    QCOMPARE(f.calMain->LanguageNumber(), 4);
    QCOMPARE(OptionsDialogTop, 210);
    QCOMPARE(OptionsDialogLeft, 200);
}

QTEST_MAIN(tst_calendaroptions)
#include "tst_calendaroptions.moc"
