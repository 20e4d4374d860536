// The system-menu component: creation and refusals, window hooks and their order,
// system commands reaching the items and the windows, and the menus it builds.
#include "components/Sysmenu.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/WinApi.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QtTest>
#include <memory>

namespace {

// A window procedure of the test's own that logs each system command and passes it on.
struct Recorder {
    HWND wnd = 0;
    // The procedure found on the window at install time. Calls are passed on to it, and remove()
    // puts it back.
    FARPROC old = 0;
    FARPROC mine = 0;
    QStringList *log = nullptr;
    QString name;

    // Reads the current procedure before replacing it, so the recorder stands in front of whatever
    // was hooked earlier. The lambda captures this, so the Recorder has to stay alive at the same
    // address until remove() is called.
    void install(HWND w, QStringList &l, const QString &n)
    {
        wnd = w;
        log = &l;
        name = n;
        old = GetWindowLong(w, GWL_WNDPROC);
        mine = MakeProcInstance([this](HWND h, UINT m, WPARAM wp, LPARAM lp) {
            // Logged before the call is passed on, so the log shows the order in which hooks were
            // reached. The number is in lower-case hex: SC_CLOSE on a recorder named later gives
            // later:f060.
            if (m == WM_SYSCOMMAND)
                *log << QStringLiteral("%1:%2").arg(name).arg(wp, 0, 16);
            return CallWindowProc(old, h, m, wp, lp);
        });
        SetWindowLong(w, GWL_WNDPROC, mine);
    }
    // Writes the saved procedure back without looking at what is installed now, so a hook set
    // after this one has to be gone first. The window gets its old procedure before the instance
    // is freed and so never points at a freed one.
    void remove()
    {
        SetWindowLong(wnd, GWL_WNDPROC, old);
        FreeObjectInstance(mine);
    }
};

// A form with the component on it and a log for its handler. menu is declared after form, so it is
// destroyed first, while the window it hooked still exists.
struct Live {
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    std::unique_ptr<TSystemMenu> menu;
    QStringList log;
    TMenuItem *about = nullptr;

    // The program's own two items.
    void create()
    {
        menu = std::make_unique<TSystemMenu>(form.get());
        menu->AddItem(QStringLiteral("sysN1"), QStringLiteral("-"));
        about = menu->AddItem(QStringLiteral("sysAbout"), QStringLiteral("About Quillary..."),
                              [this](QObject *) { log << QStringLiteral("about"); });
        // Called after the items are added; the tests that read the windows' menus do so after
        // this call.
        menu->Loaded();
    }
};

// The entries of a menu, one text each: "-" for a separator, "[x]" for a check mark,
// "(g)" for a grayed entry, "{...}" around a sub-menu's entries.
QStringList entries(HMENU menu)
{
    QStringList out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const int state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        // A separator ends its turn here, so it never gets a text, a mark or braces, even if
        // sub-items were added to it.
        if (state & MF_SEPARATOR) {
            out << QStringLiteral("-");
            continue;
        }
        // The tab between text and shortcut becomes a bar, as in &Close|Alt+F4. A text that ends
        // in a tab with no shortcut behind it ends in a bare bar.
        QString t = GetMenuString(menu, UINT(i), MF_BYPOSITION).replace(QLatin1Char('\t'), QLatin1String("|"));
        if (state & MF_CHECKED)
            t += QStringLiteral("[x]");
        if (state & MF_GRAYED)
            t += QStringLiteral("(g)");
        // Recursion nests the braces, so three levels read File|{Deep|{Deeper|}}. The marks before
        // it come in a fixed order: check, then grayed.
        if (state & MF_POPUP)
            t += QLatin1Char('{') + entries(GetSubMenu(menu, i)).join(QLatin1Char(',')) + QLatin1Char('}');
        out << t;
    }
    return out;
}

QList<UINT> ids(HMENU menu)
{
    QList<UINT> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        out << GetMenuItemID(menu, i);
    return out;
}

} // namespace

// Each test makes its own form and component, but the application window, the instance count, the
// procedure limit and the version are shared by them all. init() and cleanup() therefore bring
// that state back around each test.
class tst_sysmenu : public QObject {
    Q_OBJECT

private slots:
    // One application object serves the whole run; its Handle() is the second window that the
    // component hooks, next to the form's.
    void initTestCase() { m_app = std::make_unique<TApplication>(); }
    // The application window outlives every test: give it its standard entries back.
    void init() { GetSystemMenu(m_app->Handle(), true); }
    // Runs after a failed test too, so a limit or version set there does not leak into the next
    // one. The count has to be back at 0 here, because a component left over would make the next
    // test's constructor refuse.
    void cleanup()
    {
        SetProcInstanceLimit(-1);
        SetVersionForTests(0);
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
    }

    void hooksChainAndUnhookInOrder();
    void itemCommandRunsHandlerThenOldProcedure();
    void refusedOwner_data();
    void refusedOwner();
    void secondInstanceRefused();
    void procedureThatCannotBeMade_data();
    void procedureThatCannotBeMade();
    void laterHookSurvivesDestroy();
    void closePassesThrough();
    void designerTouchesNothing();
    void createCountWritesTheCounter();

    void programItemsFollowStandardEntries_data();
    void programItemsFollowStandardEntries();
    void removals_data();
    void removals();
    void itemKindsAndTexts();
    void checksAndEnabledFollow();
    void popupShowsMenuAndDeliversChoice();
    void becomesTheFormsPopupMenu();
    void popupTakesKeysBeforeTheMainMenu();

private:
    std::unique_ptr<TApplication> m_app;
};

void tst_sysmenu::hooksChainAndUnhookInOrder()
{
    // The procedures and the instance count are read before create(), so that they can be compared
    // once the component is there and again once it is gone.
    Live l;
    const HWND formWnd = WindowHandle(l.form.get());
    const HWND appWnd = m_app->Handle();
    const LONG formBefore = GetWindowLong(formWnd, GWL_WNDPROC);
    const LONG appBefore = GetWindowLong(appWnd, GWL_WNDPROC);
    const int instancesBefore = LiveProcInstances();

    l.create();
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
    QCOMPARE(l.menu->FormHandle(), formWnd);
    QVERIFY(GetWindowLong(formWnd, GWL_WNDPROC) != formBefore);
    QVERIFY(GetWindowLong(appWnd, GWL_WNDPROC) != appBefore);
    // Two instances, one for the form's window and one for the application's.
    QCOMPARE(LiveProcInstances(), instancesBefore + 2);

    // Destruction has to undo all of it: both windows get exactly their earlier procedures, both
    // instances are freed and the count drops to 0.
    l.menu.reset();
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formBefore);
    QCOMPARE(GetWindowLong(appWnd, GWL_WNDPROC), appBefore);
    QCOMPARE(LiveProcInstances(), instancesBefore);
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));

    // A new instance can be made afterwards, and it works.
    l.create();
    // create() has replaced l.about, so this is the new item's number. A single log entry shows
    // that no hook of the first component is still answering.
    SendMessage(formWnd, WM_SYSCOMMAND, WPARAM(l.about->Command()), 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("about")});
}

void tst_sysmenu::itemCommandRunsHandlerThenOldProcedure()
{
    Live l;
    // The recorders are installed before the component, so they stand behind its hooks and log
    // what those pass on. The component's handler writes to the same log, which makes the order of
    // handler and old procedure visible.
    Recorder formOld, appOld;
    formOld.install(WindowHandle(l.form.get()), l.log, QStringLiteral("form"));
    appOld.install(m_app->Handle(), l.log, QStringLiteral("app"));
    l.create();
    const WPARAM about = WPARAM(l.about->Command());

    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, about, 0);
    SendMessage(m_app->Handle(), WM_SYSCOMMAND, about, 0);
    // Standard commands and unknown numbers pass through untouched, and run no handler.
    SendMessage(m_app->Handle(), WM_SYSCOMMAND, WPARAM(SC_MOVE), 0);
    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, WPARAM(0x7777), 0);
    const QString a = QString::number(about, 16);
    // Four messages give six entries. About is sent to each window and logs the handler first,
    // then that window's recorder. SC_MOVE (f010) and 7777 log only the recorder's line.
    QCOMPARE(l.log, (QStringList{QStringLiteral("about"), QStringLiteral("form:") + a, QStringLiteral("about"),
                                 QStringLiteral("app:") + a, QStringLiteral("app:f010"), QStringLiteral("form:7777")}));

    // A disabled item runs nothing, and the command still reaches the old procedure.
    l.log.clear();
    l.about->SetEnabled(false);
    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, about, 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("form:") + a});

    // Undone in reverse order of hooking: the component goes first and puts the recorders'
    // procedures back, and then each recorder restores the one it found.
    l.menu.reset();
    formOld.remove();
    appOld.remove();
}

void tst_sysmenu::refusedOwner_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("no owner") << 0;
    QTest::newRow("plain object") << 1;
    QTest::newRow("widget that is no form") << 2;
}

void tst_sysmenu::refusedOwner()
{
    QFETCH(int, kind);
    QObject object;
    QWidget widget;
    QObject *owner = kind == 0 ? nullptr : kind == 1 ? &object : static_cast<QObject *>(&widget);
    const LONG appBefore = GetWindowLong(m_app->Handle(), GWL_WNDPROC);
    const int instancesBefore = LiveProcInstances();
    try {
        // The refusal is an exception from the constructor, so no destructor runs for menu.
        // Whatever the constructor had begun by then it must undo itself, which the checks after
        // the catch look for.
        TSystemMenu menu(owner);
        QFAIL("created");
    } catch (const TNonFormOwnerError &e) {
        QCOMPARE(e.Message(), QStringLiteral("A form must be the owner"));
    }
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
    QCOMPARE(GetWindowLong(m_app->Handle(), GWL_WNDPROC), appBefore);
    QCOMPARE(LiveProcInstances(), instancesBefore);
    // A refused component must not stay behind as a child of the owner that was passed in.
    QVERIFY(object.children().isEmpty() && widget.children().isEmpty());
}

// The limit is not tied to one form. With one component alive, a second is refused both on the
// same form and on another one, and the first goes on working.
void tst_sysmenu::secondInstanceRefused()
{
    Live l;
    l.create();
    const HWND formWnd = l.menu->FormHandle();
    const LONG formHooked = GetWindowLong(formWnd, GWL_WNDPROC);
    const QStringList menuBefore = entries(GetSystemMenu(formWnd, false));
    TForm other;
    for (TForm *owner : {l.form.get(), &other}) {
        try {
            TSystemMenu second(owner);
            QFAIL("created");
        } catch (const TDuplicationError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Only 1 system menu per form"));
        }
        // A refused constructor must leave the count alone: at 2 it would never return to 0, and
        // at 0 it would let another component in.
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
    }
    // The first one keeps its hooks and its entries.
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formHooked);
    QCOMPARE(entries(GetSystemMenu(formWnd, false)), menuBefore);
    // Sent to the application's window, as the form's procedure was already compared above. One
    // log entry shows that this hook is still there and runs the handler once.
    SendMessage(m_app->Handle(), WM_SYSCOMMAND, WPARAM(l.about->Command()), 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("about")});
}

void tst_sysmenu::procedureThatCannotBeMade_data()
{
    QTest::addColumn<int>("limit");
    // The form window's procedure is made first, so a limit of 0 already stops that one. A limit
    // of 1 lets it through and stops the application window's, so the constructor has to take back
    // work it has done.
    QTest::newRow("form window's") << 0;
    QTest::newRow("application window's") << 1;
}

void tst_sysmenu::procedureThatCannotBeMade()
{
    QFETCH(int, limit);
    TForm form;
    const HWND formWnd = WindowHandle(&form);
    const LONG formBefore = GetWindowLong(formWnd, GWL_WNDPROC);
    const LONG appBefore = GetWindowLong(m_app->Handle(), GWL_WNDPROC);
    const int instancesBefore = LiveProcInstances();
    // Set only after the earlier values are read; cleanup() lifts it again, even when the test
    // fails.
    SetProcInstanceLimit(limit);
    try {
        TSystemMenu menu(&form);
        QFAIL("created");
    } catch (const EOutOfResources &e) {
        QCOMPARE(e.Message(), QStringLiteral("Resources Exhausted"));
    }
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formBefore);
    QCOMPARE(GetWindowLong(m_app->Handle(), GWL_WNDPROC), appBefore);
    // For a limit of 1 this is the sharper check: the form's instance had been made and must have
    // been freed on the way out.
    QCOMPARE(LiveProcInstances(), instancesBefore);
}

void tst_sysmenu::laterHookSurvivesDestroy()
{
    // Someone hooks the form after the component: destroying the component must neither cut
    // that hook out nor leave it calling a freed procedure.
    Live l;
    l.create();
    Recorder later;
    later.install(l.menu->FormHandle(), l.log, QStringLiteral("later"));
    const HWND formWnd = l.menu->FormHandle();
    l.menu.reset();
    // The component saved the form's procedure before the recorder came. Writing that value back
    // now would cut the recorder out, so the recorder's own has to be found here.
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), later.mine);

    // The form is shown so that closing it has a visible effect. later.old is still the
    // component's procedure, so SC_CLOSE travels through it after the component is gone.
    l.form->show();
    SendMessage(formWnd, WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("later:f060")});
    QVERIFY(!l.form->isVisible()); // the command went all the way to the window's own procedure
    later.remove();
}

void tst_sysmenu::closePassesThrough()
{
    Live l;
    l.create();
    l.form->show();
    QVERIFY(l.form->isVisible());
    // SC_CLOSE is no item's number, so the hook has to hand it on; the form hides only if the
    // message gets through.
    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    QVERIFY(!l.form->isVisible());
}

void tst_sysmenu::designerTouchesNothing()
{
    TForm form;
    // Set before the component is created, so that its constructor already runs with it.
    form.setProperty("Designing", true);
    const HWND formWnd = WindowHandle(&form);
    const LONG formBefore = GetWindowLong(formWnd, GWL_WNDPROC);
    const LONG appBefore = GetWindowLong(m_app->Handle(), GWL_WNDPROC);
    const QStringList menuBefore = entries(GetSystemMenu(formWnd, false));
    {
        TSystemMenu menu(&form);
        // While designing, the component still takes the single place in the count, although it
        // hooks nothing.
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
        // An added item and a removed Close would both change the menus at run time. Here the
        // form's menu has to read the same afterwards.
        menu.AddItem(QStringLiteral("sysAbout"), QStringLiteral("About"));
        menu.SetSys_Close(false);
        menu.Loaded();
        QVERIFY(!menu.AutoPopup());
        QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formBefore);
        QCOMPARE(GetWindowLong(m_app->Handle(), GWL_WNDPROC), appBefore);
        QCOMPARE(entries(GetSystemMenu(formWnd, false)), menuBefore);
        // Without the Designing property the component would by now be the form's pop-up menu, as
        // becomesTheFormsPopupMenu() shows.
        QVERIFY(!FormPopupMenu(&form));
    }
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
}

void tst_sysmenu::createCountWritesTheCounter()
{
    Live l;
    l.create();
    // A stored count replaces the live one, unchecked; a count of 0 then lets a second in.
    l.menu->SetCreateCount(0);
    TForm other;
    {
        TSystemMenu second(&other);
        // The counter goes from 0 to 1 although two components are alive, because it counts on
        // from the stored value.
        QCOMPARE(second.CreateCount(), qint16(1));
    }
    // Destroying second has brought the counter to 0 while l.menu is still alive. With 1 written
    // back, l.menu's own destruction ends at 0, which cleanup() checks.
    l.menu->SetCreateCount(1);
}

namespace {
const QString kOpen = QStringLiteral("&Open");
// The menus of the standard entries, one letter each; "*" stands for an entry of the component.
QString layout(HMENU menu)
{
    QString out;
    for (UINT id : ids(menu)) {
        switch (id) {
        case SC_RESTORE: out += QLatin1Char('R'); break;
        case SC_MOVE: out += QLatin1Char('M'); break;
        case SC_SIZE: out += QLatin1Char('S'); break;
        case SC_MINIMIZE: out += QLatin1Char('N'); break;
        case SC_MAXIMIZE: out += QLatin1Char('X'); break;
        case SC_CLOSE: out += QLatin1Char('C'); break;
        case SC_TASKLIST: out += QLatin1Char('W'); break;
        // Separators report the number 0.
        case 0: out += QLatin1Char('-'); break;
        // Any number that is not a standard one is taken for an item added by the test.
        default: out += QLatin1Char('*'); break;
        }
    }
    return out;
}
} // namespace

void tst_sysmenu::programItemsFollowStandardEntries_data()
{
    QTest::addColumn<quint16>("version");
    QTest::addColumn<QStringList>("form");
    QTest::addColumn<QStringList>("app");
    const QStringList form{QStringLiteral("&Restore"), QStringLiteral("&Move"), QStringLiteral("&Size"),
                           QStringLiteral("Mi&nimize"), QStringLiteral("Ma&ximize"), QStringLiteral("-"),
                           QStringLiteral("&Close|Alt+F4")};
    const QStringList switchTo{QStringLiteral("-"), QStringLiteral("S&witch To...|Ctrl+Esc")};
    // The form's menu keeps a tab after an item's text even when there is no shortcut, hence the
    // trailing bar. The application's menu shows program items without tab or shortcut, so it
    // needs a list of its own.
    const QStringList ours{QStringLiteral("-"), QStringLiteral("About Quillary...|")};
    const QStringList oursApp{QStringLiteral("-"), QStringLiteral("About Quillary...")};
    // The low byte is the major version and the high byte the minor one: 0x5F03 is 3.95 and 0x0A03
    // is 3.10. The newer one has no Switch To entry in either menu and no Move in the
    // application's.
    QTest::newRow("new shell") << quint16(0x5F03) << form + ours
                               << QStringList{QStringLiteral("&Restore"), QStringLiteral("Mi&nimize"),
                                              QStringLiteral("-"), QStringLiteral("&Close|Alt+F4")} + oursApp;
    QTest::newRow("old shell (3.10)") << quint16(0x0A03) << form + switchTo + ours
                                      << QStringList{QStringLiteral("&Restore"), QStringLiteral("&Move"),
                                                     QStringLiteral("Mi&nimize"), QStringLiteral("-"),
                                                     QStringLiteral("&Close|Alt+F4")} + switchTo + oursApp;
}

void tst_sysmenu::programItemsFollowStandardEntries()
{
    QFETCH(quint16, version);
    QFETCH(QStringList, form);
    QFETCH(QStringList, app);
    // The version comes first and the reset after it, since init() has already filled the
    // application's menu for the default version. The form is made later still, so its menu
    // belongs to the chosen version as well.
    SetVersionForTests(version);
    GetSystemMenu(m_app->Handle(), true);
    Live l;
    l.create();
    QCOMPARE(entries(GetSystemMenu(l.menu->FormHandle(), false)), form);
    QCOMPARE(entries(GetSystemMenu(m_app->Handle(), false)), app);
    // The last position is the About item: six entries in the new shell put it at position 5.
    QCOMPARE(GetMenuItemID(GetSystemMenu(m_app->Handle(), false), app.size() - 1), UINT(l.about->Command()));
    QVERIFY(!l.menu->AutoPopup());
}

void tst_sysmenu::removals_data()
{
    QTest::addColumn<quint16>("version");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("app");
    const quint16 oldShell = 0x0A03, newShell = 0x5F03;
    const QStringList all{QStringLiteral("SwitchTo"), QStringLiteral("Close"), QStringLiteral("Maximize"),
                          QStringLiteral("Minimize"), QStringLiteral("Size"), QStringLiteral("Move"),
                          QStringLiteral("Restore")};
    // Takes plain literals and converts them to the column types, which keeps each row on one
    // line.
    auto row = [](const char *name, quint16 v, const QStringList &off, const char *form, const char *app) {
        QTest::newRow(name) << v << off << QString::fromLatin1(form) << QString::fromLatin1(app);
    };
    // In layout()'s letters, RMSNX-C* is Restore, Move, Size, Minimize, Maximize, a separator,
    // Close and the added item.
    row("new, none", newShell, {}, "RMSNX-C*", "RN-C*");
    row("old, none", oldShell, {}, "RMSNX-C-W*", "RMN-C-W*");
    row("old, Switch To", oldShell, {QStringLiteral("SwitchTo")}, "RMSNX-C*", "RMN-C*");
    // There is no Switch To entry to remove in this version, so both menus stay as in the row with
    // none.
    row("new, Switch To", newShell, {QStringLiteral("SwitchTo")}, "RMSNX-C*", "RN-C*");
    // One separator goes together with Close: RMSNX-C-W* becomes RMSNX-W*, not RMSNX--W*.
    row("old, Close", oldShell, {QStringLiteral("Close")}, "RMSNX-W*", "RMN-W*");
    // Nothing standard follows Close here, so its separator goes too and none is left in front of
    // the added item.
    row("new, Close", newShell, {QStringLiteral("Close")}, "RMSNX*", "RN*");
    // Only the form's menu has a Maximize entry, so the application's keeps its full layout. The
    // Size row works the same way.
    row("old, Maximize", oldShell, {QStringLiteral("Maximize")}, "RMSN-C-W*", "RMN-C-W*");
    row("old, Minimize", oldShell, {QStringLiteral("Minimize")}, "RMSX-C-W*", "RM-C-W*");
    row("new, Minimize", newShell, {QStringLiteral("Minimize")}, "RMSX-C*", "R-C*");
    row("old, Size", oldShell, {QStringLiteral("Size")}, "RMNX-C-W*", "RMN-C-W*");
    row("old, Move", oldShell, {QStringLiteral("Move")}, "RSNX-C-W*", "RN-C-W*");
    row("new, Move", newShell, {QStringLiteral("Move")}, "RSNX-C*", "RN-C*");
    row("old, Restore", oldShell, {QStringLiteral("Restore")}, "MSNX-C-W*", "MN-C-W*");
    row("old, Close and Minimize", oldShell, {QStringLiteral("Close"), QStringLiteral("Minimize")}, "RMSX-W*", "RM-W*");
    // With all seven removed no separator may remain either; only the added item is left.
    row("old, all", oldShell, all, "*", "*");
    row("new, all", newShell, all, "*", "*");
}

void tst_sysmenu::removals()
{
    QFETCH(quint16, version);
    QFETCH(QStringList, off);
    QFETCH(QString, form);
    QFETCH(QString, app);
    SetVersionForTests(version);
    GetSystemMenu(m_app->Handle(), true);
    TForm owner;
    TSystemMenu menu(&owner);
    // Maps the names used in the rows to the setters, so that a row can switch off any combination
    // of entries.
    const QHash<QString, void (TSystemMenu::*)(bool)> setters{
        {QStringLiteral("Restore"), &TSystemMenu::SetSys_Restore}, {QStringLiteral("Move"), &TSystemMenu::SetSys_Move},
        {QStringLiteral("Size"), &TSystemMenu::SetSys_Size}, {QStringLiteral("Minimize"), &TSystemMenu::SetSys_Minimize},
        {QStringLiteral("Maximize"), &TSystemMenu::SetSys_Maximize}, {QStringLiteral("Close"), &TSystemMenu::SetSys_Close},
        {QStringLiteral("SwitchTo"), &TSystemMenu::SetSys_SwitchTo}};
    // The names must match the keys exactly: value() gives a null member pointer for an unknown
    // one, and that must not be called.
    for (const QString &name : off)
        (menu.*setters.value(name))(false);
    menu.AddItem(QStringLiteral("sysAbout"), QStringLiteral("About"));
    menu.Loaded();
    QCOMPARE(layout(GetSystemMenu(menu.FormHandle(), false)), form);
    QCOMPARE(layout(GetSystemMenu(m_app->Handle(), false)), app);
}

void tst_sysmenu::itemKindsAndTexts()
{
    TForm owner;
    TSystemMenu menu(&owner);
    TMenuItem *file = menu.AddItem(QStringLiteral("sysFile"), QStringLiteral("&File"));
    file->SetShortCut(QKeySequence(QStringLiteral("Ctrl+F")));
    TMenuItem *open = menu.AddItem(QStringLiteral("sysOpen"), kOpen, {}, file);
    open->SetShortCut(QKeySequence(QStringLiteral("Ctrl+O")));
    menu.AddItem(QStringLiteral("sysBar"), QStringLiteral("-"), {}, file);
    TMenuItem *deep = menu.AddItem(QStringLiteral("sysDeep"), QStringLiteral("Deep"), {}, file);
    menu.AddItem(QStringLiteral("sysDeeper"), QStringLiteral("Deeper"), {}, deep);
    // A separator with sub-items stays a separator; its sub-items appear nowhere.
    TMenuItem *bar = menu.AddItem(QStringLiteral("sysN1"), QStringLiteral("-"));
    menu.AddItem(QStringLiteral("sysHidden"), QStringLiteral("Hidden"), {}, bar);
    TMenuItem *alpha = menu.AddItem(QStringLiteral("sysAlpha"), QStringLiteral("Alpha"));
    alpha->SetShortCut(QKeySequence(QStringLiteral("Ctrl+A")));
    // 60 characters are cut to 51 in both menus. In the form's menu the result has no trailing bar
    // either, unlike other items without a shortcut.
    menu.AddItem(QStringLiteral("sysLong"), QString(60, QLatin1Char('x')));
    menu.Loaded();

    const HMENU formMenu = GetSystemMenu(menu.FormHandle(), false);
    const HMENU appMenu = GetSystemMenu(m_app->Handle(), false);
    const QString x51(51, QLatin1Char('x'));
    // mid(7) skips the form's standard entries: five commands, a separator and Close. In the
    // application's menu there are four, hence mid(4) below.
    QCOMPARE(entries(formMenu).mid(7), (QStringList{QStringLiteral("&File|Ctrl+F{&Open|Ctrl+O,-,Deep|{Deeper|}}"),
                                                    QStringLiteral("-"), QStringLiteral("Alpha|Ctrl+A"), x51}));
    QCOMPARE(entries(appMenu).mid(4), (QStringList{QStringLiteral("&File{&Open,-,Deep{Deeper}}"), QStringLiteral("-"),
                                                   QStringLiteral("Alpha"), x51}));
    // Each system menu has sub-menus of its own; commands are the items' numbers.
    QVERIFY(GetSubMenu(formMenu, 7) != GetSubMenu(appMenu, 4));
    QCOMPARE(GetMenuItemID(GetSubMenu(appMenu, 4), 0), UINT(open->Command()));
    // Position 9 is Alpha, after File at 7 and the separator at 8.
    QCOMPARE(GetMenuItemID(formMenu, 9), UINT(alpha->Command()));
}

void tst_sysmenu::checksAndEnabledFollow()
{
    TForm owner;
    TSystemMenu menu(&owner);
    TMenuItem *file = menu.AddItem(QStringLiteral("sysFile"), QStringLiteral("File"));
    TMenuItem *deep = menu.AddItem(QStringLiteral("sysDeep"), QStringLiteral("Deep"), {}, file);
    TMenuItem *deeper = menu.AddItem(QStringLiteral("sysDeeper"), QStringLiteral("Deeper"), {}, deep);
    TMenuItem *top = menu.AddItem(QStringLiteral("sysTop"), QStringLiteral("Top"));
    top->SetChecked(true);
    file->SetEnabled(false); // an entry that opens a sub-menu keeps its own state
    menu.Loaded();
    const HMENU formMenu = GetSystemMenu(menu.FormHandle(), false);
    const HMENU appMenu = GetSystemMenu(m_app->Handle(), false);
    QCOMPARE(entries(formMenu).mid(7), (QStringList{QStringLiteral("File|{Deep|{Deeper|}}"), QStringLiteral("Top|[x]")}));
    QCOMPARE(entries(appMenu).mid(4), (QStringList{QStringLiteral("File{Deep{Deeper}}"), QStringLiteral("Top[x]")}));

    // Changes one top-level item and one two levels down, so that the walk through the sub-menus
    // is covered as well.
    top->SetChecked(false);
    top->SetEnabled(false);
    deeper->SetChecked(true);
    deeper->SetEnabled(false);
    // Nothing follows until the menus are synchronised.
    QCOMPARE(entries(appMenu).mid(4), (QStringList{QStringLiteral("File{Deep{Deeper}}"), QStringLiteral("Top[x]")}));
    // The two handles taken earlier are read again below, so synchronising has to leave the menus
    // themselves in place and update what they show.
    menu.SynchronizeMenus();
    QCOMPARE(entries(formMenu).mid(7),
             (QStringList{QStringLiteral("File|{Deep|{Deeper|[x](g)}}"), QStringLiteral("Top|(g)")}));
    QCOMPARE(entries(appMenu).mid(4), (QStringList{QStringLiteral("File{Deep{Deeper[x](g)}}"), QStringLiteral("Top(g)")}));

    // The way back: both marks have to disappear from Deeper, while Top stays grayed because its
    // state was not touched.
    deeper->SetChecked(false);
    deeper->SetEnabled(true);
    menu.SynchronizeMenus();
    QCOMPARE(entries(appMenu).mid(4), (QStringList{QStringLiteral("File{Deep{Deeper}}"), QStringLiteral("Top(g)")}));
}

void tst_sysmenu::popupShowsMenuAndDeliversChoice()
{
    Live l;
    l.form->SetFixedClient(200, 100);
    l.create();
    l.form->show();
    // The test owns the returned menu and deletes it through the unique_ptr.
    std::unique_ptr<QMenu> popup(SystemMenuPopup(l.menu->FormHandle()));
    QStringList shown;
    QAction *about = nullptr;
    for (QAction *a : popup->actions()) {
        shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : "(g)"));
        if (a->text().startsWith(QLatin1String("About")))
            about = a;
    }
    // A normal, fixed-size window without a maximise box: Restore, Size and Maximize are grayed.
    QCOMPARE(shown, (QStringList{QStringLiteral("&Restore(g)"), QStringLiteral("&Move"), QStringLiteral("&Size(g)"),
                                 QStringLiteral("Mi&nimize(g)"), QStringLiteral("Ma&ximize(g)"), QStringLiteral("-"),
                                 QStringLiteral("&Close\tAlt+F4"),
                                 QStringLiteral("-"), QStringLiteral("About Quillary...\t")}));
    // Returns from the test when no About entry was found, before the pointer is used.
    QVERIFY(about);
    // Acts like the user's click. One log entry means that the choice reached the handler exactly
    // once.
    about->trigger();
    QCOMPARE(l.log, QStringList{QStringLiteral("about")});
}

void tst_sysmenu::becomesTheFormsPopupMenu()
{
    for (bool ownPopup : {false, true}) {
        Live l;
        auto *edit = new QLineEdit(l.form.get());
        // Declared after l, so it is destroyed before the form it was given.
        TPopupMenu own(l.form.get());
        if (ownPopup)
            SetFormPopupMenu(l.form.get(), &own);
        // The form's own pop-up menu is set before this call, because the component takes the
        // place only if it is still empty.
        l.create();
        // Given after Loaded(), so the shortcut has to work without being known at loading.
        l.about->SetShortCut(QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(FormPopupMenu(l.form.get()), ownPopup ? &own : static_cast<TPopupMenu *>(l.menu.get()));
        l.form->show();
        // The key click below depends on focus, which the line edit gets only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(l.form.get()));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
        // The item's shortcut works anywhere on the form, unless the form keeps a pop-up menu of its own.
        QCOMPARE(l.log, ownPopup ? QStringList() : QStringList{QStringLiteral("about")});
        // The component is destroyed while the form and the pop-up menu own still exist.
        l.menu.reset();
    }
}

// A key goes to the pop-up menu's item before a main-menu entry with the same key; an item
// added after loading answers its key; a disabled item (or one below a disabled item) lets
// the key go on to the main menu.
void tst_sysmenu::popupTakesKeysBeforeTheMainMenu()
{
    // A QMainWindow is accepted as owner although it is no TForm, whereas the bare QWidget in
    // refusedOwner() is not.
    QMainWindow form;
    auto *edit = new QLineEdit(&form);
    form.setCentralWidget(edit);
    QStringList log;
    QAction *mainQ = form.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Quit"));
    mainQ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QObject::connect(mainQ, &QAction::triggered, [&] { log << QStringLiteral("main"); });
    auto menu = std::make_unique<TSystemMenu>(&form);
    TMenuItem *about = menu->AddItem(QStringLiteral("sysAbout"), QStringLiteral("About"),
                                     [&](QObject *) { log << QStringLiteral("about"); });
    about->SetShortCut(QKeySequence(QStringLiteral("Ctrl+Q")));
    menu->Loaded();
    TMenuItem *group = menu->AddItem(QStringLiteral("sysGroup"), QStringLiteral("Group"));
    TMenuItem *late = menu->AddItem(QStringLiteral("sysLate"), QStringLiteral("Late"),
                                    [&](QObject *) { log << QStringLiteral("late"); }, group);
    late->SetShortCut(QKeySequence(QStringLiteral("Ctrl+L")));
    late->setVisible(false); // hidden items answer their keys too
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_L, Qt::ControlModifier);
    // There is no main entry: the pop-up item took Ctrl+Q, so the Quit action with the same key
    // did not fire.
    QCOMPARE(log, (QStringList{QStringLiteral("about"), QStringLiteral("late")}));
    log.clear();
    about->SetEnabled(false);
    group->SetEnabled(false);
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_L, Qt::ControlModifier);
    // Ctrl+Q now falls through to Quit. Ctrl+L is held back by the disabled group, although late
    // itself is enabled, and no main-menu entry has that key, so it logs nothing.
    QCOMPARE(log, QStringList{QStringLiteral("main")});
    menu.reset();
}

// Creates a QApplication before the tests run, which the widgets need.
QTEST_MAIN(tst_sysmenu)
#include "tst_sysmenu.moc"
