// The about box, and the main window's system menu that opens it.
#include "app/dialogs/fmAbout.h"
#include "app/fmMain.h"
#include "components/Sysmenu.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Mhgcal.h"
#include "platform/Panel.h"
#include "platform/ScriptedUi.h"
#include "platform/WinApi.h"
#include "support/Fixtures.h"

#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

QStringList entryTexts(HMENU menu)
{
    QStringList out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const int state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        out << ((state & MF_SEPARATOR) ? QStringLiteral("-") : GetMenuString(menu, UINT(i), MF_BYPOSITION));
    }
    return out;
}

// Saves a picture of a window for a look by eye when QUILLARY_GRAB_DIR names a directory.
void grabTo(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("QUILLARY_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

class tst_about : public QObject {
    Q_OBJECT

private slots:
    // The percentages follow the system's decimal separator: fixed here to the point.
    void init()
    {
        const SystemDateFormats formats;
        Clock::SetFormats(&formats);
    }
    void cleanup()
    {
        SetFreeSystemResourcesSource({});
        Clock::SetFormats(nullptr);
    }

    void percentText_data();
    void percentText();
    void boxShowsNameVersionAndResources();
    void everyShowingReadsResourcesAnew();
    void okClosesTheBox();
    void mainWindowSystemMenus();
    void aboutEntryOpensTheBoxThenPassesOn();
    void mainWindowReleasesItsHooks();
    void menuBarKeysReachTheSystemMenu();
    void altFromAFreshStartHighlightsFile_data();
    void altFromAFreshStartHighlightsFile();
    void systemMenuKeysAnywhereOnTheWindow();
};

void tst_about::percentText_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("decimalSeparator");
    QTest::addColumn<QString>("text");
    QTest::newRow("wholly used") << 0 << "." << QStringLiteral("0.0 %");
    QTest::newRow("one digit") << 7 << "." << QStringLiteral("7.0 %");
    QTest::newRow("typical") << 85 << "." << QStringLiteral("85.0 %");
    QTest::newRow("wholly free") << 100 << "." << QStringLiteral("100.0 %");
    QTest::newRow("decimal comma") << 85 << "," << QStringLiteral("85,0 %");
}

void tst_about::percentText()
{
    QFETCH(int, percent);
    QFETCH(QString, decimalSeparator);
    QFETCH(QString, text);
    SystemDateFormats formats;
    formats.decimalSeparator = decimalSeparator;
    Clock::SetFormats(&formats);
    QCOMPARE(FreeResourceText(quint16(percent)), text);
}

void tst_about::boxShowsNameVersionAndResources()
{
    // Three different values, so each label shows its own resource.
    SetFreeSystemResourcesSource([](UINT kind) -> quint16 {
        return kind == GFSR_GDIRESOURCES ? 91 : kind == GFSR_SYSTEMRESOURCES ? 64 : 100;
    });
    TfrmAbout box;
    box.show();
    QCOMPARE(box.lblName->text(), QStringLiteral("Quillary"));
    QCOMPARE(box.lblVersion->text(), QStringLiteral("Version 1.02.02 for Win 3.x"));
    QCOMPARE(box.lblResources->text(), QStringLiteral("Resources:"));
    QCOMPARE(box.lblGDI->text(), QStringLiteral("Free GDI:"));
    QCOMPARE(box.lblSystem->text(), QStringLiteral("Free System:"));
    QCOMPARE(box.lblUser->text(), QStringLiteral("Free User:"));
    QCOMPARE(box.lblFreeGDI->text(), QStringLiteral("91.0 %"));
    QCOMPARE(box.lblFreeSystem->text(), QStringLiteral("64.0 %"));
    QCOMPARE(box.lblFreeUser->text(), QStringLiteral("100.0 %"));
    QCOMPARE(box.btnOK->text(), QStringLiteral("OK"));
    QCOMPARE(box.lblName->font().family(), QStringLiteral("Arial Narrow"));
    QVERIFY(box.lblName->font().bold());
    QCOMPARE(box.pnlAbout->size(), QSize(298, 332));
    QCOMPARE(box.btnOK->size(), QSize(75, 25));
    // Each value stands on the line of its title.
    QCOMPARE(box.lblFreeUser->y(), box.lblUser->y());
    // No caption bar: a pop-up window with a border of its own.
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    TCreateParams p;
    p.Style = WS_CAPTION | DS_MODALFRAME;
    box.CreateParams(p);
    QCOMPARE(p.Style, WS_POPUP | WS_BORDER | DS_MODALFRAME);
    // The real reading gives whole percentages between 0 and 100.
    SetFreeSystemResourcesSource({});
    for (UINT kind : {GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES, GFSR_USERRESOURCES})
        QVERIFY(GetFreeSystemResources(kind) <= 100);
    QVERIFY(GetFreeSystemResources(GFSR_SYSTEMRESOURCES) <=
            qMax(GetFreeSystemResources(GFSR_GDIRESOURCES), GetFreeSystemResources(GFSR_USERRESOURCES)));

    grabTo(&box, "quillary-about.png");
}

void tst_about::everyShowingReadsResourcesAnew()
{
    quint16 free = 50;
    SetFreeSystemResourcesSource([&free](UINT) { return free; });
    ScriptedUi ui;
    QStringList seen;
    for (int i = 0; i < 2; ++i) {
        ui.onModal([&seen](QDialog &d) { seen << static_cast<TfrmAbout &>(d).lblFreeGDI->text(); });
        TfrmAbout box;
        box.ShowModal();
        free = 75;
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("50.0 %"), QStringLiteral("75.0 %")}));
}

void tst_about::okClosesTheBox()
{
    ScriptedUi ui;
    bool closedByOk = false;
    ui.onModal([&closedByOk](QDialog &d) {
        auto &box = static_cast<TfrmAbout &>(d);
        QVERIFY(box.btnOK->hasFocus() || !QApplication::focusWidget());
        // Escape is no way out: the box has no Cancel.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.btnOK, Qt::LeftButton);
        closedByOk = !box.isVisible();
    });
    TfrmAbout box;
    box.ShowModal();
    QVERIFY(closedByOk);
}

void tst_about::mainWindowSystemMenus()
{
    MainWindowFixture f;
    TfrmMain &form = f.create();
    const QStringList formMenu = entryTexts(GetSystemMenu(form.SystemMenu1->FormHandle(), false));
    const QStringList appMenu = entryTexts(GetSystemMenu(f.application().Handle(), false));
    QCOMPARE(formMenu, (QStringList{QStringLiteral("&Restore"), QStringLiteral("&Move"), QStringLiteral("&Size"),
                                    QStringLiteral("Mi&nimize"), QStringLiteral("Ma&ximize"), QStringLiteral("-"),
                                    QStringLiteral("&Close\tAlt+F4"), QStringLiteral("-"),
                                    QStringLiteral("About Quillary...\t")}));
    QCOMPARE(appMenu, (QStringList{QStringLiteral("&Restore"), QStringLiteral("Mi&nimize"), QStringLiteral("-"),
                                   QStringLiteral("&Close\tAlt+F4"), QStringLiteral("-"),
                                   QStringLiteral("About Quillary...")}));
    const int about = GetMenuState(GetSystemMenu(f.application().Handle(), false), form.sysAbout->Command(), MF_BYCOMMAND);
    QCOMPARE(about & (MF_CHECKED | MF_GRAYED | MF_DISABLED), 0);
    QCOMPARE(FormPopupMenu(&form), static_cast<TPopupMenu *>(form.SystemMenu1));
    QVERIFY(!form.SystemMenu1->AutoPopup());

    // The menu as the user opens it from the box, the menu bar's first entry.
    auto *box = form.findChild<QMenu *>(QStringLiteral("sysMenuBox"));
    QVERIFY(box);
    QCOMPARE(form.menuBar()->actions().first(), box->menuAction());
    QVERIFY(!form.menuBar()->actionGeometry(box->menuAction()).isEmpty());
    std::unique_ptr<QMenu> popup(SystemMenuPopup(form.SystemMenu1->FormHandle()));
    popup->popup(form.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
    grabTo(popup.get(), "quillary-sysmenu.png");
    grabTo(&form, "quillary-main.png");
}

void tst_about::aboutEntryOpensTheBoxThenPassesOn()
{
    MainWindowFixture f;
    // A procedure of our own under the component's, on the application window.
    QStringList log;
    const HWND app = f.application().Handle();
    const FARPROC before = GetWindowLong(app, GWL_WNDPROC);
    const FARPROC mine = MakeProcInstance([&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_SYSCOMMAND)
            log << QStringLiteral("old procedure");
        return CallWindowProc(before, h, m, wp, lp);
    });
    SetWindowLong(app, GWL_WNDPROC, mine);
    TfrmMain &form = f.create();
    f.ui().onModal([&log](QDialog &d) { log << d.objectName(); });
    SendMessage(app, WM_SYSCOMMAND, WPARAM(form.sysAbout->Command()), 0);
    QCOMPARE(log, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("old procedure")}));

    // Chosen in the main window's system menu as the user does.
    f.ui().onModal([&log](QDialog &d) { log << d.objectName(); });
    std::unique_ptr<QMenu> popup(SystemMenuPopup(form.SystemMenu1->FormHandle()));
    popup->actions().last()->trigger();
    QCOMPARE(log.last(), QStringLiteral("frmAbout"));
    QCOMPARE(f.ui().modalDialogs, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmAbout")}));
    QCOMPARE(f.ui().unexpected, 0);
    QVERIFY(form.findChildren<TfrmAbout *>().isEmpty()); // freed after each showing

    // Opened with Alt+Space: the menu closes before its command runs, and the box's own event
    // loop must not free the menu that is still delivering the command.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Space, Qt::AltModifier);
    QPointer<QMenu> opened = form.findChild<QMenu *>(QStringLiteral("systemMenu"));
    QVERIFY(opened);
    bool aliveDuringBox = false;
    f.ui().onModal([&](QDialog &) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        aliveDuringBox = !opened.isNull();
    });
    QVERIFY(QTest::qWaitForWindowExposed(opened.data()));
    QTest::mouseClick(opened.data(), Qt::LeftButton, {}, opened->actionGeometry(opened->actions().last()).center());
    QCOMPARE(f.ui().modalDialogs.size(), 3);
    QVERIFY(aliveDuringBox);
    // Opening it again leaves one menu behind at most.
    QTest::keyClick(&form, Qt::Key_Space, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(form.findChildren<QMenu *>(QStringLiteral("systemMenu")).size(), 1);

    f.ui().answerMessage(mrNo);
    SendMessage(form.SystemMenu1->FormHandle(), WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    // Close went through to the window: it asked, and stays open on No.
    QCOMPARE(f.ui().messages.size(), 1);
    QVERIFY(f.ui().messages.last().text.endsWith(QStringLiteral("Exit now?")));
    QVERIFY(form.isVisible());
    // The application window's Close closes the main form the same way.
    f.ui().answerMessage(mrNo);
    SendMessage(app, WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    QCOMPARE(f.ui().messages.size(), 2);
    QVERIFY(form.isVisible());
}

void tst_about::mainWindowReleasesItsHooks()
{
    ProgramDir dir;
    const HWND app = dir.application().Handle();
    const FARPROC before = GetWindowLong(app, GWL_WNDPROC);
    {
        TfrmMain form;
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
        QVERIFY(GetWindowLong(app, GWL_WNDPROC) != before);
    }
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
    QCOMPARE(GetWindowLong(app, GWL_WNDPROC), before);
}

void tst_about::menuBarKeysReachTheSystemMenu()
{
    MainWindowFixture f;
    TfrmMain &form = f.create();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QMenuBar *bar = form.menuBar();
    auto *box = form.findChild<QMenu *>(QStringLiteral("sysMenuBox"));
    QVERIFY(box);
    // The box's grey square, counted in the entry's place: the same closed and open.
    const auto greyInEntry = [&] {
        const QImage shot = bar->grab(bar->actionGeometry(box->menuAction())).toImage();
        int grey = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                grey += shot.pixelColor(x, y) == QColor(192, 192, 192);
        return grey;
    };
    const int closed = greyInEntry();
    QVERIFY(closed > 20);
    // Alt highlights File; Left goes on to the system menu, at the left end of the walk.
    form.lstAppts->setFocus();
    QTest::keyClick(form.lstAppts, Qt::Key_Alt);
    QCOMPARE(bar->activeAction(), form.mniFile->menuAction());
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->activeAction(), box->menuAction());
    QTest::keyClick(bar, Qt::Key_Down);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(greyInEntry(), closed); // its picture, not a cut piece of its name
    QStringList texts;
    for (QAction *a : box->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, entryTexts(GetSystemMenu(form.SystemMenu1->FormHandle(), false)));
    // Up from the first entry comes round to the last, About Quillary..., and Enter opens the box.
    f.ui().onModal([](QDialog &d) { d.close(); });
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->activeAction(), box->actions().last());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.ui().modalDialogs, QStringList{QStringLiteral("frmAbout")});
    // Right from the system menu's entry walks on to File.
    form.activateWindow(); // back from the box
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.lstAppts->setFocus();
    QTest::keyClick(form.lstAppts, Qt::Key_Alt);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction(), form.mniFile->menuAction());
    QTest::keyClick(bar, Qt::Key_Escape);
}

void tst_about::altFromAFreshStartHighlightsFile_data()
{
    QTest::addColumn<bool>("focused"); // a control of the window has the focus
    QTest::addColumn<bool>("active");  // the window is the active one
    QTest::newRow("focused control, active window") << true << true;
    QTest::newRow("no focused control, active window") << false << true;
    QTest::newRow("focused control, window not yet active") << true << false;
    QTest::newRow("no focused control, window not yet active") << false << false;
}

// From the first moment, Alt highlights File, Left reaches the system menu's box and Down
// opens it: the walk does not wait for the menu bar to gain the focus.
void tst_about::altFromAFreshStartHighlightsFile()
{
    QFETCH(bool, focused);
    QFETCH(bool, active);
    MainWindowFixture f;
    TfrmMain &form = f.create();
    QMenuBar *bar = form.menuBar();
    auto *box = form.findChild<QMenu *>(QStringLiteral("sysMenuBox"));
    QVERIFY(box);
    QWidget other;
    if (active) {
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    if (!focused && form.focusWidget())
        form.focusWidget()->clearFocus();
    QWidget *target = focused ? form.focusWidget() : static_cast<QWidget *>(&form);
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Alt);
    QTRY_COMPARE(bar->activeAction(), form.mniFile->menuAction());
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->activeAction(), box->menuAction());
    QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(box->isVisible());
    QVERIFY(!form.mniHelp->isVisible());
    box->close();
}

// An item of the system menu with a key takes it from anywhere in the main window, before
// the main menu, unless the pop-up menu of the list that has the focus claims it first.
void tst_about::systemMenuKeysAnywhereOnTheWindow()
{
    MainWindowFixture f;
    TfrmMain &form = f.create();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.sysAbout->SetShortCut(QKeySequence(QStringLiteral("Ctrl+A"))); // the main menu's New Appointment key
    QWidget *grid = form.calMain->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(grid);
    const QList<QPair<QWidget *, QString>> from{
        {grid, QStringLiteral("frmAbout")},
        {form.lstToDoList, QStringLiteral("frmAbout")},
        {form.lstAppts, QStringLiteral("frmApptItem")}, // its pop-up menu's New... has Ctrl+A
    };
    for (const auto &[control, dialog] : from) {
        f.ui().modalDialogs.clear();
        f.ui().onModal([](QDialog &d) { d.close(); });
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.ui().modalDialogs, QStringList{dialog});
    }
    QCOMPARE(f.ui().messages.size(), 0);
}

QTEST_MAIN(tst_about)
#include "tst_about.moc"
