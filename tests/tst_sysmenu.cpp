// The system-menu component: creation and refusals, window hooks and their order,
// system commands reaching the items and the windows, and the menus it builds.
#include "components/Sysmenu.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/WinApi.h"

#include <QtTest>
#include <memory>

namespace {

// A window procedure of the test's own that logs each system command and passes it on.
struct Recorder {
    HWND wnd = 0;
    FARPROC old = 0;
    FARPROC mine = 0;
    QStringList *log = nullptr;
    QString name;

    void install(HWND w, QStringList &l, const QString &n)
    {
        wnd = w;
        log = &l;
        name = n;
        old = GetWindowLong(w, GWL_WNDPROC);
        mine = MakeProcInstance([this](HWND h, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_SYSCOMMAND)
                *log << QStringLiteral("%1:%2").arg(name).arg(wp, 0, 16);
            return CallWindowProc(old, h, m, wp, lp);
        });
        SetWindowLong(w, GWL_WNDPROC, mine);
    }
    void remove()
    {
        SetWindowLong(wnd, GWL_WNDPROC, old);
        FreeObjectInstance(mine);
    }
};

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
        if (state & MF_SEPARATOR) {
            out << QStringLiteral("-");
            continue;
        }
        QString t = GetMenuString(menu, UINT(i), MF_BYPOSITION).replace(QLatin1Char('\t'), QLatin1String("|"));
        if (state & MF_CHECKED)
            t += QStringLiteral("[x]");
        if (state & MF_GRAYED)
            t += QStringLiteral("(g)");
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

class tst_sysmenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_app = std::make_unique<TApplication>(); }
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

private:
    std::unique_ptr<TApplication> m_app;
};

void tst_sysmenu::hooksChainAndUnhookInOrder()
{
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
    QCOMPARE(LiveProcInstances(), instancesBefore + 2);

    l.menu.reset();
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formBefore);
    QCOMPARE(GetWindowLong(appWnd, GWL_WNDPROC), appBefore);
    QCOMPARE(LiveProcInstances(), instancesBefore);
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));

    // A new instance can be made afterwards, and it works.
    l.create();
    SendMessage(formWnd, WM_SYSCOMMAND, WPARAM(l.about->Command()), 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("about")});
}

void tst_sysmenu::itemCommandRunsHandlerThenOldProcedure()
{
    Live l;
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
    QCOMPARE(l.log, (QStringList{QStringLiteral("about"), QStringLiteral("form:") + a, QStringLiteral("about"),
                                 QStringLiteral("app:") + a, QStringLiteral("app:f010"), QStringLiteral("form:7777")}));

    // A disabled item runs nothing, and the command still reaches the old procedure.
    l.log.clear();
    l.about->SetEnabled(false);
    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, about, 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("form:") + a});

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
        TSystemMenu menu(owner);
        QFAIL("created");
    } catch (const TNonFormOwnerError &e) {
        QCOMPARE(e.Message(), QStringLiteral("A form must be the owner"));
    }
    QCOMPARE(TSystemMenu::GetCreateCount(), qint16(0));
    QCOMPARE(GetWindowLong(m_app->Handle(), GWL_WNDPROC), appBefore);
    QCOMPARE(LiveProcInstances(), instancesBefore);
    QVERIFY(object.children().isEmpty() && widget.children().isEmpty());
}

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
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
    }
    // The first one keeps its hooks and its entries.
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formHooked);
    QCOMPARE(entries(GetSystemMenu(formWnd, false)), menuBefore);
    SendMessage(m_app->Handle(), WM_SYSCOMMAND, WPARAM(l.about->Command()), 0);
    QCOMPARE(l.log, QStringList{QStringLiteral("about")});
}

void tst_sysmenu::procedureThatCannotBeMade_data()
{
    QTest::addColumn<int>("limit");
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
    QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), later.mine);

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
    SendMessage(l.menu->FormHandle(), WM_SYSCOMMAND, WPARAM(SC_CLOSE), 0);
    QVERIFY(!l.form->isVisible());
}

void tst_sysmenu::designerTouchesNothing()
{
    TForm form;
    form.setProperty("Designing", true);
    const HWND formWnd = WindowHandle(&form);
    const LONG formBefore = GetWindowLong(formWnd, GWL_WNDPROC);
    const LONG appBefore = GetWindowLong(m_app->Handle(), GWL_WNDPROC);
    const QStringList menuBefore = entries(GetSystemMenu(formWnd, false));
    {
        TSystemMenu menu(&form);
        QCOMPARE(TSystemMenu::GetCreateCount(), qint16(1));
        menu.AddItem(QStringLiteral("sysAbout"), QStringLiteral("About"));
        menu.SetSys_Close(false);
        menu.Loaded();
        QVERIFY(!menu.AutoPopup());
        QCOMPARE(GetWindowLong(formWnd, GWL_WNDPROC), formBefore);
        QCOMPARE(GetWindowLong(m_app->Handle(), GWL_WNDPROC), appBefore);
        QCOMPARE(entries(GetSystemMenu(formWnd, false)), menuBefore);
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
        QCOMPARE(second.CreateCount(), qint16(1));
    }
    l.menu->SetCreateCount(1);
}

QTEST_MAIN(tst_sysmenu)
#include "tst_sysmenu.moc"
